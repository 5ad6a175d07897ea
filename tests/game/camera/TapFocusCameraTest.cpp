// Tap focus on the camera test level: a tappable object whose tap blends the
// game camera from the start shot to a close-up (3 s), holds it (5 s more),
// then blends back (1 s); frames of 0.25 s.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "game/camera/TapFocusCamera.h"
#include "game/framework/Hoverable.h"
#include "game/framework/Tappable.h"
#include "tests/game/camera/CameraFixture.h"

namespace camera_test {
namespace {

using game::Hoverable;
using game::PointerPoint;
using game::TapFocusCamera;
using game::Tappable;

// Checks an object that takes the camera to a close-up when tapped or hovered, holds it there and
// gives camera and controls back. Build makes three shots and the object, and the first frame
// afterwards starts it. Tap then raises the object's event, and the tests count frames to follow
// the blend in, the hold and the blend back, reading the camera's position, the controls and the
// journal. The other cases cut the sequence short: another shot, a close-up already current, no
// shot to return to, or an object that goes.
class TapFocusCameraTest : public CameraTest {
public:
    // The start shot where the camera stands, the close-up, a third shot,
    // and the focus object; nothing has started yet.
    enum class Source { Tappable, Hoverable, None };

    // With startAtShot the start shot lies where the camera stands and so counts as the current
    // one. Without it the shot is 5 units higher and the camera begins with no current shot. The
    // source decides which pointer component the focus finds; with None it finds nothing to listen
    // to.
    void Build(bool startAtShot = true, Source source = Source::Tappable) {
        start = Shot("Start", startAtShot ? CameraPosition() : CameraPosition() + Vector3(0, 5, 0));
        closeUp = Shot("Close-up", {4, 1, -4});
        other = Shot("Other", {-8, 0, -10});
        GameObject* object = GameObject::Create("Focus Object");
        object->AddComponent<BoxCollider>();
        if (source == Source::Tappable) tappable = object->AddComponent<Tappable>();
        if (source == Source::Hoverable) hoverable = object->AddComponent<Hoverable>();
        focus = object->AddComponent<TapFocusCamera>();
        focus->focusSetting = Ref(closeUp);
        focus->onFocus.AddListener(Action<>([] { Note("focus"); }));
        focus->onRestored.AddListener(Action<>([] { Note("restored focus"); }));
    }
    // Raises the event itself, so no pointer position or hit on the collider is involved.
    void Tap() { tappable->onTapped.Invoke(PointerPoint()); }
    bool ControlsOn() const { return controller->controlEnabled; }

    CameraSetting* start = nullptr;
    CameraSetting* closeUp = nullptr;
    CameraSetting* other = nullptr;
    Tappable* tappable = nullptr;
    Hoverable* hoverable = nullptr;
    TapFocusCamera* focus = nullptr;
};

TEST_F(TapFocusCameraTest, TheFocusTimeline) {
    struct Step {
        // A step first waits until its time, then acts, then checks at once, with no frame between
        // the act and the checks.
        float at;  // seconds after the tap
        std::function<void(TapFocusCameraTest&)> act;
        // A zero vector, as {} gives, means that the position is not checked; it is used while the
        // camera is between two shots.
        Vector3 camera;
        bool controls;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"no further tap: in for 3 s, held, back from 8 s to 9 s",
         {{2.75f, nullptr, {}, false},
          {3.0f, nullptr, {4, 1, -4}, false},
          {7.75f, nullptr, {4, 1, -4}, false},
          {8.5f, nullptr, {}, false},
          {9.0f, nullptr, {0, 0, -10}, true}}},
        {"a second tap during the zoom in does nothing, after it the camera zooms out at once",
         {{1.0f, [](TapFocusCameraTest& t) { t.Tap(); }, {}, false},
          {3.0f, nullptr, {4, 1, -4}, false},
          {3.5f, [](TapFocusCameraTest& t) { t.Tap(); }, {4, 1, -4}, false},
          {4.5f, nullptr, {0, 0, -10}, true}}},
        {"another shot during the hold: no blend back, the controls come back",
         {{4.0f, [](TapFocusCameraTest& t) { t.cameraController->CutTo(t.other); }, {-8, 0, -10}, true},
          {4.25f, [](TapFocusCameraTest& t) { t.controller->DisableControls(); }, {-8, 0, -10}, false},
          {8.0f, nullptr, {-8, 0, -10}, true}}},
    };
    // Built once for all rows. Running them in turn on one object also shows that a finished focus
    // leaves it ready for the next tap.
    Build();
    Frames(1, kStep);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the camera back on the start shot, as the row before may have ended on another.
        cameraController->CutTo(start);
        Frames(1, kStep);
        Journal().clear();
        Tap();
        EXPECT_EQ(Journal(), (std::vector<std::string>{"focus"}));
        float now = 0.0f;
        for (const Step& s : c.steps) {
            SCOPED_TRACE("at " + std::to_string(s.at));
            // Runs whole frames of 0.25 s, so 2.75 s is 11 of them. The small margin keeps a
            // rounding error from adding a frame too many.
            while (now < s.at - 1e-4f) {
                Frames(1, kStep);
                now += kStep;
            }
            if (s.act) s.act(*this);
            if (s.camera != Vector3()) {
                EXPECT_LT((CameraPosition() - s.camera).magnitude(), 1e-3f);
            }
            EXPECT_EQ(ControlsOn(), s.controls);
        }
        // A reference to the live journal, so the count after the extra frames includes whatever
        // was noted during them.
        const auto& journal = Journal();
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "restored focus"), 1);
        EXPECT_FALSE(focus->zoomingIn);
        EXPECT_FALSE(focus->focused);
        // 12.5 s more, longer than a whole focus of 9 s, so a repeat that started by itself would
        // show.
        Frames(50, kStep);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "focus"), 1) << "nothing more without a tap";
    }
}

TEST_F(TapFocusCameraTest, ThePendingMoveDurationIsBackAfterTheFocus) {
    Build();
    Frames(1, kStep);
    // A duration somebody else has set for the next move. The focus uses its own 3 s and must
    // neither use this one up nor lose it.
    cameraController->SetNextMoveDuration(2.5f);
    Tap();
    EXPECT_FLOAT_EQ(SecondsToArrival(), 3.0f);
    // By now the camera has reached the close-up, so this tap ends the hold instead of being
    // ignored.
    Tap();
    EXPECT_FLOAT_EQ(SecondsToArrival(), 1.0f) << "the blend back takes the default duration";
    EXPECT_FLOAT_EQ(cameraController->GetNextMoveDuration(), 2.5f);
}

// A blend that cannot start ends the step at once instead of leaving the
// object deaf or the player without control. Afterwards the object still
// answers: a tap from another shot focuses.
void ExpectTheStepEnds(TapFocusCameraTest& t, bool focused) {
    // If the tap comes to nothing, the camera must still be here at the end.
    const Vector3 before = t.CameraPosition();
    Journal().clear();
    t.Tap();
    // 15 s, more than the 9 s of a full focus, so whatever the tap set going is over.
    t.Frames(60, kStep);
    EXPECT_EQ(!Journal().empty() && Journal().front() == "focus", focused);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "restored focus"), focused ? 1 : 0);
    EXPECT_TRUE(t.ControlsOn());
    // 1 s is the default, so no duration of the focus is left over for somebody else's next move.
    EXPECT_FLOAT_EQ(t.cameraController->GetNextMoveDuration(), 1.0f);
    // A focus without a shot to return to stays at the close-up; a tap that is undone leaves the
    // camera where it was.
    const Vector3 expected = focused ? Vector3(4, 1, -4) : before;
    EXPECT_LT((t.CameraPosition() - expected).magnitude(), 1e-3f);
    // A cut gives the camera a current shot other than the close-up, which is what a normal focus
    // needs.
    t.cameraController->CutTo(t.other);
    t.Frames(1, kStep);
    Journal().clear();
    t.Tap();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"focus"}));
    EXPECT_FLOAT_EQ(t.SecondsToArrival(), 3.0f);
}

TEST_F(TapFocusCameraTest, ATapWhileTheCloseUpIsCurrentIsUndone) {
    Build();
    Frames(1, kStep);
    // With the close-up already current there is no blend to run and so no arrival to wait for.
    // The tap must be taken back without a focus event.
    cameraController->CutTo(closeUp);
    Frames(1, kStep);
    ExpectTheStepEnds(*this, false);
}

TEST_F(TapFocusCameraTest, WithNoShotToGoBackToTheFocusEndsWhereItIs) {
    Build(false);
    Frames(1, kStep);
    // Makes sure the case is the intended one: the start shot exists, but the camera is not on it.
    ASSERT_EQ(Current(), nullptr);
    ExpectTheStepEnds(*this, true);
}

TEST_F(TapFocusCameraTest, AnObjectThatGoesMidFocusStillGivesTheCameraAndControlsBack) {
    struct Case {
        const char* name;
        // Leaving at 4 s falls in the hold, and the 1 s blend back fits into the 3 s that follow.
        // Leaving at 1 s falls in the zoom in, whose other 2 s fit as well, and there the camera
        // stays at the close-up.
        float after;  // seconds after the tap
        std::function<void(GameObject*)> leave;
        Vector3 camera;  // 3 s later
    } cases[] = {
        {"deactivated during the hold: the camera blends back",
         4.0f,
         [](GameObject* go) { go->SetActive(false); },
         {0, 0, -10}},
        {"destroyed during the hold: the same", 4.0f, [](GameObject* go) { Object::Destroy(go); }, {0, 0, -10}},
        {"deactivated during the zoom in: it ends at the close-up",
         1.0f,
         [](GameObject* go) { go->SetActive(false); },
         {4, 1, -4}},
        {"destroyed during the zoom in: the same", 1.0f, [](GameObject* go) { Object::Destroy(go); }, {4, 1, -4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before Build, which puts the start shot where the camera stands; the row
        // before may have left it at the close-up.
        camera->transform()->set_position({0, 0, -10});
        Build();
        Frames(1, kStep);
        cameraController->CutTo(start);
        Tap();
        // 4 s make 16 frames and 1 s makes 4.
        Frames(int(c.after / kStep), kStep);
        ASSERT_FALSE(ControlsOn());
        c.leave(focus->gameObject());
        Frames(12, kStep);
        EXPECT_TRUE(ControlsOn());
        EXPECT_LT((CameraPosition() - c.camera).magnitude(), 1e-3f);
        EXPECT_FALSE(cameraController->IsMoving());
        // In the rows that destroy it the object is already gone; in the others it is merely
        // inactive and still has to be removed.
        if (IsAlive(focus)) Object::Destroy(focus->gameObject());
        for (CameraSetting* shot : {start, closeUp, other}) Object::Destroy(shot->gameObject());
        Frames(1, kStep);
    }
}

TEST_F(TapFocusCameraTest, AHoverableObjectFocusesWhenAPointerEnters) {
    Build(true, Source::Hoverable);
    Frames(1, kStep);
    Journal().clear();
    // Entering is enough to focus, with no tap, and the blend takes the same 3 s.
    hoverable->onEntered.Invoke(PointerPoint());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"focus"}));
    EXPECT_FLOAT_EQ(SecondsToArrival(), 3.0f);
}

TEST_F(TapFocusCameraTest, WithoutAPointerComponentStartFails) {
    Build(true, Source::None);
    Frames(1, kStep);
    // The focus has nothing to listen to, so its start fails with one logged exception instead of
    // leaving an object that silently never answers.
    EXPECT_EQ(CountLogs(LogType::Exception, "needs an enabled Tappable or Hoverable"), 1);
}

}  // namespace
}  // namespace camera_test
