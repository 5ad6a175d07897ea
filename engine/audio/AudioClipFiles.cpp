// Loaders of the sound files: WAV and Ogg Vorbis, decoded whole when loaded.
#include <optional>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/internal/AudioSystem.h"
#include "engine/audio/internal/OggVorbis.h"
#include "engine/audio/internal/WavFile.h"
#include "engine/core/Debug.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Json.h"

namespace engine {

namespace {

enum class Codec { Wav, OggVorbis };

// Returns null when the file cannot be read or decoded, with `error` passed to both steps for the
// reason. The clip is named after the file without its extension, so steps.wav becomes "steps".
Object* LoadClip(const std::filesystem::path& file, std::string& error, Codec codec) {
    const std::optional<std::string> text = ReadTextFile(file.string(), &error);
    if (!text) return nullptr;
    // A view onto `text`, not a copy, so `text` has to stay alive until decoding is done.
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text->data()), text->size());
    audio::ClipData data;
    std::string warning;
    const bool ok =
        codec == Codec::Wav ? audio::ReadWav(bytes, data, error, warning) : audio::DecodeOggVorbis(bytes, data, error);
    if (!ok) return nullptr;
    // A warning does not stop the load. Only the WAV reader is given `warning`, so it stays empty
    // for Ogg files.
    if (!warning.empty()) Debug::LogWarning(Assets::NameOf(file) + ": " + warning);
    return audio::ClipAccess::Make(file.stem().string(), std::move(data));
}

// Initialising this constant runs the lambda, which registers both extensions without an explicit
// call.
[[maybe_unused]] const bool registered = [] {
    Assets::RegisterLoader(".wav", [](const std::filesystem::path& file, std::string& error) {
        return LoadClip(file, error, Codec::Wav);
    });
    Assets::RegisterLoader(".ogg", [](const std::filesystem::path& file, std::string& error) {
        return LoadClip(file, error, Codec::OggVorbis);
    });
    return true;
}();

}  // namespace

}  // namespace engine
