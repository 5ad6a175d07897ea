#include "game/app/SavedSettings.h"

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtil.h"
#include "engine/scene/Json.h"
#include "engine/scene/JsonUtility.h"
#include "game/app/levels/LoadingScreen.h"
#include "game/app/native/NativePlugins.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

namespace {

// One world's loaded settings and mixer.
struct SettingsState {
    std::optional<SavedSettings> instance;
    engine::Ref<engine::AudioMixer> mixer;
    // The file that would not read; moved aside before it is first replaced.
    bool unreadable = false;
    // The player hears once that the settings could not be saved.
    bool toldUnsaved = false;
};

SettingsState& State() { return engine::World::current().Module<SettingsState>(); }

std::string ReadText(const std::string& path) {
    std::string error;
    std::optional<std::string> text = engine::ReadTextFile(path, &error);
    if (!text) throw std::runtime_error(error);
    std::string s = std::move(*text);
    if (s.rfind("\xEF\xBB\xBF", 0) == 0) s.erase(0, 3);
    return s;
}

// The settings in memory stay as they are and the next save tries again; the
// player is told once, and a headless run ends with a status that says so.
void ReportUnsaved(const std::string& why) {
    DebugLogger::LogWarning(why);
    engine::Application::ReportSaveFailure(why);
    SettingsState& state = State();
    if (state.toldUnsaved) return;
    state.toldUnsaved = true;
    const std::string message = "Your progress could not be saved (" + why + "). The game will try again.";
    const NativeAlertData alert{"Progress not saved", message.c_str()};
    ShowNativeAlert(&alert);
}

// A free name beside the file for the unreadable one.
std::string AsidePath(const std::string& path) {
    std::string aside = path + ".unreadable";
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(aside, ec); ++n) aside = path + ".unreadable." + std::to_string(n);
    return aside;
}

// Only while a mixer is kept; a mixer without the parameter is an authoring
// fault worth a warning, and the switch is still stored.
void ApplySwitch(const char* parameter, bool on) {
    engine::AudioMixer* mixer = State().mixer.get();
    if (!mixer) return;
    if (!mixer->SetFloat(parameter, on ? SavedSettings::kOnVolume : SavedSettings::kOffVolume))
        DebugLogger::LogWarning(std::string("the audio mixer exposes no parameter ") + parameter, mixer);
}

}  // namespace

void SavedSettings::Init(engine::AudioMixer* mixer) {
    SettingsState& state = State();
    state.mixer = engine::Ref(mixer);
    if (!state.instance) Load();
}

engine::AudioMixer* SavedSettings::mixer() { return State().mixer.get(); }

SavedSettings& SavedSettings::Instance() {
    SettingsState& state = State();
    if (!state.instance) Load();
    return *state.instance;
}

void SavedSettings::SetInstance(const SavedSettings& settings) { State().instance = settings; }

void SavedSettings::Load() {
    SettingsState& state = State();
    // Stored at once, so the getters never see nothing, even when reading fails.
    state.instance = SavedSettings{};
    std::string path = FilePath();
    engine::RemoveStaleTemporary(path);
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        DebugLogger::Log("reading settings from " + path);
        try {
            // Read into a copy, so a file that fails half way leaves the defaults.
            SavedSettings read;
            engine::JsonUtility::FromJsonOverwrite(ReadText(path), read);
            *state.instance = read;
        } catch (const std::exception& e) {
            state.unreadable = true;
            DebugLogger::LogWarning("cannot read settings file " + path + " (" + e.what() +
                                    "); using the defaults, and keeping the file aside at the next save");
        }
    } else {
        Save();
    }
    // Both switches reach the mixer, so a sound the player switched off stays
    // off after a restart.
    ApplySwitch(kAudioParameter, state.instance->audioOn);
    ApplySwitch(kSecondaryAudioParameter, state.instance->secondaryAudioOn);
}

std::string SavedSettings::FilePath() {
    return (std::filesystem::path(engine::Application::persistentDataPath()) / kFileName).string();
}

int SavedSettings::GetHighestLevel() { return Instance().highestLevel; }
int SavedSettings::GetCurrentLevel() { return Instance().currentLevel; }
bool SavedSettings::GetAudioOn() { return Instance().audioOn; }
bool SavedSettings::GetSecondaryAudioOn() { return Instance().secondaryAudioOn; }
bool SavedSettings::GetHapticsOn() { return Instance().hapticsOn; }

void SavedSettings::SetCurrentLevel(int value) {
    Instance().currentLevel = value;
    Save();
}

void SavedSettings::SetHapticsOn(bool value) {
    Instance().hapticsOn = value;
    Save();
}

void SavedSettings::SetAudioOn(bool value) {
    Instance().audioOn = value;
    ApplySwitch(kAudioParameter, value);
    Save();
}

void SavedSettings::SetSecondaryAudioOn(bool value) {
    Instance().secondaryAudioOn = value;
    ApplySwitch(kSecondaryAudioParameter, value);
    Save();
}

void SavedSettings::UpdateHighestLevel() {
    int level = LoadingScreen::ActiveLevelNumber();
    SavedSettings& settings = Instance();
    if (settings.highestLevel >= level) return;
    settings.highestLevel = level;
    Save();
}

void SavedSettings::Save() {
    SavedSettings& settings = Instance();
    SettingsState& state = State();
    std::string path = FilePath();
    if (state.unreadable) {
        std::string aside = AsidePath(path);
        std::error_code ec, gone;
        std::filesystem::rename(path, aside, ec);
        if (ec && std::filesystem::exists(path, gone)) {
            ReportUnsaved("cannot move the unreadable settings file " + path + " aside (" + ec.message() +
                          "); the settings are not saved");
            return;
        }
        state.unreadable = false;
        if (!ec) DebugLogger::LogWarning("moved the unreadable settings file " + path + " to " + aside);
    }
    std::string error;
    if (!engine::WriteFileAtomically(path, engine::JsonUtility::ToJson(settings, true), error)) {
        ReportUnsaved("cannot write settings file " + path + ": " + error);
        return;
    }
    engine::Application::ReportSaved();
}

std::string SavedSettings::ToString() const { return "SavedSettings " + engine::JsonUtility::ToJson(*this); }

}  // namespace game

ENGINE_REGISTER_RECORD(game::SavedSettings, SavedSettings) {
    type.Field("highestLevel", &game::SavedSettings::highestLevel)
        .Field("currentLevel", &game::SavedSettings::currentLevel)
        .Field("audioOn", &game::SavedSettings::audioOn)
        .Field("secondaryAudioOn", &game::SavedSettings::secondaryAudioOn)
        .Field("hapticsOn", &game::SavedSettings::hapticsOn);
}
