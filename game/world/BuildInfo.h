// What build this is: the platform's name and a version text for the
// feedback form and, as a component, for a UI text on its own object.
//
// The version is the program's own four numbers (major, minor, build,
// revision; build and revision count days since 2000-01-01 and two-second
// steps since midnight of the time it was compiled), with major and minor
// taken from the application's version wherever it names them.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/framework/Common.h"

namespace game {

class BuildInfo : public MonoBehaviour {
    ENGINE_OBJECT(BuildInfo, MonoBehaviour)
public:
    using Numbers = std::array<int, 4>;

    static std::string GetPlatformName();
    static std::string GetVersionText();
    static std::string versionString();
    static std::string buildDate();

    // The program's numbers with major and minor replaced by the leading
    // numbers of `appVersion`; a part it does not name, or names with
    // anything but digits, keeps the program's value.
    static Numbers ComposeVersion(const Numbers& program, std::string_view appVersion);
    static std::string JoinVersion(const Numbers& numbers);
    // "yyyy-mm-dd hh:mm" of the build the numbers' build and revision name.
    static std::string DateOf(const Numbers& numbers);
    static std::string VersionText(const Numbers& numbers);
    // The numbers of this program, from the time it was compiled.
    static Numbers ProgramVersion();

    void Start() override;
};

}  // namespace game
