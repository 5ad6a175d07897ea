/*
 * Keeps the boot hooks in a function-local static, so registrations made during static
 * initialization can add to the list whatever order they run in.
 */
#include "engine/core/RuntimeInitialize.h"

#include <vector>

namespace engine {

namespace {

std::vector<RuntimeInitialize::Hook>& Hooks() {
    static std::vector<RuntimeInitialize::Hook> hooks;
    return hooks;
}

}  // namespace

void RuntimeInitialize::AddBeforeSceneLoad(Hook hook) { Hooks().push_back(hook); }

void RuntimeInitialize::RunBeforeSceneLoad() {
    for (Hook hook : Hooks()) hook();
}

}  // namespace engine
