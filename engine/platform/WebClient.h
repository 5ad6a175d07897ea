// Posts web-form fields to an address on a worker thread and reports each
// upload's completion, with its result, on the main thread: the world that
// made the client delivers it in a later frame's input phase. The worker
// touches nothing but its own request.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct WebUploadResult {
    // A reply with a success status (2xx) arrived.
    bool ok = false;
    // The reply's status, or 0 when none came.
    int status = 0;
    // Why it failed, for a log line; never the request's headers.
    std::string error;
    std::string body;
    std::string userToken;
};

class WebClient {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;
    using CompletedHandler = std::function<void(const WebUploadResult&)>;

    WebClient();
    // Waits for uploads still running; their completions are not reported.
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Sent with every request.
    void AddHeader(std::string name, std::string value);
    // Called on the main thread for every upload, whatever its result.
    void set_uploadValuesCompleted(CompletedHandler handler);

    // Form-encodes the fields and sends them with the method ("POST" for a
    // form post); returns at once.
    void UploadValuesAsync(const std::string& address, const std::string& method, const Fields& fields,
                           std::string userToken);
    // Uploads not yet reported.
    int pending() const;

    // Gives at most this long to each upload.
    static constexpr long kTimeoutSeconds = 30;

private:
    struct State;
    // Reports the uploads that have finished, on the main thread.
    static void Deliver(const std::weak_ptr<State>& weak);
    std::shared_ptr<State> state_;
};

}  // namespace engine
