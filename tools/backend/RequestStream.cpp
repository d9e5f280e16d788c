/*
 * Carries one connection's bytes between the socket and the HTTP library, with a time limit on
 * waiting and a size limit on request headers. Reads are served from one buffer, which is refilled
 * from the socket only when it is used up, and bytes are counted against the header bounds as they
 * are handed out. BeginRequest has to come before each request is read, since it sets the deadline
 * that every refill obeys; AwaitNext covers the idle time between requests. The flags for an
 * oversized header and a passed deadline stay set for the rest of the connection, so after either
 * one each read fails.
 */
#include "tools/backend/RequestStream.h"

#include <algorithm>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace QuabbBackend {

namespace {

// Waits are cut into slices so a stop of the server is seen promptly.
constexpr auto kSlice = std::chrono::milliseconds(100);

// Returns 1 when poll reports an event, 0 on a stop or when the time is up, and -1 when poll
// fails. An event can also be a hang-up or a socket error, which the recv or send that follows
// then reports.
int WaitFor(int socket, short events, RequestStream::Clock::time_point until, const std::atomic<bool>& stopping) {
    for (;;) {
        if (stopping.load()) return 0;
        const auto now = RequestStream::Clock::now();
        if (now >= until) return 0;
        const auto wait = std::min<RequestStream::Clock::duration>(until - now, kSlice);
        pollfd entry{socket, events, 0};
        // Rounded up, because a remainder of 0.4 ms cut down to 0 would make poll return at once
        // and spin until the deadline.
        const int result =
            ::poll(&entry, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
        if (result > 0) return 1;
        if (result < 0 && errno != EINTR) return -1;
    }
}

} // namespace

RequestStream::RequestStream(int socket, std::string peer, int peerPort, Limits limits,
                             const std::atomic<bool>& stopping)
    : socket_(socket), peer_(std::move(peer)), peerPort_(peerPort), limits_(limits), stopping_(stopping) {}

// The buffer is left alone: bytes of this request may have arrived together with the end of the
// last one.
void RequestStream::BeginRequest(Clock::time_point deadline) {
    deadline_ = deadline;
    inHeader_ = true;
    headerBytes_ = headerLines_ = lineLength_ = 0;
}

bool RequestStream::AwaitNext(std::chrono::milliseconds idle, const std::function<bool()>& yield) {
    if (begin_ < end_) return true;
    const auto until = Clock::now() + idle;
    while (Clock::now() < until) {
        if (yield && yield()) return false;
        // Slices of 20 ms, so that yield is asked again soon even when the client stays silent.
        const int ready = WaitFor(socket_, POLLIN, std::min(until, Clock::now() + std::chrono::milliseconds(20)),
                                  stopping_);
        if (ready != 0) return ready > 0;
        if (stopping_.load()) return false;
    }
    return false;
}

bool RequestStream::Fill(Clock::time_point until) {
    // Drops whatever the buffer holds, so it may be called only once everything in it has been
    // read.
    begin_ = end_ = 0;
    for (;;) {
        const int ready = WaitFor(socket_, POLLIN, until, stopping_);
        if (ready <= 0) {
            // WaitFor gives 0 for a stop as well, so the clock decides whether this counts as a
            // timeout.
            if (ready == 0 && Clock::now() >= deadline_) timedOut_ = true;
            return false;
        }
        const ssize_t got = ::recv(socket_, buffer_, sizeof buffer_, 0);
        if (got > 0) {
            end_ = static_cast<std::size_t>(got);
            return true;
        }
        if (got == 0 || (errno != EINTR && errno != EAGAIN)) return false;
    }
}

// Carriage returns count as bytes but not towards the line length, so "\r\n" is an empty line.
// "GET / HTTP/1.1\r\nHost: a\r\n\r\n" gives 27 bytes and 3 lines, the closing empty one included.
// Body bytes after it in the same piece are not counted.
void RequestStream::CountHeader(const char* data, std::size_t size) {
    for (std::size_t i = 0; i < size && inHeader_; ++i) {
        ++headerBytes_;
        if (data[i] != '\n') {
            if (data[i] != '\r') ++lineLength_;
            continue;
        }
        // An empty line ends the header block.
        if (lineLength_ == 0 && headerLines_ > 0) inHeader_ = false;
        ++headerLines_;
        lineLength_ = 0;
    }
    if (headerBytes_ > limits_.maxHeaderBytes || headerLines_ > limits_.maxHeaderLines) headerTooLarge_ = true;
}

bool RequestStream::is_readable() const {
    if (begin_ < end_) return true;
    pollfd entry{socket_, POLLIN, 0};
    return ::poll(&entry, 1, 0) > 0;
}

bool RequestStream::is_writable() const {
    pollfd entry{socket_, POLLOUT, 0};
    return ::poll(&entry, 1, static_cast<int>(limits_.writeTimeout.count())) > 0;
}

ssize_t RequestStream::read(char* ptr, size_t size) {
    if (headerTooLarge_ || timedOut_) return -1;
    if (begin_ == end_ && !Fill(deadline_)) return -1;
    const std::size_t count = std::min(size, end_ - begin_);
    if (inHeader_) {
        CountHeader(buffer_ + begin_, count);
        if (headerTooLarge_) {
            // Told here with its own status; what the library then writes is dropped.
            static constexpr std::string_view kTooLarge = "HTTP/1.1 431 Request Header Fields Too Large\r\n"
                                                          "Content-Length: 0\r\nConnection: close\r\n\r\n";
            write(kTooLarge.data(), kTooLarge.size());
            return -1;
        }
    }
    std::memcpy(ptr, buffer_ + begin_, count);
    begin_ += count;
    return static_cast<ssize_t>(count);
}

ssize_t RequestStream::write(const char* ptr, size_t size) {
    if (answered_) return static_cast<ssize_t>(size);
    // The first write after the header flag is set still goes out, and later ones report success
    // without sending. This is why read sets the flag before it writes the refusal.
    answered_ = headerTooLarge_;
    std::size_t sent = 0;
    // One time limit for the whole buffer, not for each partial send.
    const auto until = Clock::now() + limits_.writeTimeout;
    while (sent < size) {
        if (WaitFor(socket_, POLLOUT, until, stopping_) <= 0) return -1;
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
        // SIGPIPE that would end the process.
        const ssize_t put = ::send(socket_, ptr + sent, size - sent, MSG_NOSIGNAL);
        if (put < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return -1;
        }
        sent += static_cast<std::size_t>(put);
    }
    return static_cast<ssize_t>(size);
}

void RequestStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    ip = peer_;
    port = peerPort_;
}

void RequestStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    // These values stay if getsockname fails; another address family also ends with an empty
    // address and port -1.
    ip.clear();
    port = -1;
    if (::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
        ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        port = ntohs(v4->sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
        ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        port = ntohs(v6->sin6_port);
    }
    ip = text;
}

} // namespace QuabbBackend
