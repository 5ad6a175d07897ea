/*
 * Builds the version numbers and texts from the compile time and the application's version string.
 * ProgramVersion encodes the compile time as days and two-second steps, ComposeVersion overlays
 * major and minor, and DateOf turns the last two numbers back into a date. The public text methods
 * and Start chain these steps and keep no state between calls.
 */
#include "game/world/BuildInfo.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/Application.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

constexpr int kProgramMajor = 1;
constexpr int kProgramMinor = 0;

// One of "0123" parts of a dotted version, as a number, or -1.
int NumberAt(std::string_view text, int index) {
    for (int i = 0; i < index; ++i) {
        const size_t dot = text.find('.');
        if (dot == std::string_view::npos) return -1;
        text.remove_prefix(dot + 1);
    }
    // Without a further dot, find returns npos and substr takes the rest. In "2.15.3" index 1
    // gives 15, while index 3 has already returned -1.
    const std::string_view part = text.substr(0, text.find('.'));
    int value = -1;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The whole part has to be consumed, so "3b" fails, as do an empty part, a negative number and
    // one too large for int.
    if (error != std::errc() || end != part.data() + part.size() || value < 0) return -1;
    return value;
}

std::chrono::sys_days BuildEpoch() { return std::chrono::sys_days(std::chrono::year(2000) / 1 / 1); }

}  // namespace

BuildInfo::Numbers BuildInfo::ComposeVersion(const Numbers& program, std::string_view appVersion) {
    Numbers out = program;
    for (int i = 0; i < 2; ++i) {
        const int n = NumberAt(appVersion, i);
        // Stops at the first part that is no number: "x.7" keeps the program's minor as well,
        // while "3.4" replaces both.
        if (n < 0) break;
        out[size_t(i)] = n;
    }
    return out;
}

std::string BuildInfo::JoinVersion(const Numbers& numbers) {
    return std::to_string(numbers[0]) + "." + std::to_string(numbers[1]) + "." + std::to_string(numbers[2]) + "." +
           std::to_string(numbers[3]);
}

std::string BuildInfo::DateOf(const Numbers& numbers) {
    using namespace std::chrono;
    // Build and revision already count the compiler's local clock.
    const sys_seconds at = BuildEpoch() + days(numbers[2]) + seconds(std::int64_t(numbers[3]) * 2);
    // Splits the moment into its day and the time since midnight. Build 366 and revision 1830 give
    // 2001-01-01 01:01, since 2000 had 366 days and 1830 steps are 3660 seconds.
    const sys_days day = floor<days>(at);
    const year_month_day ymd(day);
    const hh_mm_ss<seconds> time(at - day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()), int(time.hours().count()), int(time.minutes().count()));
    return text;
}

std::string BuildInfo::VersionText(const Numbers& numbers) {
    return "Version " + std::to_string(numbers[0]) + "." + std::to_string(numbers[1]) + " (built " + DateOf(numbers) +
           ")";
}

BuildInfo::Numbers BuildInfo::ProgramVersion() {
    using namespace std::chrono;
    static constexpr const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    // Both macros are filled in when this source file is compiled.
    const char* date = __DATE__;  // "Mmm dd yyyy"
    const char* time = __TIME__;  // "hh:mm:ss"
    char name[4] = {date[0], date[1], date[2], 0};
    // Each name takes three letters, so the offset gives the month: "Mar" is found at 6, and 6 / 3
    // + 1 is 3.
    const unsigned month = unsigned(std::strstr(kMonths, name) - kMonths) / 3 + 1;
    int dayOfMonth = 0, yearNumber = 0, h = 0, m = 0, s = 0;
    // Skips the month and its space; %d also skips the extra space that pads a day below 10.
    std::sscanf(date + 4, "%d %d", &dayOfMonth, &yearNumber);
    std::sscanf(time, "%d:%d:%d", &h, &m, &s);
    const sys_days built(year(yearNumber) / month / unsigned(dayOfMonth));
    const int buildDays = int((built - BuildEpoch()).count());
    // Halving drops an odd second: 13:45:31 is second 49531 and becomes 24765.
    return {kProgramMajor, kProgramMinor, buildDays, (h * 3600 + m * 60 + s) / 2};
}

std::string BuildInfo::GetPlatformName() {
    switch (Application::platform()) {
        case RuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
        case RuntimePlatform::OSXEditor:
            return "OSXEditor";
    }
    return "Unknown";
}

std::string BuildInfo::versionString() { return JoinVersion(ComposeVersion(ProgramVersion(), Application::version())); }

// Needs no ComposeVersion, which changes only major and minor.
std::string BuildInfo::buildDate() { return DateOf(ProgramVersion()); }

std::string BuildInfo::GetVersionText() {
    return VersionText(ComposeVersion(ProgramVersion(), Application::version()));
}

void BuildInfo::Start() {
    if (auto* text = GetComponent<Text>()) text->text = GetVersionText();
    Debug::Log("version " + versionString());
}

ENGINE_REGISTER(BuildInfo) {}

}  // namespace game
