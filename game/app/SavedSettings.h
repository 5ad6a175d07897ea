// The values that outlive the app process, kept in one JSON file in the
// persistent data folder and written at once on every change. Every read
// and write goes through the static operations; the first of them loads the
// file (or writes the defaults when there is none). The two audio switches
// drive two exposed volume parameters of the game's mixer (0 dB on, -80 dB
// off), but only while a mixer has been handed over through Init.
//
// The file is replaced atomically, so an interrupted write never loses it,
// and a file that cannot be read is moved aside (with a warning) before the
// first save instead of being overwritten with defaults.
//
// The loaded settings and the mixer belong to the current world (the player
// has one), so each test world reads the file afresh.
#pragma once

#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/core/TypeBuilder.h"

namespace game {

struct SavedSettings {
    int highestLevel = 0;
    int currentLevel = 0;
    bool audioOn = true;
    bool secondaryAudioOn = true;
    bool hapticsOn = true;

    static constexpr const char* kFileName = "settings.json";
    // The exposed mixer parameters of the two audio switches.
    static constexpr const char* kAudioParameter = "AudioVolume";
    static constexpr const char* kSecondaryAudioParameter = "SecondaryAudioVolume";
    static constexpr float kOnVolume = 0.0f;
    static constexpr float kOffVolume = -80.0f;

    // Keeps the mixer, then loads the settings unless they are loaded already;
    // a later Init only replaces the mixer.
    static void Init(engine::AudioMixer* mixer);
    static engine::AudioMixer* mixer();
    // Loaded on first use.
    static SavedSettings& Instance();
    // Replaces the loaded settings without saving.
    static void SetInstance(const SavedSettings& settings);
    // The defaults, then the file's members when it exists (an unreadable
    // file leaves the defaults and a warning); no file: the defaults are
    // written. With a mixer, applies the first audio switch to it.
    static void Load();
    // A failed write is logged as a warning; the settings in memory stay.
    static void Save();
    static std::string FilePath();

    static int GetHighestLevel();
    static int GetCurrentLevel();
    static bool GetAudioOn();
    static bool GetSecondaryAudioOn();
    static bool GetHapticsOn();
    // Each setter stores the value, applies an audio switch to the mixer when
    // there is one, and saves, even when the value did not change.
    static void SetCurrentLevel(int value);
    static void SetHapticsOn(bool value);
    static void SetAudioOn(bool value);
    static void SetSecondaryAudioOn(bool value);
    // Raises highestLevel to the active level's number, and saves, when that
    // is higher.
    static void UpdateHighestLevel();

    // "SavedSettings {...}" around the compact JSON, for logs.
    std::string ToString() const;
};

}  // namespace game

ENGINE_DECLARE_RECORD(game::SavedSettings)
