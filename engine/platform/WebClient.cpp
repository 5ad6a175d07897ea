/*
 * Each upload is a blocking curl request on its own std::async thread, and its future waits in the
 * shared State. The first upload hooks the world's input phase; from then on Deliver polls the
 * futures and hands finished results to the handler. The request works on copies, so a header
 * added later affects later uploads alone.
 */
#include "engine/platform/WebClient.h"

#include <curl/curl.h>

#include <chrono>
#include <future>
#include <mutex>

#include "engine/core/World.h"

namespace engine {

struct WebClient::State {
    std::vector<std::string> headers;
    CompletedHandler handler;
    // Destroying a future from std::async waits for its task, so dropping the State blocks until
    // the running requests end or time out.
    std::vector<std::future<WebUploadResult>> uploads;
    bool hooked = false;
};

namespace {

// Runs from the constructor, before an upload can start a thread, so that workers do not race to
// set curl up.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Curl delivers the reply in pieces without a closing zero. Returning a count other than the one
// given makes curl abort the transfer.
size_t AppendBody(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// Keeps the fields' order and any duplicates: {"a", "1 2"}, {"b", ""} becomes "a=1%202&b=".
std::string FormEncode(CURL* curl, const WebClient::Fields& fields) {
    std::string body;
    for (const auto& [key, value] : fields) {
        char* k = curl_easy_escape(curl, key.c_str(), int(key.size()));
        char* v = curl_easy_escape(curl, value.c_str(), int(value.size()));
        if (!body.empty()) body += '&';
        body += std::string(k ? k : "") + "=" + (v ? v : "");
        curl_free(k);
        curl_free(v);
    }
    return body;
}

// Runs on the worker: everything it uses is its own copy.
WebUploadResult Post(const std::string& address, const std::string& method, const WebClient::Fields& fields,
                     const std::vector<std::string>& headers, std::string userToken) {
    WebUploadResult result;
    result.userToken = std::move(userToken);
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "the web client could not start a request";
        return result;
    }
    curl_slist* headerList = nullptr;
    for (const std::string& header : headers) headerList = curl_slist_append(headerList, header.c_str());
    const std::string body = FormEncode(curl, fields);
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    // Only web addresses: a configured address never reaches files or other
    // protocols, and a reply never redirects there.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // This also makes the request a POST. Curl measures the body up to its first zero byte, which
    // is right because escaping leaves none inside.
    curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, body.c_str());
    // Replaces just the method's name; the fields still travel as the body.
    if (method != "POST") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    // Curl keeps the pointer without copying the list, so it is freed after the transfer.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, WebClient::kTimeoutSeconds);
    // Signals belong to the whole process, so a worker thread must not let curl use them for
    // timeouts.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    result.status = int(status);
    // A transfer error comes first, since a status may have arrived before the transfer broke.
    // Redirects are not followed, so a 302 counts as a failure.
    if (code != CURLE_OK)
        result.error = curl_easy_strerror(code);
    else if (status < 200 || status >= 300)
        result.error = "the server answered " + std::to_string(status);
    result.ok = result.error.empty();
    curl_slist_free_all(headerList);
    curl_easy_cleanup(curl);
    return result;
}

}  // namespace

WebClient::WebClient() : state_(std::make_shared<State>()) { InitCurlOnce(); }

WebClient::~WebClient() = default;

void WebClient::AddHeader(std::string name, std::string value) {
    state_->headers.push_back(std::move(name) + ": " + std::move(value));
}

void WebClient::set_uploadValuesCompleted(CompletedHandler handler) { state_->handler = std::move(handler); }

int WebClient::pending() const { return int(state_->uploads.size()); }

void WebClient::UploadValuesAsync(const std::string& address, const std::string& method, const Fields& fields,
                                  std::string userToken) {
    // The async policy matters: a deferred task would never report ready, and Deliver would never
    // collect it.
    state_->uploads.push_back(
        std::async(std::launch::async, Post, address, method, fields, state_->headers, std::move(userToken)));
    if (!state_->hooked) {
        state_->hooked = true;
        // A strong pointer in the hook would keep the State alive after its client is gone.
        std::weak_ptr<State> weak = state_;
        World::current().AddPhaseHook(FramePhase::Input, 0, [weak] { Deliver(weak); });
    }
}

void WebClient::Deliver(const std::weak_ptr<State>& weak) {
    std::shared_ptr<State> state = weak.lock();
    if (!state) return;
    // Results are collected before the handler runs, because a handler that starts another upload
    // changes the vector being walked here.
    std::vector<WebUploadResult> done;
    auto& uploads = state->uploads;
    for (auto it = uploads.begin(); it != uploads.end();) {
        if (it->wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            done.push_back(it->get());
            it = uploads.erase(it);
        } else {
            ++it;
        }
    }
    for (const WebUploadResult& result : done)
        if (state->handler) state->handler(result);
}

}  // namespace engine
