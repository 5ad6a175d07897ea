/*
 * Keeps the live ray casters in a list: enabling adds one, disabling or destroying removes it, and
 * GetAll copies the list out for the event system to walk.
 */
#include "engine/input/BaseRaycaster.h"

#include <algorithm>

#include "engine/core/LiveList.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

ENGINE_REGISTER(BaseRaycaster) {}

namespace {

using Live = LiveList<BaseRaycaster>;

}  // namespace

void BaseRaycaster::GetAll(std::vector<BaseRaycaster*>& out) { Live::CopyTo(out); }

void BaseRaycaster::OnEngineEnable() { Live::Add(this); }

void BaseRaycaster::OnEngineDisable() { Live::Remove(this); }

void BaseRaycaster::OnEngineDestroy() { Live::Remove(this); }

}  // namespace engine
