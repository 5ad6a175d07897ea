#include "engine/input/ExecuteEvents.h"

#include "engine/core/World.h"

namespace engine::detail {

namespace {

// One buffer per nesting depth: a handler that sends an event while its own
// is being sent gets the next one. Each world has its own, so a world made
// inside a handler starts at depth 0 and leaves the outer depth alone.
struct SnapshotPool {
    std::vector<std::unique_ptr<std::vector<std::shared_ptr<ObjectLife>>>> buffers;
    size_t depth = 0;
};

SnapshotPool& Pool() { return World::current().Module<SnapshotPool>(); }

}  // namespace

ComponentSnapshot::ComponentSnapshot(const GameObject& go) {
    SnapshotPool& pool = Pool();
    if (pool.depth == pool.buffers.size())
        pool.buffers.push_back(std::make_unique<std::vector<std::shared_ptr<ObjectLife>>>());
    lives_ = pool.buffers[pool.depth++].get();
    lives_->clear();
    for (const auto& c : go.components())
        if (c->IsLive()) lives_->push_back(c->life());
}

ComponentSnapshot::~ComponentSnapshot() {
    lives_->clear();
    --Pool().depth;
}

Component* ComponentSnapshot::operator[](size_t i) const {
    auto* c = static_cast<Component*>((*lives_)[i]->object);
    return c && c->IsLive() ? c : nullptr;
}

}  // namespace engine::detail
