#include "game/walkers/LevelColorGraphic.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Graphic.h"
#include "game/framework/GameController.h"
#include "game/walkers/ILevelColors.h"

namespace game {

void LevelColorGraphic::Start() {
    auto* graphic = GetComponent<Graphic>();
    if (!graphic) return;
    Color color = graphic->color;
    // The level list is reached only through a controller: without one the
    // lookup would throw.
    if (GameController::Instance())
        if (const auto* levels = dynamic_cast<const ILevelColors*>(GameController::GetLevelList()))
            color = useDarkColor ? levels->GetDarkColor() : levels->GetLightColor();
    color.a = useDarkColor ? 0.0f : 1.0f;
    graphic->color = color;
}

ENGINE_REGISTER(LevelColorGraphic) { type.Field("useDarkColor", &LevelColorGraphic::useDarkColor); }

}  // namespace game
