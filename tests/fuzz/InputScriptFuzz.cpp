// An input script.
#include "FuzzSupport.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::World world;
    std::string error;
    // The input is parsed straight from memory with its length given, so it needs no terminator
    // and may hold zero bytes.
    engine::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.input.json", error);
    return 0;
}
