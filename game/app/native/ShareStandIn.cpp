/*
 * Turns the C calls of the share plug-in into overlay windows and per-world records.
 * ShowNativeShareSheet builds a ShareRecord, lets AddImageItem sort the image string into web
 * address, file or base64 text, shows the resulting lines and then stores the record;
 * ShowNativeAlert goes straight to Alert. A failed image does not stop the sheet: the problem
 * comes back as text and is raised as an alert afterwards. Both lists live in one ShareRecords
 * module of whichever world is current.
 */
#include "game/app/native/ShareStandIn.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/render/Texture2D.h"
#include "game/app/native/NativeOverlay.h"
#include "game/app/native/NativePlugins.h"

namespace game {

namespace {

namespace fs = std::filesystem;

// What one world has sent to the share plug-in.
struct ShareRecords {
    std::vector<AlertRecord> alerts;
    std::vector<ShareRecord> shares;
};

ShareRecords& state() { return engine::World::current().Module<ShareRecords>(); }

// Appends while holding the list to kRecordLimit: with 256 entries present, the 257th first pushes
// out the one at the front. Erasing moves the elements, so references into the list do not survive
// a call.
template <class T>
void Keep(std::vector<T>& records, T record) {
    if (records.size() >= ShareStandIn::kRecordLimit) records.erase(records.begin());
    records.push_back(std::move(record));
}

std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

void Alert(std::string title, std::string message) {
    // Shown before it is recorded, because the moves in the next line empty both strings.
    NativeOverlay::Show({OverlayKind::Alert, title, {message}, "OK"});
    Keep(state().alerts, AlertRecord{std::move(title), std::move(message)});
}

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Only called on text IsValidBase64 accepted.
std::vector<uint8_t> DecodeBase64(std::string_view text) {
    std::vector<uint8_t> bytes;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        if (c == '=') break;
        // Only the low 12 bits ever matter, so older bits may shift out at the top. For "TQ==", 19
        // and 16 give 1232 with 12 bits held; 1232 >> 4 is 77, one byte, and the 4 bits left over
        // are dropped at the padding.
        bits = (bits << 6) | uint32_t(Base64Value(c));
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes.push_back(uint8_t(bits >> count));
        }
    }
    return bytes;
}

// Larger files are no image the game would share.
constexpr off_t kMaxImageFileBytes = off_t(64) << 20;

// Only Missing lets the caller go on to try the name as base64; the other failures end the search.
// Missing stands for any failure up to and including the open, while Unreadable covers non-regular
// files, files over the limit and reads that end early.
enum class FileRead { Missing, Outside, Unreadable, Read };

// Opens the named file first and then checks where the opened file really
// is, so that a link swapped in between cannot lead outside the data folder.
FileRead ReadInDataFolder(std::string_view name, std::vector<uint8_t>& bytes, fs::path& opened) {
    std::error_code ec;
    fs::path root = fs::weakly_canonical(fs::path(engine::Application::persistentDataPath()), ec);
    if (ec) return FileRead::Missing;
    // A trailing slash leaves an empty last component, which no file below the folder would match
    // in the comparison further down.
    if (root.filename().empty()) root = root.parent_path();
    fs::path given(name);
    if (given.is_relative()) given = root / given;
    // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer; the regular-file test
    // below refuses such a file.
    const int fd = ::open(given.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return FileRead::Missing;
    std::unique_ptr<const int, void (*)(const int*)> closer(&fd, [](const int* f) { ::close(*f); });
    opened = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    if (ec) return FileRead::Outside;
    // Compares whole components, so with a root of /data/game the file /data/game2/a.png is
    // outside although the strings share a prefix. Reaching the end of the opened path as well
    // means it is the folder itself, which is refused.
    auto [r, f] = std::mismatch(root.begin(), root.end(), opened.begin(), opened.end());
    if (r != root.end() || f == opened.end()) return FileRead::Outside;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxImageFileBytes)
        return FileRead::Unreadable;
    bytes.resize(size_t(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero here means the file became shorter after fstat; a partial image is not passed on.
        if (n <= 0) return FileRead::Unreadable;
        done += size_t(n);
    }
    return FileRead::Read;
}

// The image item decoded from `bytes`, or the problem to report.
std::optional<std::string> AddImage(ShareRecord& record, const std::vector<uint8_t>& bytes, std::string source) {
    engine::Texture2D image(1, 1);
    if (bytes.empty() || !image.LoadImage(bytes)) return "Cannot load image";
    record.items.push_back({ShareItemKind::Image, std::move(source), image.width(), image.height()});
    return std::nullopt;
}

// Adds the image the request names; the problem to report when there is none.
std::optional<std::string> AddImageItem(ShareRecord& record) {
    const std::string& image = record.image;
    if (image.rfind("http://", 0) == 0 || image.rfind("https://", 0) == 0) {
        // Kept as the address: the desktop never fetches what a request names.
        record.items.push_back({ShareItemKind::WebImage, image});
        return std::nullopt;
    }
    // A file of the name wins over base64 text, which a short name can be.
    std::vector<uint8_t> bytes;
    fs::path file;
    switch (ReadInDataFolder(image, bytes, file)) {
        case FileRead::Read:
            return AddImage(record, bytes, file.string());
        case FileRead::Unreadable:
            return "Cannot load image";
        case FileRead::Outside:
            engine::Debug::LogWarning("share image \"" + image + "\" is outside the data folder; not read");
            return "Cannot find image";
        case FileRead::Missing:
            break;
    }
    if (ShareStandIn::IsValidBase64(image)) return AddImage(record, DecodeBase64(image), "base64");
    return "Cannot find image";
}

std::string Line(const ShareItem& item) {
    switch (item.kind) {
        case ShareItemKind::Text:
            return "text: " + item.value;
        case ShareItemKind::Url:
            return "link: " + item.value;
        case ShareItemKind::Image:
            return "image: " + item.value + " (" + std::to_string(item.width) + " x " + std::to_string(item.height) +
                   ")";
        case ShareItemKind::WebImage:
            return "web image: " + item.value + " (not fetched)";
    }
    return {};
}

}  // namespace

const std::vector<AlertRecord>& ShareStandIn::Alerts() { return state().alerts; }
const std::vector<ShareRecord>& ShareStandIn::Shares() { return state().shares; }
void ShareStandIn::Clear() { state() = ShareRecords{}; }

bool ShareStandIn::IsValidBase64(std::string_view text) {
    if (text.size() % 4 != 0) return false;
    auto allBase64 = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return Base64Value(c) >= 0; });
    };
    // Must come before the split: size() - 4 would wrap around on empty text and substr would
    // throw.
    if (text.empty()) return true;
    std::string_view body = text.substr(0, text.size() - 4), last = text.substr(text.size() - 4);
    if (!allBase64(body)) return false;
    if (allBase64(last)) return true;
    // "QQ==" passes here with two characters before the padding, and "QUI=" passes in the last
    // line with three. "Q===" fails here, since '=' has no value.
    if (last.substr(2) == "==") return allBase64(last.substr(0, 2));
    return last[3] == '=' && allBase64(last.substr(0, 3));
}

// weakly_canonical accepts a path whose tail does not exist, so a result does not mean there is a
// file. With a root of /data/game, "a/../b.png" gives /data/game/b.png, while ".." and the folder
// itself give none.
std::optional<fs::path> ShareStandIn::InDataFolder(std::string_view path) {
    std::error_code ec;
    fs::path root = fs::weakly_canonical(fs::path(engine::Application::persistentDataPath()), ec);
    if (ec) return std::nullopt;
    if (root.filename().empty()) root = root.parent_path();
    fs::path given(path);
    if (given.is_relative()) given = root / given;
    fs::path full = fs::weakly_canonical(given, ec);
    if (ec) return std::nullopt;
    auto [r, f] = std::mismatch(root.begin(), root.end(), full.begin(), full.end());
    if (r != root.end() || f == full.end()) return std::nullopt;
    return full;
}

}  // namespace game

extern "C" {

void ShowNativeAlert(const NativeAlertData* data) {
    if (!data) return;
    game::Alert(game::Text(data->title), game::Text(data->message));
}

void ShowNativeShareSheet(const NativeShareData* data) {
    if (!data) return;
    game::ShareRecord record{
        game::Text(data->text), game::Text(data->url), game::Text(data->image), game::Text(data->subject), {}};
    if (!record.text.empty()) record.items.push_back({game::ShareItemKind::Text, record.text});
    if (!record.url.empty()) record.items.push_back({game::ShareItemKind::Url, record.url});
    std::optional<std::string> problem;
    // On failure the record has no image item, but its image string still holds what was asked
    // for.
    if (!record.image.empty()) problem = game::AddImageItem(record);
    std::vector<std::string> lines;
    for (const game::ShareItem& item : record.items) lines.push_back(game::Line(item));
    lines.push_back("subject: " + record.subject);
    game::NativeOverlay::Show({game::OverlayKind::ShareSheet, "Share", std::move(lines), "Close"});
    game::Keep(game::state().shares, std::move(record));
    // The device shows the alert in a window of its own, over the sheet.
    if (problem) game::Alert("Error", *problem);
}
}
