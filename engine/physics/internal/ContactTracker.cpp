/*
 * Each Update works in two passes. The first reads the manifolds and marks the touching pairs with
 * the current step number, filling in what each side will be told; the second compares those marks
 * with the stored pairs, lists the events and only then calls the behaviours. Handlers may call
 * back into Leave, so ended pairs are merely flagged while busy_ is above zero, and Sweep erases
 * them once the count is back at zero.
 */
#include "engine/physics/internal/ContactTracker.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/Simulation.h"

namespace engine::physics {

Message ContactTracker::MessageFor(bool trigger, Kind kind) {
    switch (kind) {
        case Kind::Enter:
            return trigger ? Message::OnTriggerEnter : Message::OnCollisionEnter;
        case Kind::Stay:
            return trigger ? Message::OnTriggerStay : Message::OnCollisionStay;
        case Kind::Exit:
            break;
    }
    return trigger ? Message::OnTriggerExit : Message::OnCollisionExit;
}

// Finds or creates the pair, whichever way round the colliders come. The ids are sorted, so (7, 3)
// and (3, 7) share the key (3, 7). The returned reference stays valid while other pairs are added,
// because map nodes don't move.
ContactTracker::Pair& ContactTracker::Touch(ColliderState& a, ColliderState& b, bool trigger) {
    int ia = a.owner->GetInstanceID(), ib = b.owner->GetInstanceID();
    ColliderState* first = ia < ib ? &a : &b;
    ColliderState* second = ia < ib ? &b : &a;
    auto [it, made] = pairs_.try_emplace({std::min(ia, ib), std::max(ia, ib)});
    Pair& p = it->second;
    if (made) {
        p.side[0].collider = Ref(first->owner);
        p.side[1].collider = Ref(second->owner);
        p.trigger = trigger;
        // Each view names the opposite collider: view[0] is what side 0 hears about side 1.
        p.view[0].collider_ = p.side[1].collider;
        p.view[1].collider_ = p.side[0].collider;
    }
    // Only the first touch in a step clears the views. Later points of the same pair, even from
    // another manifold, add to them.
    if (p.touched != step_) {
        p.touched = step_;
        ColliderState* states[2] = {first, second};
        for (int s = 0; s < 2; ++s) {
            BodyState* body = states[s]->body;
            p.side[s].body = body;
            Rigidbody* rb = body ? body->owner : nullptr;
            if (p.side[s].rigidbody.get() != rb) p.side[s].rigidbody = Ref(rb);
        }
        for (int s = 0; s < 2; ++s) {
            Collision& view = p.view[s];
            if (view.rigidbody_.get() != p.side[1 - s].rigidbody.get()) view.rigidbody_ = p.side[1 - s].rigidbody;
            view.contacts_.clear();
            view.impulse_ = Vector3();
            // Velocities stored in preStepVelocity are used, and a side without a body counts as
            // still. A body falling at (0, -3, 0) onto such a side is told (0, 3, 0), the other's
            // velocity minus its own.
            Vector3 own = p.side[s].body ? p.side[s].body->preStepVelocity : Vector3();
            Vector3 other = p.side[1 - s].body ? p.side[1 - s].body->preStepVelocity : Vector3();
            view.relativeVelocity_ = other - own;
        }
    }
    return p;
}

void ContactTracker::Update(btDispatcher& dispatcher) {
    ++step_;
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // Points of one manifold mostly share their pair of colliders.
        ColliderState* last0 = nullptr;
        ColliderState* last1 = nullptr;
        Pair* p = nullptr;
        int s0 = 0;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& point = m->getContactPoint(k);
            ColliderState* c0 = Simulation::ColliderOf(m->getBody0(), point.m_index0);
            ColliderState* c1 = Simulation::ColliderOf(m->getBody1(), point.m_index1);
            // Two shapes can belong to one collider, which never touches itself.
            if (!c0 || !c1 || c0 == c1) continue;
            bool trigger = c0->trigger || c1->trigger;
            // Bullet also keeps points a little apart; a pair touches when its
            // points are close or the solver pushed on them.
            bool touching = trigger ? point.getDistance() <= 0
                                    : point.getDistance() <= Physics::kContactOffset || point.getAppliedImpulse() > 0;
            if (!touching) continue;
            if (c0 != last0 || c1 != last1) {
                last0 = c0;
                last1 = c1;
                // A null p is remembered for the following points as well, so an ignored pair is
                // looked up once per run of points.
                p = simulation_.Ignores(c0->owner, c1->owner) ? nullptr : &Touch(*c0, *c1, trigger);
                // Manifold order and id order are independent; s0 is the side that c0 has in the
                // pair.
                if (p) s0 = p->side[0].collider.get() == c0->owner ? 0 : 1;
            }
            // Trigger messages carry just the other collider, so their points aren't recorded.
            if (!p || trigger) continue;
            // Bullet's normal points from body 1 towards body 0.
            Vector3 normal = FromBt(point.m_normalWorldOnB);
            Vector3 where = FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * btScalar(0.5));
            Vector3 impulse = normal * point.getAppliedImpulse();
            ContactPoint cp;
            cp.point_ = where;
            cp.separation_ = point.getDistance();
            cp.normal_ = normal;
            cp.thisCollider_ = c0->owner;
            cp.otherCollider_ = c1->owner;
            p->view[s0].contacts_.push_back(cp);
            p->view[s0].impulse_ += impulse;
            // The second side gets the same point seen from its own end: normal, colliders and
            // impulse are reversed, so the two impulses sum to zero.
            cp.normal_ = -normal;
            cp.thisCollider_ = c1->owner;
            cp.otherCollider_ = c0->owner;
            p->view[1 - s0].contacts_.push_back(cp);
            p->view[1 - s0].impulse_ -= impulse;
        }
    }

    // Events are gathered before anything is sent, because a handler may change the pairs. The
    // Pair pointers hold until the Sweep at the end, as nothing is erased while busy_ is raised.
    events_.clear();
    for (auto& [key, p] : pairs_) {
        if (p.touched != step_) {
            events_.push_back({&p, Kind::Exit});
        } else if (!p.entered) {
            events_.push_back({&p, Kind::Enter});
        } else {
            // Sleeping bodies get no Stay; a static side counts as asleep.
            bool awake = false;
            for (const Side& s : p.side)
                if (s.body && s.body->body->isActive()) awake = true;
            if (awake) events_.push_back({&p, Kind::Stay});
        }
    }
    ++busy_;
    for (const Event& e : events_) {
        Pair& p = *e.pair;
        // An earlier handler in this loop may have made a collider leave; Leave has then dealt
        // with the pair's Exit.
        if (p.ended) continue;
        if (e.kind == Kind::Exit) End(p);
        // Set before sending, so that a Leave from inside an Enter handler knows an Exit is owed.
        if (e.kind == Kind::Enter) p.entered = true;
        p.sending = true;
        Send(p, e.kind, false);
        p.sending = false;
        // The collider left while the message was going out. Its Exit waits until both sides have
        // been served, so neither gets Exit before Enter.
        if (p.exitPending) {
            p.exitPending = false;
            Send(p, Kind::Exit, true);
        }
    }
    --busy_;
    Sweep();
}

// Exit reports no contacts and no impulse, while the relative velocity keeps its last value. The
// ended flag also stops a second Exit if a handler calls Leave for the same pair.
void ContactTracker::End(Pair& p) {
    p.ended = true;
    for (Collision& view : p.view) {
        view.contacts_.clear();
        view.impulse_ = Vector3();
    }
}

void ContactTracker::Leave(const Collider* collider) {
    // Handlers run inside this loop; the raised count keeps a nested Leave from erasing the entry
    // being visited.
    ++busy_;
    for (auto& [key, p] : pairs_) {
        if (p.ended || (p.side[0].collider.get() != collider && p.side[1].collider.get() != collider)) continue;
        End(p);
        // No Enter went out yet, so nobody is told of an Exit.
        if (!p.entered) continue;
        if (p.sending)
            p.exitPending = true;
        else
            Send(p, Kind::Exit, true);
    }
    --busy_;
    Sweep();
}

void ContactTracker::Sweep() {
    if (busy_ == 0) std::erase_if(pairs_, [](const auto& entry) { return entry.second.ended; });
}

void ContactTracker::Send(Pair& p, Kind kind, bool skipLeaving) {
    for (int s = 0; s < 2; ++s) SendTo(p, s, kind, skipLeaving);
}

// Tells one side about the other: first the behaviours on the collider's own object, then those on
// its rigidbody's object.
void ContactTracker::SendTo(Pair& p, int s, Kind kind, bool skipLeaving) {
    Collider* self = p.side[s].collider.get();
    if (!self) return;
    // One reference for the guarded call, so the call's wrapper needs no memory.
    struct Call {
        Message m;
        MonoBehaviour* b;
        const Collision* view;
        Collider* other;
        void operator()() const {
            switch (m) {
                case Message::OnCollisionEnter:
                    b->OnCollisionEnter(*view);
                    break;
                case Message::OnCollisionStay:
                    b->OnCollisionStay(*view);
                    break;
                case Message::OnCollisionExit:
                    b->OnCollisionExit(*view);
                    break;
                case Message::OnTriggerEnter:
                    b->OnTriggerEnter(other);
                    break;
                case Message::OnTriggerStay:
                    b->OnTriggerStay(other);
                    break;
                default:
                    b->OnTriggerExit(other);
                    break;
            }
        }
    } call{MessageFor(p.trigger, kind), nullptr, &p.view[s], p.side[1 - s].collider.get()};
    auto deliver = [&](GameObject* target) {
        std::shared_ptr<ObjectLife> life = target->life();
        const auto& components = target->components();
        for (size_t i = 0; i < components.size() && life->object; ++i) {
            Component* c = components[i].get();
            // Checking the override first skips components that don't listen and makes the cast
            // below valid.
            if (!c->GetType().Overrides(call.m)) continue;
            // Only behaviours override messages.
            auto* b = static_cast<MonoBehaviour*>(c);
            // Tested anew for each behaviour, since the handler before it may have disabled it or
            // its object.
            if (!b->isActiveAndEnabled() || !target->activeInHierarchy()) continue;
            // Exits caused by a leaving collider don't go to behaviours that are themselves being
            // destroyed.
            if (skipLeaving && b->IsDestroying()) continue;
            call.b = b;
            World::current().Guard(b, MessageName(call.m), [&call] { call(); });
        }
    };
    GameObject* go = self->gameObject();
    Rigidbody* rb = p.side[s].rigidbody.get();
    GameObject* bodyObject = rb ? rb->gameObject() : nullptr;
    // Taken before the first delivery, whose handlers may destroy the body's object.
    std::shared_ptr<ObjectLife> bodyLife = bodyObject ? bodyObject->life() : nullptr;
    deliver(go);
    // A collider on the same object as its body gets each message once.
    if (bodyLife && bodyLife->object && bodyObject != go) deliver(bodyObject);
}

}  // namespace engine::physics
