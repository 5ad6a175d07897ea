// The web client's results, reported on the main thread: a success, an
// answer with an error status, no server, and addresses that are not web
// addresses.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/WebClient.h"
#include "support/LoopbackHttpServer.h"

namespace {

using namespace engine;

std::vector<WebUploadResult> Upload(const std::string& address) {
    World world;
    WebClient client;
    std::vector<WebUploadResult> results;
    client.set_uploadValuesCompleted([&](const WebUploadResult& r) { results.push_back(r); });
    client.UploadValuesAsync(address, "POST", {{"a", "1"}}, "token-1");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (client.pending() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        world.Step(1.0f / 60.0f);
    }
    return results;
}

TEST(WebClientTest, ReportsEachUploadsResultWithItsToken) {
    testing_support::LoopbackHttpServer ok(201), failing(503);
    struct Case {
        std::string address;
        bool ok;
        int status;
    };
    // A port nobody listens on: the one a closed server had.
    std::string closed;
    {
        testing_support::LoopbackHttpServer gone;
        closed = gone.Address();
    }
    for (const Case& c : {Case{ok.Address(), true, 201}, Case{failing.Address(), false, 503}, Case{closed, false, 0},
                          Case{"file:///etc/passwd", false, 0}, Case{"gopher://127.0.0.1/", false, 0}}) {
        const std::vector<WebUploadResult> results = Upload(c.address);
        ASSERT_EQ(results.size(), 1u) << c.address;
        EXPECT_EQ(results[0].ok, c.ok) << c.address;
        EXPECT_EQ(results[0].status, c.status) << c.address;
        EXPECT_EQ(results[0].userToken, "token-1");
        EXPECT_EQ(results[0].error.empty(), c.ok) << c.address << ": " << results[0].error;
    }
    EXPECT_EQ(ok.Requests().size(), 1u);
    EXPECT_EQ(ok.Requests()[0].body, "a=1");
}

}  // namespace
