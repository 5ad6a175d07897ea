// A test panel's resolution list: previous and next buttons step through the
// screen's resolutions and a text shows the picked one. It only displays;
// the screen's resolution never changes. With no resolutions it shows
// nothing and its index stays 0.
#pragma once

#include <vector>

#include "engine/platform/Screen.h"
#include "game/framework/Common.h"

namespace game {

class ResolutionPicker : public MonoBehaviour {
    ENGINE_OBJECT(ResolutionPicker, MonoBehaviour)
public:
    // The picker acts only for this kind of list.
    static constexpr int kScreenResolutions = 2;
    static constexpr const char* kTitle = "Resolution";
    static constexpr const char* kSeparator = " x ";

    int pickerKind = kScreenResolutions;
    Ref<GameObject> titleObject;
    Ref<GameObject> previousButton;
    Ref<GameObject> nextButton;
    Ref<GameObject> valueObject;
    int index = 0;
    int minIndex = 0;
    int count = 0;
    std::vector<Resolution> resolutions;

    void Start() override;
    void Previous();
    void Next();

private:
    void Show();
    bool Acts() const { return valueObject && pickerKind == kScreenResolutions; }
};

}  // namespace game
