/*
 * Registers the fixture's RecordingOwner component once for the tests sharing it.
 */
#include "tests/game/animation/AnimatorFixture.h"

namespace anim_fixture {

ENGINE_REGISTER(RecordingOwner) {}

}  // namespace anim_fixture
