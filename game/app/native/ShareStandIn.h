// The desktop stand-in of the share plug-in: alerts and share sheets are
// recorded with what the game sent and shown on the native overlay. What a
// request names is data: a web address is kept, never fetched; a file is read
// only when it lies inside the persistent data folder; nothing is run. The
// records are the current world's.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct AlertRecord {
    std::string title;
    std::string message;
};

enum class ShareItemKind { Text, Url, Image, WebImage };

struct ShareItem {
    ShareItemKind kind = ShareItemKind::Text;
    // The text, the link, the image's file (or "base64"), or the web address.
    std::string value;
    // Of a decoded image.
    int width = 0;
    int height = 0;
};

// A share request as it arrived (null texts read as empty), with the items
// the sheet shows.
struct ShareRecord {
    std::string text;
    std::string url;
    std::string image;
    std::string subject;
    std::vector<ShareItem> items;
};

class ShareStandIn {
public:
    ShareStandIn() = delete;

    // A long session must not grow the records without end; older entries
    // are dropped first.
    static constexpr size_t kRecordLimit = 256;

    // Oldest first, at most kRecordLimit of each.
    static const std::vector<AlertRecord>& Alerts();
    static const std::vector<ShareRecord>& Shares();
    static void Clear();

    // Whole groups of four base64 characters, the last one optionally padded.
    static bool IsValidBase64(std::string_view text);
    // The file a path names once links and ".." are resolved (a relative path
    // is taken from the data folder), when that lies inside the persistent
    // data folder; none otherwise.
    static std::optional<std::filesystem::path> InDataFolder(std::string_view path);
};

}  // namespace game
