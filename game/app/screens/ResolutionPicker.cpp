/*
 * Start copies the screen's resolutions into the picker and connects the buttons; a press then
 * moves the index by one within its bounds and Show writes that entry as width, separator and
 * height. Nothing refreshes the copied list later, so index and count refer to the list as it was
 * at Start.
 */
#include "game/app/screens/ResolutionPicker.h"

#include <algorithm>
#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

void ResolutionPicker::Start() {
    if (Acts()) {
        resolutions = Screen::resolutions();
        count = int(resolutions.size());
        if (titleObject)
            if (auto* title = titleObject->GetComponent<Text>()) title->text = kTitle;
    }
    if (previousButton)
        if (auto* button = previousButton->GetComponent<Button>())
            button->onClick.AddListener(Action<>(this, [this] { Previous(); }));
    if (nextButton)
        if (auto* button = nextButton->GetComponent<Button>())
            button->onClick.AddListener(Action<>(this, [this] { Next(); }));
}

void ResolutionPicker::Previous() {
    // The lower bound is minIndex: with minIndex 0, a press at index 0 gives max(0, -1) and stays
    // at 0.
    index = std::max(minIndex, index - 1);
    DebugLogger::Log("ResolutionPicker index " + std::to_string(index), this);
    Show();
}

// The upper bound is the last entry: with count 3 and index 2, min(2, 3) keeps the index at 2.
void ResolutionPicker::Next() {
    // An empty list keeps the index at 0 rather than going below it.
    index = std::max(std::min(count - 1, index + 1), 0);
    Show();
}

void ResolutionPicker::Show() {
    // Acts guards the use of valueObject below; the range check covers an empty list, where index
    // 0 is already past the end.
    if (!Acts() || index < 0 || index >= int(resolutions.size())) return;
    if (auto* value = valueObject->GetComponent<Text>()) {
        const Resolution& r = resolutions[size_t(index)];
        value->text = std::to_string(r.width) + kSeparator + std::to_string(r.height);
    }
}

ENGINE_REGISTER(ResolutionPicker) {
    type.Field("pickerKind", &ResolutionPicker::pickerKind)
        .Field("titleObject", &ResolutionPicker::titleObject)
        .Field("previousButton", &ResolutionPicker::previousButton)
        .Field("nextButton", &ResolutionPicker::nextButton)
        .Field("valueObject", &ResolutionPicker::valueObject)
        .Field("index", &ResolutionPicker::index)
        .Field("minIndex", &ResolutionPicker::minIndex)
        .Field("count", &ResolutionPicker::count)
        .RuntimeState()
        .Method("Previous", &ResolutionPicker::Previous)
        .Method("Next", &ResolutionPicker::Next);
}

}  // namespace game
