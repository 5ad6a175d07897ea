/*
 * Recognises short multi-finger taps and turns keys and taps into debug actions. MultiTouchTap
 * gathers a gesture over several frames and raises onTapped; DebugInput subscribes to it in Start,
 * if both sit on the same object, and polls the keys itself every frame. The level keys go through
 * the game controller's level list and do nothing beyond a warning when there is none.
 */
#include "game/app/debug/DebugInput.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Instantiate.h"
#include "game/app/FeedbackForm.h"
#include "game/app/SavedSettings.h"
#include "game/app/levels/LevelList.h"
#include "game/framework/GameController.h"

namespace game {

void MultiTouchTap::Update() {
    const int count = Input::touchCount();
    if (count == 0) {
        // Judged only once no touch is left. Unscaled time keeps the limit in real seconds: at
        // time scale 3 a tap of 0.2 s would otherwise measure 0.6 s and miss the 0.4 s limit.
        if (active_ && !spoiled_ && Time::unscaledTime() - start_ <= maxDuration)
            onTapped.Invoke(fingers_, sum_ / float(fingers_));
        active_ = false;
        return;
    }
    if (!active_) {
        active_ = true;
        spoiled_ = false;
        start_ = Time::unscaledTime();
        fingers_ = 0;
        sum_ = Vector2::zero();
    }
    for (int i = 0; i < count; ++i) {
        const Touch touch = Input::GetTouch(i);
        if (touch.phase == TouchPhase::Began) {
            // Positions are summed as touches begin, so the division above gives their centre:
            // starts at (100, 100) and (300, 100) report (200, 100).
            ++fingers_;
            sum_ += touch.position;
        }
        // One finger straying too far rejects the whole gesture; moving back does not clear the
        // flag, only a new gesture does.
        if (Vector2::Distance(touch.position, touch.rawPosition) > maxMovement) spoiled_ = true;
    }
}

namespace {

LevelList* CurrentLevelList() {
    GameController* controller = GameController::Instance();
    auto* list = controller ? dynamic_cast<LevelList*>(controller->levelList.get()) : nullptr;
    if (!list) Debug::LogWarning("the debug keys find no level list on the game controller");
    return list;
}

}  // namespace

void DebugInput::Start() {
    if (auto* taps = GetComponent<MultiTouchTap>())
        taps->onTapped.AddListener(Action<int, Vector2>(this, &DebugInput::OnTap));
}

void DebugInput::Update() { HandleKeys(); }

void DebugInput::HandleKeys() {
    if (FeedbackForm::Instance()) return;
    if (Input::GetKeyDown(KeyCode::R))
        if (LevelList* list = CurrentLevelList()) list->ReloadScene(Application::isEditor());
    if (Input::GetKeyDown(KeyCode::LeftControl)) Time::set_timeScale(timeScales.x);
    if (Input::GetKeyDown(KeyCode::LeftAlt) || Input::touchCount() > 5) Time::set_timeScale(timeScales.y);
    // Tested after the two presses, so a release in the same frame wins and normal speed returns.
    // Releasing either key is enough, even with the other held.
    if (Input::GetKeyUp(KeyCode::LeftAlt) || Input::GetKeyUp(KeyCode::LeftControl) || Input::touchCount() == 5)
        Time::set_timeScale(1);
    if (Input::GetKey(KeyCode::L)) {
        // Digits count from 1 and scene indices from 0: L with 1 loads index 0, L with 9 loads
        // index 8.
        for (int d = 1; d <= 9; ++d)
            if (Input::GetKeyDown(KeyCode(int(KeyCode::Alpha1) + d - 1)))
                if (LevelList* list = CurrentLevelList()) list->LoadSceneByIndex(d - 1, false);
        if (Input::GetKeyDown(KeyCode::LeftArrow)) {
            if (LevelList* list = CurrentLevelList()) list->LoadPreviousScene();
        } else if (Input::GetKeyDown(KeyCode::RightArrow)) {
            if (LevelList* list = CurrentLevelList()) list->LoadNextScene();
        }
    }
    if (Input::GetKeyDown(KeyCode::M)) SavedSettings::SetSecondaryAudioOn(!SavedSettings::GetSecondaryAudioOn());
}

void DebugInput::OnTap(int count, Vector2 position) {
    if (count != 2) return;
    // With the default fraction of 0.3 a tap must lie at 0.7 or more on both axes: on a screen
    // 1000 pixels wide x = 800 passes and x = 600 is refused.
    if (position.x / float(Screen::width()) < 1 - cornerFraction) return;
    if (position.y / float(Screen::height()) < 1 - cornerFraction) return;
    // An open menu ends the handling here, so a second tap neither stacks another menu nor closes
    // the feedback form.
    if (debugMenu) return;
    if (FeedbackForm* form = FeedbackForm::Instance()) Object::Destroy(form->gameObject());
    if (debugMenuPrefab) debugMenu = Ref(engine::Instantiate(debugMenuPrefab.get()));
}

ENGINE_REGISTER(MultiTouchTap) {
    type.Field("maxDuration", &MultiTouchTap::maxDuration)
        .Field("maxMovement", &MultiTouchTap::maxMovement)
        .Field("onTapped", &MultiTouchTap::onTapped);
}

ENGINE_REGISTER(DebugInput) {
    type.Field("cornerFraction", &DebugInput::cornerFraction)
        .Field("debugMenuPrefab", &DebugInput::debugMenuPrefab)
        .Field("timeScales", &DebugInput::timeScales)
        .Field("debugMenu", &DebugInput::debugMenu)
        .RuntimeState();
}

}  // namespace game
