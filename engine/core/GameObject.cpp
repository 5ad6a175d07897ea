/*
 * Builds scene objects, switches them on and off, finds them and sends them messages by method
 * name. A new object gets its scene, owner and transform pointer before World attaches the
 * transform, and later components go through World too. Being active depends on the object, its
 * ancestors and its scene, and message delivery rests on that test. Each way of sending funnels
 * into Deliver, whose count of receivers decides whether NoReceiver is called.
 */
#include "engine/core/GameObject.h"

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/Value.h"

namespace engine {

ENGINE_REGISTER(GameObject) { type.Method("SetActive", &GameObject::SetActive); }

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) { return CreateIn(World::current().activeScene(), std::move(name)); }

// A given parent wins over `scene`: the child joins the parent's scene and is owned by the
// parent's transform, while only a root goes into the scene's list. `go` stays valid after `owned`
// is moved, because the move hands over the pointer and not the object.
GameObject* GameObject::CreateIn(Scene& scene, std::string name, Transform* parent) {
    World& world = World::current();
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    auto transform = std::make_unique<Transform>();
    go->transform_ = transform.get();
    if (parent) {
        go->scene_ = parent->gameObject()->scene_;
        transform->parent_ = parent;
        parent->children_.push_back(std::move(owned));
    } else {
        go->scene_ = &scene;
        scene.roots_.push_back(std::move(owned));
    }
    // Comes last, so that the object already has its scene, parent and owner when World receives
    // its first component.
    world.Attach(go, std::move(transform));
    return go;
}

void GameObject::set_layer(int value) {
    if (value < 0 || value > 31) throw std::out_of_range("layer must be 0..31");
    layer_ = value;
}

GameObject* GameObject::parentObject() const {
    Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parentObject())
        if (!g->activeSelf_) return false;
    // Objects in a scene that holds assets are never active, whatever their own flags say.
    return !scene_->holdsAssets_;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    // Must be read before the flag changes, as OnActiveChanged is handed the old state. Under an
    // inactive parent it is false both before and after.
    bool was = activeInHierarchy();
    activeSelf_ = value;
    World::current().OnActiveChanged(this, was);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.IsSubclassOf(Component::StaticType()) || type.IsAbstract())
        throw std::invalid_argument("cannot add " + type.name() + " as a component");
    if (type.IsSubclassOf(Transform::StaticType())) {
        Debug::LogWarning("a game object has exactly one Transform", this);
        return transform_;
    }
    // Requirements are attached before the component itself. The presence test runs anew for each
    // one, so a component brought in by an earlier requirement is not added twice. An abstract
    // requirement is replaced by its default implementation; without one, the recursive call
    // throws.
    for (const TypeInfo* required : type.allRequiredComponents())
        if (!GetComponent(*required))
            AddComponent(required->IsAbstract() && required->defaultImplementation()
                             ? *required->defaultImplementation()
                             : *required);
    std::unique_ptr<Object> made = type.Create();
    auto* c = static_cast<Component*>(made.release());
    World::current().Attach(this, std::unique_ptr<Component>(c));
    return c;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (c->GetType().IsSubclassOf(type)) return c.get();
    return nullptr;
}

std::vector<Component*> GameObject::GetComponents(const TypeInfo& type) const {
    std::vector<Component*> out;
    for (const auto& c : components_)
        if (c->GetType().IsSubclassOf(type)) out.push_back(c.get());
    return out;
}

namespace {

// Every active game object, in hierarchy order, until `f` returns true.
template <class F>
GameObject* FirstActive(F&& f) {
    GameObject* found = nullptr;
    World::current().ForEachActiveComponent([&](Component* c) {
        // Comparing with the transform picks each object once, however many components it has. A
        // hit does not stop the walk; it only keeps `f` from being called again.
        if (!found && c == c->gameObject()->transform() && f(c->gameObject())) found = c->gameObject();
    });
    return found;
}

}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    // "/A/B" starts at a root; "A/B" starts at any object named A.
    bool rooted = !nameOrPath.empty() && nameOrPath.front() == '/';
    if (rooted) nameOrPath.remove_prefix(1);
    size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos)
        return FirstActive([&](GameObject* g) { return g->name() == nameOrPath && (!rooted || !g->parentObject()); });
    // For "/A/B/C" the leading slash is gone by now, so `first` is "A" and `rest` is "B/C", looked
    // up from each candidate's transform.
    std::string_view first = nameOrPath.substr(0, slash);
    std::string_view rest = nameOrPath.substr(slash + 1);
    GameObject* match = nullptr;
    FirstActive([&](GameObject* g) {
        if (g->name() != first || (rooted && g->parentObject())) return false;
        Transform* t = g->transform()->Find(rest);
        // An inactive or absent end of the path leaves `match` null, so the search goes on to the
        // next object named `first`.
        if (t && t->gameObject()->activeInHierarchy()) match = t->gameObject();
        return match != nullptr;
    });
    return match;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return FirstActive([&](GameObject* g) { return g->CompareTag(tag); });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    World::current().ForEachActiveComponent([&](Component* c) {
        if (c == c->gameObject()->transform() && c->gameObject()->CompareTag(tag)) out.push_back(c->gameObject());
    });
    return out;
}

namespace {

// Returns the number of behaviours that received the message.
int Deliver(const GameObject& go, std::string_view method, const Value& argument) {
    if (!go.activeInHierarchy()) return 0;
    int received = 0;
    // Copied: a receiver may add or remove components.
    std::vector<std::shared_ptr<ObjectLife>> targets;
    for (const auto& c : go.components())
        if (dynamic_cast<MonoBehaviour*>(c.get())) targets.push_back(c->life());
    for (const auto& life : targets) {
        Object* o = life->object;
        if (!o) continue;
        const TypeInfo& type = o->GetType();
        // A non-null argument looks for the one-parameter method first, a null one for the method
        // without parameters; the other form is the fallback. Sending "Hit" with 5 prefers Hit(x)
        // but can still reach Hit().
        const MethodInfo* m = argument.isNull() ? type.FindMethod(method, 0) : type.FindMethod(method, 1);
        if (!m) m = argument.isNull() ? type.FindMethod(method, 1) : type.FindMethod(method, 0);
        if (!m) continue;
        ++received;
        World::current().Guard(o, "SendMessage", [&] { m->Invoke(*o, &argument); });
    }
    return received;
}

void NoReceiver(const GameObject& go, std::string_view method, SendMessageOptions options) {
    if (options == SendMessageOptions::RequireReceiver)
        Debug::LogError("SendMessage " + std::string(method) + " has no receiver!", &go);
}

}  // namespace

void GameObject::SendMessage(std::string_view method, const Value& argument, SendMessageOptions options) {
    if (Deliver(*this, method, argument) == 0) NoReceiver(*this, method, options);
}

void GameObject::SendMessage(std::string_view method, SendMessageOptions options) {
    SendMessage(method, Value(), options);
}

void GameObject::BroadcastMessage(std::string_view method, const Value& argument, SendMessageOptions options) {
    int received = 0;
    std::vector<const GameObject*> all;
    VisitHierarchy(false, [&](const GameObject& g) {
        all.push_back(&g);
        return true;
    });
    // Deliver tests activity again at each object's turn, so one switched off by an earlier
    // receiver is passed over.
    for (const GameObject* g : all) received += Deliver(*g, method, argument);
    if (received == 0) NoReceiver(*this, method, options);
}

void GameObject::BroadcastMessage(std::string_view method, SendMessageOptions options) {
    BroadcastMessage(method, Value(), options);
}

void GameObject::SendMessageUpwards(std::string_view method, const Value& argument, SendMessageOptions options) {
    int received = 0;
    // Sent from an inactive object, the message still reaches those ancestors that are active,
    // because Deliver tests each object separately.
    for (const GameObject* g = this; g; g = g->parentObject()) received += Deliver(*g, method, argument);
    if (received == 0) NoReceiver(*this, method, options);
}

std::string GameObject::HierarchyPath() const {
    std::string path = name();
    for (const GameObject* g = parentObject(); g; g = g->parentObject()) path = g->name() + "/" + path;
    return path;
}

}  // namespace engine
