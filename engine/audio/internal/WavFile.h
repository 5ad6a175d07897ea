// WAV files, private to the audio module: reading the RIFF WAVE forms that
// tools write (PCM of 8, 16, 24 and 32 bits, IEEE float of 32 and 64 bits,
// plain or extensible headers), and writing the mix as 32-bit float stereo.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

#include "engine/audio/internal/SoftwareMixer.h"

namespace engine::audio {

// Decodes a whole file. False with `error` set when it cannot be read;
// `warning` is set when it was read in part (a data chunk cut short).
bool ReadWav(std::span<const uint8_t> bytes, ClipData& out, std::string& error, std::string& warning);

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool Open(const std::filesystem::path& file, std::string& error);
    // Appends interleaved stereo frames and brings the header up to date.
    void Append(const float* frames, int64_t count);

private:
    void WriteHeader();

    std::FILE* file_ = nullptr;
    uint32_t frames_ = 0;
};

}  // namespace engine::audio
