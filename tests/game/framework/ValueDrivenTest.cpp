/*
 * Covers three components driven by float values: a forwarder that plays a sound when a value
 * crosses a threshold, a link that lets one value follow another, and a sync that derives the
 * camera's field of view from the player's speed. A gauge component stands in for the value
 * sources, and a recording playback replaces real sound. The tests set a level, run a frame and
 * compare the outcome, so each expectation belongs to a particular frame.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "game/framework/FloatEventForwarder.h"
#include "game/framework/FovSync.h"
#include "game/framework/IActiveValue.h"
#include "game/framework/SoundPlayback.h"
#include "game/framework/ValueLink.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace game;

namespace {

// A float a scene could watch, follow or write.
class Gauge : public MonoBehaviour, public IActiveValue, public IFloatValue, public ISpeedSource {
    ENGINE_OBJECT(Gauge, MonoBehaviour)
public:
    float level = 0.0f;
    bool active = true;
    float GetValue() const override { return level; }
    void SetValue(float value) override { level = value; }
    bool IsActive() const override { return active; }
    float GetSpeed() const override { return level; }
};

// Registers the field under the name by which the forwarder test's member reference looks it up.
ENGINE_REGISTER(Gauge) { type.Field("level", &Gauge::level); }

class RecordingPlayback : public SoundPlayback {
public:
    // Holds a reference to the caller's vector, which therefore has to outlive this object.
    explicit RecordingPlayback(std::vector<std::string>& played) : played_(played) {}
    void PlayOn(GameObject& object, bool keepPlaying) override {
        played_.push_back(object.name() + (keepPlaying ? " kept" : " restarted"));
    }

private:
    std::vector<std::string>& played_;
};

class ValueDrivenTest : public testing_support::WorldTest {
protected:
    // Provide installs the recorder and returns the playback it replaces, kept for the destructor.
    // played is declared before previous_, so it is already constructed when the recorder takes
    // its reference.
    ValueDrivenTest() : previous_(SoundPlayback::Provide(std::make_unique<RecordingPlayback>(played))) {}
    // Puts the earlier playback back. This runs before the members are destroyed, so the recorder
    // is out of use while its vector still exists.
    ~ValueDrivenTest() override { SoundPlayback::Provide(std::move(previous_)); }

    std::vector<std::string> played;

private:
    std::unique_ptr<SoundPlayback> previous_;
};

TEST_F(ValueDrivenTest, TheForwarderPlaysOncePerCrossingWithHysteresis) {
    struct Case {
        const char* name;
        float low, high;
        std::vector<float> trace;
        std::vector<int> firesAt;  // 1-based steps
    } cases[] = {
        {"rising", 1, 5, {6, 0.5f, 6, 6, 0.9f, 6}, {3, 6}},
        {"low is inclusive", 1, 5, {1, 5, 5.1f}, {3}},
        {"falling", 5, 1, {0, 5, 0.5f, 0.9f, 4, 6, 0.2f}, {3, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        played.clear();
        GameObject* go = GameObject::Create("Bell");
        auto* gauge = go->AddComponent<Gauge>();
        auto* forwarder = go->AddComponent<FloatEventForwarder>();
        forwarder->source = FloatMemberReference(gauge, "level");
        forwarder->low = c.low;
        forwarder->high = c.high;
        std::vector<int> fired;
        for (size_t i = 0; i < c.trace.size(); ++i) {
            gauge->level = c.trace[i];
            // Growth of the list during this one frame marks the step as fired.
            const size_t before = played.size();
            Frames(1);
            if (played.size() > before) fired.push_back(static_cast<int>(i) + 1);
        }
        EXPECT_EQ(fired, c.firesAt);
        for (const std::string& p : played) EXPECT_EQ(p, "Bell restarted");
        // Removes the forwarder at once, so it cannot add sounds to the next case.
        Object::DestroyImmediate(go);
    }
}

TEST_F(ValueDrivenTest, TheLinkFollowsTheDriverFromWhereTheDrivenStood) {
    auto* driven = GameObject::Create("Driven")->AddComponent<Gauge>();
    auto* driver = GameObject::Create("Driver")->AddComponent<Gauge>();
    driven->level = 10;
    driver->level = 2;
    driver->active = false;
    auto* link = GameObject::Create("Link")->AddComponent<ValueLink>();
    link->driven = Ref<Component>(driven);
    link->driver = Ref<Component>(driver);
    link->factor = 3;
    Frames(2);
    EXPECT_EQ(driven->level, 10) << "untouched while the driver is inactive";
    EXPECT_EQ(link->baseValue, 10);

    driver->active = true;
    Frames(1);
    // The difference is the negated driver value at activation. The driven value becomes base +
    // value x factor + difference: 10 + 2 x 3 - 2 = 14, and with the driver at 4, 10 + 12 - 2 =
    // 20.
    EXPECT_EQ(link->difference, -2);
    EXPECT_EQ(driven->level, 14) << "a factor other than 1 jumps by value x (factor - 1)";
    driver->level = 4;
    Frames(1);
    EXPECT_EQ(driven->level, 20);

    link->factor = 1;
    driver->active = false;
    // The link has to see one inactive frame, so that the next activation takes a new base from
    // the driven value.
    Frames(1);
    driven->level = 30;
    driver->active = true;
    Frames(1);
    // Base 30, driver 4 and difference -4 give 30 + 4 - 4 = 30.
    EXPECT_EQ(driven->level, 30) << "factor 1 continues without a jump";
}

TEST_F(ValueDrivenTest, AMissingSideStopsTheLinkWithoutReadingTheOther) {
    auto* driven = GameObject::Create("Driven")->AddComponent<Gauge>();
    auto* driver = GameObject::Create("Driver")->AddComponent<Gauge>();
    auto* link = GameObject::Create("Link")->AddComponent<ValueLink>();
    link->driven = Ref<Component>(driven);
    link->driver = Ref<Component>(driver);
    Frames(1);
    EXPECT_TRUE(link->wasActive);
    // The link still holds its reference to the destroyed driver; it must turn inactive without
    // raising an exception.
    Object::DestroyImmediate(driver);
    Frames(2);
    EXPECT_FALSE(link->wasActive);
    EXPECT_EQ(CountLogs(LogType::Exception, ""), 0);

    // Now the other side is missing: the driver is alive again and the driven reference is empty.
    link->driver = Ref<Component>(GameObject::Create("Other")->AddComponent<Gauge>());
    link->driven = {};
    Frames(1);
    EXPECT_FALSE(link->wasActive);
}

class FovSyncTest : public testing_support::WorldTest {
protected:
    // Sets the field of view to 60 before adding the sync, so that is the starting value the
    // results are scaled from, and records each mapped value the sync raises.
    FovSync* Sync(Mapping mapping) {
        GameObject* cam = GameObject::Create("Camera");
        camera = cam->AddComponent<Camera>();
        camera->fieldOfView = 60;
        auto* sync = cam->AddComponent<FovSync>();
        sync->mapping = mapping;
        sync->onChanged.AddListener(Action<float>([this](float m) { mapped.push_back(m); }));
        return sync;
    }

    Camera* camera = nullptr;
    std::vector<float> mapped;
};

TEST_F(FovSyncTest, TheFieldOfViewFollowsThePlayersSpeed) {
    GameObject* player = GameObject::Create("Player");
    player->set_tag(FovSync::kPlayerTag);
    auto* speed = player->AddComponent<Gauge>();
    speed->level = 0;
    // Speeds 0 to 10 map to 1 to 2, and the field of view is the starting value divided by the
    // result: 60 / 1 = 60, then 60 / 2 = 30.
    Sync(Mapping(0, 10, 1, 2));
    Frames(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
    speed->level = 10;
    Frames(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 30);
    EXPECT_EQ(mapped, (std::vector<float>{1, 2}));
}

TEST_F(FovSyncTest, AMappedZeroKeepsTheLastFieldOfView) {
    // Without a player the speed is 0, and the default mapping gives 0 for it.
    FovSync* sync = Sync(Mapping());
    Frames(2);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
    EXPECT_EQ(mapped, (std::vector<float>{0, 0})) << "raised all the same";
    // Speed 0 now maps to NaN, which must leave the field of view alone just as zero did.
    sync->mapping = Mapping(0, 1, std::numeric_limits<float>::quiet_NaN(), 1);
    Frames(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
}

TEST_F(FovSyncTest, ItNeedsItsOwnCamera) {
    GameObject* bare = GameObject::Create("Bare");
    bare->AddComponent<FovSync>();
    Camera* added = bare->GetComponent<Camera>();
    ASSERT_NE(added, nullptr) << "adding the sync adds the camera it requires";
    // Takes away the camera that came with the sync, so the next frame finds none and logs the
    // exception.
    Object::DestroyImmediate(added);
    Frames(1);
    EXPECT_EQ(CountLogs(LogType::Exception, "no camera on the object"), 1);
}

}  // namespace
