#pragma once

// A plain TCP connection to a loopback port, for tests that must send exactly the bytes they
// choose (slow, malformed or oversized requests). Every wait is bounded.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>

namespace TestSupport {

class RawConnection {
public:
    // `from` picks the loopback source address (any of 127.0.0.0/8), so a test can act as
    // several clients.
    explicit RawConnection(int port, const char* from = "127.0.0.1") {
        socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in source{};
        source.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &source.sin_addr);
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &target.sin_addr);
        timeval limit{5, 0};
        ::setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        connected_ = ::bind(socket_, reinterpret_cast<sockaddr*>(&source), sizeof source) == 0 &&
                     ::connect(socket_, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0;
    }
    ~RawConnection() { ::close(socket_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return connected_; }

    // False once the other side no longer takes bytes.
    bool Send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t put = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (put <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(put));
        }
        return true;
    }

    // One answer: the header block and as much body as its Content-Length names, or what came
    // before the end of the stream or `limit`.
    std::string ReadAnswer(std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        const auto until = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const std::size_t end = pending_.find("\r\n\r\n");
            if (end != std::string::npos) {
                const std::size_t total = end + 4 + ContentLength(pending_.substr(0, end));
                if (pending_.size() >= total) {
                    std::string answer = pending_.substr(0, total);
                    pending_.erase(0, total);
                    return answer;
                }
            }
            if (!Receive(until)) {
                std::string rest;
                rest.swap(pending_);
                return rest;
            }
        }
    }

    // True when the server ends the connection within `limit` (any bytes before are dropped).
    bool ClosedWithin(std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (Receive(until))
            pending_.clear();
        return !timedOut_;
    }

    // A POST to the back end's `operation`, carrying the application credentials.
    static std::string BackendPost(std::string_view operation, std::string_view body, std::string_view apiKey,
                                   std::string_view apiSecret) {
        return "POST /v1/" + std::string(operation) + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Api-Key: " +
               std::string(apiKey) + "\r\nX-Api-Secret: " + std::string(apiSecret) +
               "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\n\r\n" + std::string(body);
    }

    // The body of an answer ("" without a header block).
    static std::string Body(const std::string& answer) {
        const std::size_t at = answer.find("\r\n\r\n");
        return at == std::string::npos ? std::string() : answer.substr(at + 4);
    }

    // True when the answer says the server ends the connection after it.
    static bool Closing(const std::string& answer) {
        return answer.find("\r\nConnection: close\r\n") != std::string::npos;
    }

    // The status code of an answer, 0 when there is none.
    static int Status(const std::string& answer) {
        if (answer.rfind("HTTP/1.", 0) != 0 || answer.size() < 12) return 0;
        return std::atoi(answer.c_str() + 9);
    }

private:
    static std::size_t ContentLength(const std::string& head) {
        const std::size_t at = head.find("Content-Length: ");
        return at == std::string::npos ? 0 : std::strtoul(head.c_str() + at + 16, nullptr, 10);
    }

    bool Receive(std::chrono::steady_clock::time_point until) {
        timedOut_ = false;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                timedOut_ = true;
                return false;
            }
            pollfd entry{socket_, POLLIN, 0};
            if (::poll(&entry, 1, static_cast<int>(left.count())) <= 0) continue;
            char chunk[16 * 1024];
            const ssize_t got = ::recv(socket_, chunk, sizeof chunk, 0);
            if (got <= 0) return false;
            pending_.append(chunk, static_cast<std::size_t>(got));
            return true;
        }
    }

    int socket_ = -1;
    bool connected_ = false;
    bool timedOut_ = false;
    std::string pending_;
};

} // namespace TestSupport
