// The level's figures for analytics: how often the player grabbed each hill,
// and which camera shot is current with the time spent in each. While enabled
// it is the world's analytics sink: the camera controller hands it every shot
// it moves to; whoever needs the current shot reads it there. When the level
// is finished or left it reports the level's times, grabs and shots through
// the analytics service. Times are real seconds since start-up, so slow
// motion and the time scale do not change them.
#pragma once

#include <string>
#include <vector>

#include "game/framework/AnalyticsSink.h"
#include "game/framework/InsertionOrderedMap.h"
#include "game/framework/Singleton.h"

namespace game {

// How long an object was current in all, and how often its timing was closed.
struct ObjectTime {
    float seconds = 0.0f;
    int activations = 0;

    friend bool operator==(const ObjectTime&, const ObjectTime&) = default;
};

class LevelAnalytics : public Singleton<LevelAnalytics>, public AnalyticsSink {
    ENGINE_OBJECT(LevelAnalytics, Singleton<LevelAnalytics>)
public:
    struct InteractionCount {
        Ref<GameObject> object;
        int count = 0;
    };

    // One timed object. Records are kept by identity (instance id, never
    // reused), also after the object is destroyed.
    struct ObjectRecord {
        int instanceId = 0;
        Ref<Object> object;
        ObjectTime time;
    };

    // Grabs per game object, keyed by instance id: ids are never reused, so
    // a destroyed object's entry never counts for another. Reported in the
    // order the objects were first grabbed.
    InsertionOrderedMap<int, InteractionCount> interactionCounts;
    // Per timed object (the camera shots), in the order each first became
    // current.
    std::vector<ObjectRecord> objectTimes;
    // When the level clock of this component was last restarted; 0 until then.
    float levelStart = 0.0f;

    // One more interaction with the component's game object; a null component
    // throws NullReferenceError.
    void CountInteraction(const Component* component) override;
    int InteractionsWith(const GameObject* object) const;

    // The object being timed (the current camera shot); null when none, or
    // when it has been destroyed.
    Object* CurrentObject() const override { return currentObject_.get(); }
    // Closes the timing of the current object (its seconds and one
    // activation), then times obj from now. Handing over the current object
    // again changes nothing; null leaves no object current.
    void SetCurrentObject(Object* obj) override;
    // The object's record: zero for one that was never current.
    ObjectTime TimeOf(const Object* obj) const;

    // A level's timing starts: no current object, and the level clock from now.
    void StartLevelTiming();

    // The active scene's name as the analytics service accepts it.
    static std::string LevelName();
    static std::string ProgressionName();

    // Levels finished since the last play-session report; the world's.
    static int levelsThisSession();
    static void set_levelsThisSession(int value);
    static void ResetLevelsThisSession() { set_levelsThisSession(0); }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void OnLevelFinished();
    // Reports the level as left, unless it was finished.
    void OnLevelEnded();
    void ReportObjectTimes(bool finished);
    void ReportInteractions(bool finished);

private:
    ObjectRecord* FindRecord(int instanceId);

    // Kept apart from the handle, so that the timing of a current object that
    // was destroyed can still be closed.
    int currentId_ = 0;
    Ref<Object> currentObject_;
    float currentStart_ = 0.0f;
    // A finished level is not also reported as left when the game quits
    // during its exit.
    bool finished_ = false;
};

}  // namespace game
