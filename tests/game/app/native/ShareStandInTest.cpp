/*
 * Sends share and alert requests through the native plugin calls, then reads back what was
 * recorded in ShareStandIn and which overlays NativeOverlay has open. An image string passes
 * through three steps in order: web address, file inside the data folder, base64 text. A string
 * that fails still leaves a recorded share and an open sheet, with an alert on top in place of the
 * image item. Records and overlays are static state shared by the tests, so they are cleared
 * before a test or table case counts them. Two helper checks, for base64 shape and for paths
 * inside the data folder, are also tested on their own.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "game/app/native/NativeOverlay.h"
#include "game/app/native/NativePlugins.h"
#include "game/app/native/ShareStandIn.h"
#include "support/TempDataFolder.h"
#include "support/TestWorld.h"

using namespace engine;
using game::ShareItemKind;
using game::ShareStandIn;

namespace {

// Packs three bytes into a 24-bit number and writes it as four 6-bit digits. Absent bytes at the
// end count as zero and their digits become '='. For "hi", n is 0x686900, the digits are 26, 6 and
// 36, and the result is "aGk=". Empty input gives an empty string.
std::string Base64(const std::vector<uint8_t>& bytes) {
    static const char* const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
    }
    return out;
}

// A small PNG of the given size.
std::vector<uint8_t> Png(int width, int height) {
    // No pixels are set, because the tests look at whether the data decodes and at its width and
    // height, not at the picture.
    Texture2D t(width, height);
    return t.EncodeToPNG();
}

// Copies by range, so zero bytes inside the PNG survive. Building the string from a char pointer
// would stop at the first of them.
std::string AsText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

class ShareStandInTest : public testing_support::WorldTest {
protected:
    // Runs before each test body, so a test can count shares, alerts and overlays from zero.
    ShareStandInTest() {
        ShareStandIn::Clear();
        game::NativeOverlay::Clear();
    }

    static void ShareImage(const std::string& image) {
        // The fields are text, link, image and subject, in that order. The struct holds a bare
        // pointer into `image`, which stays alive because the caller's string outlasts the call.
        NativeShareData data{nullptr, nullptr, image.c_str(), nullptr};
        ShowNativeShareSheet(&data);
    }

    testing_support::TempDataFolder data;
};

TEST_F(ShareStandInTest, Base64IsWholeGroupsWithOptionalPadding) {
    // Valid text has a length divisible by four, with at most two '=' and those at the very end.
    // "aGVsbG8" has 7 characters and fails, "ab=c" has a digit after the padding, and "ab==abcd"
    // pads in the middle. Empty text is zero groups and passes.
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"", true},          {"aGVsbG8=", true},  {"aGk=", true},         {"aA==", true},
        {"abcd", true},      {"ab+/", true},      {"abc", false},         {"a===", false},
        {"ab=c", false},     {"abc.", false},     {"aGVsbG8", false},     {"=abc", false},
        {"ab==abcd", false}, {"shot.png", false}, {"/tmp/abcdefg", true},  // a path of base64 characters in whole
                                                                           // groups reads as base64
    };
    for (const Case& c : cases) EXPECT_EQ(ShareStandIn::IsValidBase64(c.text), c.valid) << '"' << c.text << '"';
}

TEST_F(ShareStandInTest, OnlyFilesInsideTheDataFolderAreReachable) {
    // The content does not matter here: the check judges where a path leads, not what the file
    // holds.
    data.Write("shot.png", "x");
    std::filesystem::create_directories(data.Path("shots"));
    // A sibling whose full path starts with the data folder's path. A plain string prefix test
    // would take it for the inside, so the comparison has to go by whole path parts.
    const std::filesystem::path outside = data.root().parent_path() / (data.root().filename().string() + "-outside");
    std::filesystem::create_directories(outside);
    // "escape/shot.png" looks like a path in the data folder until the link is resolved, so this
    // case fails if the check works on the text alone.
    std::filesystem::create_symlink(outside, data.Path("escape"));
    struct Case {
        const char* name;
        std::string path;
        bool inside;
    } cases[] = {
        {"a plain name", "shot.png", true},
        {"the absolute path", data.Path("shot.png").string(), true},
        {"a sub folder", "shots/new.png", true},
        {"a name not yet written", "later.png", true},
        {"up and out", "../shot.png", false},
        {"up and back in", "shots/../shot.png", true},
        {"a sibling folder with the same prefix", (outside / "shot.png").string(), false},
        {"a link out of the folder", "escape/shot.png", false},
        {"the folder itself", data.root().string(), false},
        {"the system", "/etc/passwd", false},
    };
    // The answer is about place and not about existence: "later.png" and "shots/new.png" were not
    // written and still count as inside. The data folder itself does not, since a path has to name
    // something within it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<std::filesystem::path> file = ShareStandIn::InDataFolder(c.path);
        EXPECT_EQ(file.has_value(), c.inside);
    }
    // This folder lies beside the data folder rather than in it, so the test removes it itself.
    std::filesystem::remove_all(outside);
}

TEST_F(ShareStandInTest, TheImageIsTriedAsAWebAddressThenAFileThenBase64) {
    // These files separate the steps of the lookup. "abcd" is both a file name and one whole
    // base64 group, "httpx.png" begins like a web address but has no scheme, and "notes.txt" can
    // be found but not decoded.
    data.Write("photo.png", AsText(Png(3, 2)));
    data.Write("notes.txt", "not an image");
    data.Write("abcd", AsText(Png(1, 1)));
    data.Write("httpx.png", AsText(Png(2, 2)));
    // Opening a pipe for reading blocks until a writer appears, so code that opened it would hang
    // the test instead of failing it. The assertion matters because a missing pipe would give the
    // other alert.
    ASSERT_EQ(::mkfifo(data.Path("pipe").c_str(), 0600), 0);
    // Reading this device never reaches an end. The link leads out of the data folder, so the
    // expected message is the one for an image not found, not for one that fails to load.
    std::filesystem::create_symlink("/dev/zero", data.Path("zero.png"));
    std::filesystem::create_directories(data.Path("folder"));
    // A valid PNG beside the data folder, its path beginning with the folder's own. Since its
    // content would decode, its place is the one reason left to turn it down.
    const std::filesystem::path outsidePng = data.root().parent_path() / (data.root().filename().string() + ".png");
    std::filesystem::copy_file(data.Path("photo.png"), outsidePng);
    // The two messages tell the stages apart. "Cannot find image" means that neither a reachable
    // file nor base64 text was recognised, as with "abc", whose three letters are no whole group.
    // "Cannot load image" means that something was found but did not decode, as with "aGVsbG8=",
    // which holds plain text.
    struct Case {
        const char* name;
        std::string image;
        ShareItemKind kind;  // of the image item, when there is one
        bool item;
        const char* alert;  // the message of the alert, or null
    } cases[] = {
        {"a web address is kept, never fetched", "http://example.com/a.png", ShareItemKind::WebImage, true, nullptr},
        {"https is a web address too", "https://example.com/a.png", ShareItemKind::WebImage, true, nullptr},
        {"a name beginning with http is no web address", "httpfoo", ShareItemKind::Image, false, "Cannot find image"},
        {"a file named like a scheme", "httpx.png", ShareItemKind::Image, true, nullptr},
        {"base64 image data", Base64(Png(5, 4)), ShareItemKind::Image, true, nullptr},
        {"base64 that is no image", "aGVsbG8=", ShareItemKind::Image, false, "Cannot load image"},
        {"a base64-shaped file name is the file", "abcd", ShareItemKind::Image, true, nullptr},
        {"base64-shaped text that names no file is base64", "abce", ShareItemKind::Image, false, "Cannot load image"},
        {"a PNG in the data folder", data.Path("photo.png").string(), ShareItemKind::Image, true, nullptr},
        {"a relative name in the data folder", "photo.png", ShareItemKind::Image, true, nullptr},
        {"a file that is no image", data.Path("notes.txt").string(), ShareItemKind::Image, false, "Cannot load image"},
        {"a folder", data.Path("folder").string(), ShareItemKind::Image, false, "Cannot load image"},
        {"a pipe is never waited on", "pipe", ShareItemKind::Image, false, "Cannot load image"},
        {"a link to a device outside", "zero.png", ShareItemKind::Image, false, "Cannot find image"},
        {"three letters", "abc", ShareItemKind::Image, false, "Cannot find image"},
        {"a missing file", data.Path("missing.png").string(), ShareItemKind::Image, false, "Cannot find image"},
        {"a PNG outside the data folder is not read", outsidePng.string(), ShareItemKind::Image, false,
         "Cannot find image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared again for each row, because the checks below read entry 0 and expect it to
        // belong to this row.
        ShareStandIn::Clear();
        game::NativeOverlay::Clear();
        ShareImage(c.image);
        ASSERT_EQ(ShareStandIn::Shares().size(), 1u) << "the sheet always opens";
        const auto& items = ShareStandIn::Shares()[0].items;
        // An image that fails drops out of the items while the share itself stays recorded. The
        // assertion also guards the access to items[0].
        ASSERT_EQ(items.size(), c.item ? 1u : 0u);
        if (c.item) {
            EXPECT_EQ(items[0].kind, c.kind);
        }
        if (c.alert) {
            ASSERT_EQ(ShareStandIn::Alerts().size(), 1u);
            EXPECT_EQ(ShareStandIn::Alerts()[0].title, "Error");
            EXPECT_EQ(ShareStandIn::Alerts()[0].message, c.alert);
        } else {
            EXPECT_TRUE(ShareStandIn::Alerts().empty());
        }
    }
    // The copy is outside the temporary folder, so it is removed by hand.
    std::filesystem::remove(outsidePng);
}

TEST_F(ShareStandInTest, DecodedImagesKeepTheirSizeAndSource) {
    data.Write("photo.png", AsText(Png(3, 2)));
    ShareImage(Base64(Png(5, 4)));
    ShareImage("photo.png");
    ASSERT_EQ(ShareStandIn::Shares().size(), 2u);
    // at(0) throws if the image gave no item, which fails the test. Plain indexing would read past
    // the end of an empty list.
    const game::ShareItem& fromBase64 = ShareStandIn::Shares()[0].items.at(0);
    // For decoded text the item's value is this fixed word, not the long payload. For a file it is
    // the resolved path.
    EXPECT_EQ(fromBase64.value, "base64");
    EXPECT_EQ(fromBase64.width, 5);
    EXPECT_EQ(fromBase64.height, 4);
    const game::ShareItem& fromFile = ShareStandIn::Shares()[1].items.at(0);
    // The recorded path has its links resolved, and the temporary folder may itself be reached
    // through one, so the expected path gets the same treatment.
    EXPECT_EQ(fromFile.value, std::filesystem::weakly_canonical(data.Path("photo.png")).string());
    EXPECT_EQ(fromFile.width, 3);
    EXPECT_EQ(fromFile.height, 2);
}

TEST_F(ShareStandInTest, AShareRequestIsRecordedAsSentAndShownWithItsItems) {
    // The link contains a query, spaces and shell characters to show that it is kept character for
    // character. The image "abc" is chosen to fail, so one request opens both a sheet and an
    // alert.
    NativeShareData request{"Look at this", "https://example.com/level?id=3&x=$(rm -rf ~)", "abc", "My hills"};
    ShowNativeShareSheet(&request);
    ASSERT_EQ(ShareStandIn::Shares().size(), 1u);
    const game::ShareRecord& r = ShareStandIn::Shares()[0];
    EXPECT_EQ(r.text, "Look at this");
    EXPECT_EQ(r.url, "https://example.com/level?id=3&x=$(rm -rf ~)");
    EXPECT_EQ(r.image, "abc");
    EXPECT_EQ(r.subject, "My hills");
    // Text and link become items, in that order. The failed image adds none, and the subject is
    // kept in the record and the sheet's lines without being an item.
    ASSERT_EQ(r.items.size(), 2u);
    EXPECT_EQ(r.items[0].kind, ShareItemKind::Text);
    EXPECT_EQ(r.items[1].kind, ShareItemKind::Url);
    EXPECT_EQ(r.items[1].value, r.url);

    const auto& open = game::NativeOverlay::Open();
    // Overlays are listed in the order they opened, so the sheet is entry 0 and the alert raised
    // by its image is entry 1.
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0].kind, game::OverlayKind::ShareSheet);
    EXPECT_EQ(open[0].lines, (std::vector<std::string>{"text: Look at this", "link: " + r.url, "subject: My hills"}));
    EXPECT_EQ(open[1].kind, game::OverlayKind::Alert) << "the image alert is on top of the sheet";
    EXPECT_EQ(open[1].lines, std::vector<std::string>{"Cannot find image"});
    EXPECT_EQ(open[1].button, "OK");
    EXPECT_EQ(CountLogs(LogType::Log, "native overlay opens: share sheet"), 1);
}

TEST_F(ShareStandInTest, NullAndEmptyTextsAddNothing) {
    NativeShareData nulls{nullptr, nullptr, nullptr, nullptr};
    NativeShareData empties{"", "", "", ""};
    ShowNativeShareSheet(&nulls);
    ShowNativeShareSheet(&empties);
    // A null request is ignored altogether, while a request full of null fields is still recorded.
    // That is why three calls leave two records.
    ShowNativeShareSheet(nullptr);
    ASSERT_EQ(ShareStandIn::Shares().size(), 2u);
    for (const game::ShareRecord& r : ShareStandIn::Shares()) {
        EXPECT_TRUE(r.items.empty());
        EXPECT_EQ(r.subject, "");
    }
    EXPECT_TRUE(ShareStandIn::Alerts().empty());
    // The last sheet comes from the request with empty strings. Empty text and link get no line,
    // but the subject line is written even when there is nothing after it.
    EXPECT_EQ(game::NativeOverlay::Open().back().lines, std::vector<std::string>{"subject: "});
}

TEST_F(ShareStandInTest, AnAlertIsRecordedAndShownWithOneOkButton) {
    NativeAlertData alert{"Saved", "Your hills are safe"};
    ShowNativeAlert(&alert);
    // Null fields turn into empty strings and the alert still counts. The null pointer passed next
    // adds neither a record nor an overlay.
    NativeAlertData blank{nullptr, nullptr};
    ShowNativeAlert(&blank);
    ShowNativeAlert(nullptr);
    ASSERT_EQ(ShareStandIn::Alerts().size(), 2u);
    EXPECT_EQ(ShareStandIn::Alerts()[0].title, "Saved");
    EXPECT_EQ(ShareStandIn::Alerts()[0].message, "Your hills are safe");
    EXPECT_EQ(ShareStandIn::Alerts()[1].title, "");
    ASSERT_EQ(game::NativeOverlay::Open().size(), 2u);
    EXPECT_EQ(game::NativeOverlay::Open()[0].title, "Saved");
    EXPECT_EQ(game::NativeOverlay::Open()[0].button, "OK");
    EXPECT_EQ(CountLogs(LogType::Log, "native overlay opens: alert \"Saved\" | Your hills are safe"), 1);
}

TEST_F(ShareStandInTest, TheRecordsKeepOnlyTheLatestRequests) {
    // The numbers run from 0 to the limit plus 43. Once the oldest 44 are dropped, the front entry
    // is "44" whatever the limit is.
    const int total = int(ShareStandIn::kRecordLimit) + 44;
    for (int i = 0; i < total; ++i) {
        std::string n = std::to_string(i);
        NativeAlertData alert{n.c_str(), ""};
        ShowNativeAlert(&alert);
        // The image stays null because a failed image would raise an alert of its own and upset
        // the count of alerts. `n` must live until both calls return, since both structs point
        // into it.
        NativeShareData share{n.c_str(), nullptr, nullptr, nullptr};
        ShowNativeShareSheet(&share);
    }
    ASSERT_EQ(ShareStandIn::Alerts().size(), ShareStandIn::kRecordLimit);
    EXPECT_EQ(ShareStandIn::Alerts().front().title, "44") << "the oldest go first";
    EXPECT_EQ(ShareStandIn::Alerts().back().title, std::to_string(total - 1));
    ASSERT_EQ(ShareStandIn::Shares().size(), ShareStandIn::kRecordLimit);
    EXPECT_EQ(ShareStandIn::Shares().front().text, "44");
    EXPECT_EQ(ShareStandIn::Shares().back().text, std::to_string(total - 1));
}

}  // namespace
