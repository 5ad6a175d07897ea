// A web server on the loopback interface for tests of the web client: it
// answers every request with the status it is given and keeps what each
// request carried (its request line, headers and body).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// Accepts connections on one background thread, one at a time, storing each request before sending
// a fixed reply. The constructor is listening before it returns, so a client can connect at once.
// `Requests` copies the stored list under the mutex that the thread also takes to append.
class LoopbackHttpServer {
public:
    struct Request {
        std::string head;
        std::string body;
    };

    explicit LoopbackHttpServer(int status = 200) : status_(status) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port; `getsockname` reads the choice back for
        // `Address`.
        address.sin_port = 0;
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 8);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }

    // The flag ends the loop, and the shutdown wakes a thread blocked in `accept`, so the join can
    // finish.
    ~LoopbackHttpServer() {
        stopping_ = true;
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }

    std::string Address(const std::string& path = "/feedback") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    std::vector<Request> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void Serve() {
        while (!stopping_) {
            const int connection = accept(listener_, nullptr, nullptr);
            if (connection < 0) return;
            Request request = Read(connection);
            {
                std::lock_guard lock(mutex_);
                // Stored before the reply goes out, so a client that has its answer will find its
                // request in `Requests`.
                requests_.push_back(std::move(request));
            }
            const std::string reply =
                "HTTP/1.1 " + std::to_string(status_) + " Status\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            // `MSG_NOSIGNAL` keeps a client that hung up early from raising SIGPIPE and ending the
            // test program.
            send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
            close(connection);
        }
    }

    // Collects chunks until the blank line and the announced body length have arrived, or the peer
    // closes. With the head ending at 100 and a length of 5, it stops at 109 bytes.
    static Request Read(int connection) {
        std::string data;
        char buffer[4096];
        size_t headEnd = std::string::npos;
        size_t wanted = 0;
        for (;;) {
            const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            data.append(buffer, size_t(n));
            if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
                const size_t at = data.find("Content-Length: ");
                // A missing header gives `npos`, which is not below `headEnd`, so no body is
                // awaited. 16 is the length of the searched text.
                wanted = at < headEnd ? std::stoul(data.substr(at + 16)) : 0;
            }
            if (headEnd != std::string::npos && data.size() >= headEnd + 4 + wanted) break;
        }
        if (headEnd == std::string::npos) return {data, {}};
        return {data.substr(0, headEnd), data.substr(headEnd + 4)};
    }

    int status_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
};

}  // namespace testing_support
