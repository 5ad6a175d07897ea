// One asset file, of the kind its name ends in (FUZZ_ASSET_SUFFIX): meshes,
// animation clips and controllers, mixers, PNG images and WAV sounds.
#include "FuzzSupport.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto path = fuzz::WriteInput(std::string("fuzz") + FUZZ_ASSET_SUFFIX, data, size);
    engine::World world;
    std::string error;
    engine::Assets::Load(path.string(), engine::Object::StaticType(), {}, error);
    return 0;
}
