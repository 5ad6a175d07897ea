// Writing files so that a crash or a full disk never leaves a half-written
// one: the text goes to a temporary file beside the target, which is then
// renamed over it.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// False (with `error` set) when the file could not be written; the old file,
// if any, is then untouched.
bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string& error);

// Removes the temporary file that a write to `path` left behind when the
// process was killed half way; anything else of that name stays.
void RemoveStaleTemporary(const std::string& path);

}  // namespace engine
