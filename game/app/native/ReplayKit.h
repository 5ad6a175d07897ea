// The device's screen recorder, as the desktop stands it in: while a
// recording runs, every finished frame is written as a PNG into a folder of
// the persistent data folder, and the preview opens those frames again and
// records what it found. State is per world.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace game {

struct RecordingPreview {
    std::filesystem::path folder;
    int frames = 0;
    int width = 0;
    int height = 0;
};

class ReplayKit {
public:
    // The folder of the data folder the frames go to.
    static constexpr const char* kFolderName = "recording";

    static bool APIAvailable();
    static bool isRecording();
    // True once a stopped recording with at least one frame is ready.
    static bool recordingAvailable();

    // Both throw std::runtime_error when the call cannot be made (a recording
    // already running, none running), as the device's binding does.
    static void StartRecording(bool enableMicrophone = false, bool enableCamera = false);
    static void StopRecording();
    // Opens every frame of the available recording; throws when there is none
    // or a frame cannot be read.
    static void Preview();
    // Deletes the frames; false when there was no recording to discard.
    static bool Discard();

    // What the stand-in does, for tests and the desktop.
    static void set_APIAvailable(bool value);
    // How long after StopRecording the recording becomes available (scaled time).
    static void set_readyDelay(float seconds);
    static int framesWritten();
    static std::filesystem::path folder();
    static const std::vector<RecordingPreview>& Previews();
};

}  // namespace game
