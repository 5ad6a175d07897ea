// The saved settings, read at the start of a world and saved again.
#include "FuzzSupport.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "game/app/SavedSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Setup();
    // The same folder WriteInput uses, so the settings.json written below lies in the data path.
    engine::Application::set_persistentDataPath(fuzz::Scratch().string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::error_code ec;
    // Clears what the previous input left in the folder, including anything its settings calls
    // saved, so that runs do not depend on each other.
    for (const auto& entry : std::filesystem::directory_iterator(fuzz::Scratch(), ec))
        std::filesystem::remove(entry.path(), ec);
    fuzz::WriteInput("settings.json", data, size);
    engine::World world;
    game::SavedSettings::GetHighestLevel();
    game::SavedSettings::SetHapticsOn(false);
    return 0;
}
