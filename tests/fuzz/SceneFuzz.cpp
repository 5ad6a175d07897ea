// A scene file, with the prefabs and assets of the content folder it names.
#include "FuzzSupport.h"
#include "engine/core/World.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto path = fuzz::WriteInput("fuzz.scene.json", data, size);
    engine::World world;
    engine::BuildList::scenes();
    engine::LoadReport report;
    std::string fatal;
    engine::SceneFile::Load(path, world.activeScene(), report, fatal);
    return 0;
}
