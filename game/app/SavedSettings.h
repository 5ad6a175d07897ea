// The values that outlive the app process, kept in one JSON file in the
// persistent data folder and written at once on every change. Every read
// and write goes through the static operations; the first of them loads the
// file. The file is replaced atomically, so an interrupted write never loses
// it, and a file that cannot be read is moved aside (with a warning) before
// the first save instead of being overwritten with defaults.
//
// The loaded settings belong to the current world (the player has one), so
// each test world reads the file afresh.
#pragma once

#include <string>

#include "engine/core/TypeBuilder.h"

namespace game {

struct SavedSettings {
    int highestLevel = 0;
    bool audioOn = true;
    bool hapticsOn = true;

    static constexpr const char* kFileName = "settings.json";

    // Loaded on first use: the defaults, then the file when it exists.
    static SavedSettings& Instance();
    static std::string FilePath();

    static bool GetAudioOn();
    static bool GetHapticsOn();
    // Store the switch, then save.
    static void SetAudioOn(bool value);
    static void SetHapticsOn(bool value);
    // Raises highestLevel to the active level's number, and saves, when that
    // is higher.
    static void UpdateHighestLevel();
    // A failed write is logged as a warning; the settings in memory stay.
    static void Save();
};

}  // namespace game

ENGINE_DECLARE_RECORD(game::SavedSettings)
