/*
 * Replaces a file by writing a temporary, syncing and closing it, and renaming it over the target.
 * Any failure once the temporary is open removes it and returns the system's message in error.
 */
#include "engine/platform/FileUtil.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {
// The same folder means the same file system, which rename needs; the fixed name lets
// RemoveStaleTemporary find it later.
std::string TemporaryOf(const std::string& path) { return path + ".tmp"; }
}  // namespace

void RemoveStaleTemporary(const std::string& path) {
    std::error_code ec;
    const std::string temp = TemporaryOf(path);
    // symlink_status does not follow links, so a link of that name is left alone.
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(temp, ec))) std::filesystem::remove(temp, ec);
}

bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string& error) {
    std::string temp = TemporaryOf(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    size_t written = 0;
    while (written < contents.size()) {
        ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        if (n < 0) {
            // A signal came before any byte was written, so the same range is tried again.
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        // A write may be short: 4096 of 10000 bytes leaves 5904 for the next pass.
        written += size_t(n);
    }
    // The data must be on disk before the rename makes it the file.
    bool synced = ::fsync(fd) == 0;
    // Saved because close may overwrite errno.
    int syncErrno = errno;
    bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        error = std::strerror(synced ? errno : syncErrno);
        ::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
