// Ogg Vorbis decoding through stb_vorbis, private to the audio module.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/internal/SoftwareMixer.h"

namespace engine::audio {

// Decodes a whole stream. False with `error` set when it cannot.
bool DecodeOggVorbis(std::span<const uint8_t> bytes, ClipData& out, std::string& error);

}  // namespace engine::audio
