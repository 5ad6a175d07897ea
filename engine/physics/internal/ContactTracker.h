// Turns the touching pairs of Bullet's contact manifolds into the contact and
// trigger messages: a pair that starts touching gets Enter, one that goes on
// Stay (unless all its bodies sleep), one that stops Exit. Pairs are kept
// per pair of colliders, by instance id, so messages go out in a fixed order
// and a collider that leaves can end its pairs at once.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "engine/core/Message.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

class btDispatcher;

namespace engine::physics {

class Simulation;
struct BodyState;
struct ColliderState;

class ContactTracker {
public:
    explicit ContactTracker(Simulation& simulation) : simulation_(simulation) {}

    // Reads the manifolds after a physics step and sends the messages.
    void Update(btDispatcher& dispatcher);
    // The collider leaves the simulation: its pairs end now.
    void Leave(const Collider* collider);

private:
    enum class Kind { Enter, Stay, Exit };
    struct Side {
        Ref<Collider> collider;
        Ref<Rigidbody> rigidbody;
        BodyState* body = nullptr;
    };
    struct Pair {
        Side side[2];  // side[0] has the lower instance id
        bool trigger = false;
        bool entered = false;
        bool ended = false;
        // Its messages are going out; an end meanwhile sends Exit after them.
        bool sending = false;
        bool exitPending = false;
        int touched = -1;   // the last step the pair touched in
        Collision view[2];  // what each side is told about the other
    };
    struct Event {
        Pair* pair;
        Kind kind;
    };

    Pair& Touch(ColliderState& a, ColliderState& b, bool trigger);
    // Ends the pair; messages may still read its colliders.
    static void End(Pair& pair);
    // Forgets ended pairs once no messages are going out.
    void Sweep();
    void Send(Pair& pair, Kind kind, bool skipLeaving);
    void SendTo(Pair& pair, int side, Kind kind, bool skipLeaving);
    static Message MessageFor(bool trigger, Kind kind);

    Simulation& simulation_;
    std::map<std::pair<int, int>, Pair> pairs_;
    std::vector<Event> events_;
    int step_ = 0;
    int busy_ = 0;
};

}  // namespace engine::physics
