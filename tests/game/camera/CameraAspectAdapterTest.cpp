// The shot chosen by the screen's shape, and onAdapted exactly once the
// camera shows it, never on a later unrelated move.
#include <gtest/gtest.h>

#include "game/camera/CameraAspectAdapter.h"
#include "tests/game/camera/CameraFixture.h"

namespace camera_test {
namespace {

using game::CameraAspectAdapter;

class CameraAspectAdapterTest : public CameraTest {
protected:
    // Makes three shots four or three units from the camera's usual place, so that a move to one
    // of them is a real blend. Each call points the fields at new shots and leaves the earlier
    // ones in the world.
    CameraAspectAdapter* MakeAdapter() {
        wide = Shot("Wide", {4.0f, 0.0f, -10.0f});
        other = Shot("Other", {-4.0f, 0.0f, -10.0f});
        elsewhere = Shot("Elsewhere", {0.0f, 3.0f, -10.0f});
        auto* adapter = GameObject::Create("Adapter")->AddComponent<CameraAspectAdapter>();
        adapter->wideSetting = Ref(wide);
        adapter->otherSetting = Ref(other);
        adapter->onAdapted.AddListener(Action<>([] { Note("adapted"); }));
        return adapter;
    }
    CameraSetting* wide = nullptr;
    CameraSetting* other = nullptr;
    CameraSetting* elsewhere = nullptr;
};

// The line between the two shots lies somewhere above 4:3 (1.33) and no higher than 16:10 (1.6):
// 1.6 still gets the wide shot at x 4, while 1.33 and portrait get the other at x -4.
TEST_F(CameraAspectAdapterTest, TheScreensShapeChoosesTheShot) {
    struct Case {
        const char* name;
        float aspect;
        float x;
    };
    const Case cases[] = {
        {"16:9", 16.0f / 9.0f, 4.0f}, {"16:10", 1.6f, 4.0f}, {"4:3", 4.0f / 3.0f, -4.0f}, {"portrait", 0.5625f, -4.0f}};
    CameraAspectAdapter* adapter = MakeAdapter();
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to x 0 before each case. Two neighbouring cases share a shot, and without the reset
        // the second would find the camera already there and have no blend to time.
        camera->transform()->set_position({0, 0, -10});
        camera->set_aspect(c.aspect);
        adapter->Apply();
        EXPECT_GT(SecondsToArrival(), 0.0f);
        EXPECT_FLOAT_EQ(CameraPosition().x, c.x);
    }
}

// No aspect is set here: the cases rely on the camera's initial shape choosing the other shot at x
// -4.
TEST_F(CameraAspectAdapterTest, OnAdaptedComesOnceWhateverTheBlendDid) {
    struct Case {
        const char* name;
        bool startThere;
        bool unsetShot;
        int adaptedAtOnce, adaptedAfterBlend;
    };
    const Case cases[] = {
        {"a blend to the shot", false, false, 0, 1},
        {"the camera already there", true, false, 1, 1},
        {"no shot to blend to", false, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal().clear();
        CameraAspectAdapter* adapter = MakeAdapter();
        // Cleared before the first frame, so the adapter never runs with the shot set in this
        // case.
        if (c.unsetShot) adapter->otherSetting = nullptr;
        camera->transform()->set_position(c.startThere ? Vector3(-4.0f, 0.0f, -10.0f) : Vector3(0, 0, -10));
        Frames(1);
        adapter->Apply();
        EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "adapted"), c.adaptedAtOnce);
        SecondsToArrival();
        EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "adapted"), c.adaptedAfterBlend);
        // A later move of the camera, for another reason.
        cameraController->BlendTo(elsewhere);
        SecondsToArrival();
        EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "adapted"), c.adaptedAfterBlend)
            << "no listener is left behind";
        // Destroy takes effect with the next frame, which is run here so that this adapter is gone
        // before the next case makes its own.
        Object::Destroy(adapter->gameObject());
        Frames(1);
    }
}

TEST_F(CameraAspectAdapterTest, ItsOwnBlendTimeIsUsedWhenAsked) {
    CameraAspectAdapter* adapter = MakeAdapter();
    adapter->useBlendTime = true;
    adapter->blendTime = 2.0f;
    Frames(1);
    adapter->Apply();
    // Two seconds can come only from the adapter's own time, since a blend otherwise takes one.
    EXPECT_FLOAT_EQ(SecondsToArrival(), 2.0f);
}

}  // namespace
}  // namespace camera_test
