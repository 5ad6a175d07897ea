/*
 * Start fills two button columns from the menu's own children and then reports the menu as open to
 * AutoHideCursor. Existing buttons are matched to entries by child position; none is created, so
 * entries beyond the last button get no button. A click on a scene button loads by build index,
 * while a click on a shot button applies the shot, notifies the group and ends in Close, which
 * takes the open report back.
 */
#include "game/app/levels/SceneSelectMenu.h"

#include <string>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/levels/LevelList.h"
#include "game/app/screens/AutoHideCursor.h"
#include "game/camera/CameraSetting.h"
#include "game/camera/CameraSettingGroup.h"
#include "game/framework/GameUtil.h"

namespace game {

namespace {

// A button without the label child, or a label without a Text, keeps what it shows.
void SetLabel(Transform& button, const std::string& text) {
    if (Transform* label = button.Find(SceneSelectMenu::kLabelName))
        if (auto* t = label->GetComponent<Text>()) t->text = text;
}

}  // namespace

void SceneSelectMenu::Start() {
    if (Transform* scenes = transform()->Find(kScenesName)) BuildSceneColumn(*scenes);
    if (Transform* shots = transform()->Find(kShotsName)) BuildShotColumn(*shots);
    AutoHideCursor::SetMenuOpen(true);
}

void SceneSelectMenu::BuildSceneColumn(Transform& container) {
    // Without a list the count below stays 0, so each button fails the range check and is switched
    // off before levelList is dereferenced.
    if (!levelList) Debug::LogError(GameUtil::Describe(this) + ": no level list; the scene buttons stay off", this);
    const int first = levelList ? levelList->firstPlayableIndex : 0;
    const int count = levelList ? int(levelList->SceneNames().size()) : 0;
    const int active = LevelList::ActiveBuildIndex();
    for (int i = 0; i < container.childCount(); ++i) {
        Transform* child = container.GetChild(i);
        // With firstPlayableIndex 2 and five scene names, children 0 to 2 stand for build indices
        // 2 to 4, and child 3 gives 5 and is switched off.
        const int index = i + first;
        if (index >= count) {
            child->gameObject()->SetActive(false);
            continue;
        }
        // The listener runs long after this loop, so it holds its own copies of the list reference
        // and the index.
        if (auto* button = child->GetComponent<Button>())
            button->onClick.AddListener([list = levelList, index] {
                if (list) list->LoadSceneByIndex(index, false);
            });
        SetLabel(*child, levelList->SceneNames()[size_t(index)]);
        if (auto* image = child->GetComponent<Image>())
            image->color = index == active ? Color::green() : Color::white();
    }
}

void SceneSelectMenu::BuildShotColumn(Transform& container) {
    CameraSettingGroup* group = CameraSettingGroup::Instance();
    std::vector<Ref<CameraSetting>> shots;
    // The group's list decides the button order when there is a group; otherwise the order is
    // whatever the object search returns.
    if (group)
        shots = group->GetSettings();
    else
        for (CameraSetting* shot : FindObjectsOfType<CameraSetting>()) shots.push_back(engine::Ref(shot));
    for (int j = 0; j < container.childCount(); ++j) {
        Transform* child = container.GetChild(j);
        if (j >= int(shots.size())) {
            child->gameObject()->SetActive(false);
            continue;
        }
        const Ref<CameraSetting>& shot = shots[size_t(j)];
        // The references are tested at click time because shot, group or menu may be gone by then.
        // Close comes last, as it destroys the object this menu sits on.
        if (auto* button = child->GetComponent<Button>())
            button->onClick.AddListener([menu = engine::Ref(this), shot, group = engine::Ref(group)] {
                if (shot) shot->ActivateWithCharacter();
                if (group) group->onSettingApplied.Invoke();
                if (menu) menu->Close();
            });
        // Numbers start at 1: the first shot reads "1", or "1 *" when it has a character spline.
        SetLabel(*child, std::to_string(j + 1) + (shot && shot->characterSpline ? kCharacterMarker : ""));
    }
}

void SceneSelectMenu::Close() {
    AutoHideCursor::SetMenuOpen(false);
    Destroy(gameObject());
}

ENGINE_REGISTER(SceneSelectMenu) {
    type.Field("levelList", &SceneSelectMenu::levelList).Method("Close", &SceneSelectMenu::Close);
}

}  // namespace game
