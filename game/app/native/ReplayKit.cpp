/*
 * Records the screen as numbered PNG files and reads them back for a preview. StartRecording
 * empties the folder and adds an end-of-frame hook that writes one file each time; StopRecording
 * removes the hook and sets the time from which the recording counts as available. Preview and
 * Discard work on the stopped recording, whose files are found again by folder and frame count
 * alone. All of this state belongs to the current world.
 */
#include "game/app/native/ReplayKit.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"

namespace game {

namespace {

namespace fs = std::filesystem;

struct RecorderState {
    bool apiAvailable = true;
    bool recording = false;
    // True from StopRecording until Discard or the next start, so it is never true together with
    // recording.
    bool stopped = false;
    float readyDelay = 0;
    float readyAt = 0;
    int frames = 0;
    bool writeFailed = false;
    // The handle needed to remove the frame hook; -1 while no recording runs.
    int hook = -1;
    fs::path folder;
    std::vector<RecordingPreview> previews;
};

RecorderState& state() { return engine::World::current().Module<RecorderState>(); }

// Index 7 gives "frame_00007.png"; the padding keeps the files in frame order when sorted by name.
fs::path FramePath(const fs::path& folder, int index) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05d.png", index);
    return folder / name;
}

void WriteFrame() {
    RecorderState& s = state();
    std::string error;
    if (engine::ScreenCapture::WriteFrame(FramePath(s.folder, s.frames), error)) {
        // The count moves on only after a successful write, so a failed frame's number is used
        // again and the files run from 0 to frames - 1 without gaps. Preview depends on that.
        ++s.frames;
    } else if (!s.writeFailed) {
        // Once per recording: a headless run without a renderer would say it every frame.
        s.writeFailed = true;
        engine::Debug::LogWarning("screen recording: a frame was not written: " + error);
    }
}

void RemoveFrames(const fs::path& folder) {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing. The path is empty until a
    // world's first recording, when there is nothing to remove.
    if (!folder.empty()) fs::remove_all(folder, ec);
}

}  // namespace

bool ReplayKit::APIAvailable() { return state().apiAvailable; }
bool ReplayKit::isRecording() { return state().recording; }

bool ReplayKit::recordingAvailable() {
    const RecorderState& s = state();
    // Stopped at 10 s with a delay of 2 s, a recording is available from 12 s on; one without a
    // written frame never is.
    return s.stopped && s.frames > 0 && engine::Time::time() >= s.readyAt;
}

void ReplayKit::StartRecording(bool, bool) {
    RecorderState& s = state();
    // Both checks come before anything is changed, so a refused start leaves the previous
    // recording and its files as they were.
    if (!s.apiAvailable) throw std::runtime_error("screen recording is not available");
    if (s.recording) throw std::runtime_error("a recording is already running");
    // A new recording replaces the last one, as the device keeps only one.
    RemoveFrames(s.folder);
    s.folder = fs::path(engine::Application::persistentDataPath()) / kFolderName;
    // In a new world the folder was still empty at the first removal, so this second one clears
    // frames that an earlier run left at the same path.
    RemoveFrames(s.folder);
    s.recording = true;
    s.stopped = false;
    s.frames = 0;
    s.writeFailed = false;
    s.hook = engine::World::current().AddPhaseHook(engine::FramePhase::EndOfFrame, 0, WriteFrame);
}

void ReplayKit::StopRecording() {
    RecorderState& s = state();
    if (!s.recording) throw std::runtime_error("no recording is running");
    engine::World::current().RemovePhaseHook(s.hook);
    s.hook = -1;
    s.recording = false;
    s.stopped = true;
    // The moment is fixed here; changing the delay afterwards affects the next stop, not this
    // recording.
    s.readyAt = engine::Time::time() + s.readyDelay;
}

void ReplayKit::Preview() {
    RecorderState& s = state();
    if (!recordingAvailable()) throw std::runtime_error("there is no recording to preview");
    RecordingPreview preview{s.folder, 0, 0, 0};
    for (int i = 0; i < s.frames; ++i) {
        const fs::path file = FramePath(s.folder, i);
        std::ifstream in(file, std::ios::binary);
        // A file that cannot be opened yields no bytes, so a missing frame ends in the same
        // exception as an undecodable one.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        engine::Texture2D image(1, 1);
        if (bytes.empty() || !image.LoadImage(bytes))
            throw std::runtime_error("the recorded frame \"" + file.string() + "\" cannot be read");
        // Overwritten for each frame, so the size kept is that of the last one.
        preview.width = image.width();
        preview.height = image.height();
        ++preview.frames;
    }
    engine::Debug::Log("screen recording: previewing " + std::to_string(preview.frames) + " frames of " +
                       s.folder.string());
    // Reached only when all frames were read; an exception above leaves the list of previews
    // unchanged.
    s.previews.push_back(std::move(preview));
}

bool ReplayKit::Discard() {
    RecorderState& s = state();
    // Neither the ready time nor the frame count matters here: a recording can be discarded during
    // its delay or with no frames written, but not while it is still running.
    if (s.recording || !s.stopped) return false;
    RemoveFrames(s.folder);
    s.stopped = false;
    s.frames = 0;
    return true;
}

void ReplayKit::set_APIAvailable(bool value) { state().apiAvailable = value; }
void ReplayKit::set_readyDelay(float seconds) { state().readyDelay = seconds; }
int ReplayKit::framesWritten() { return state().frames; }
fs::path ReplayKit::folder() { return state().folder; }
const std::vector<RecordingPreview>& ReplayKit::Previews() { return state().previews; }

}  // namespace game
