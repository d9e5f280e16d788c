#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace QuabbBackend {

// One accepted connection as the HTTP library reads and writes it. Every read waits no later
// than the request's deadline, so a client sending a byte at a time can hold its connection
// only that long; the header block is bounded in bytes and lines.
class RequestStream final : public httplib::Stream {
public:
    using Clock = std::chrono::steady_clock;

    struct Limits {
        std::size_t maxHeaderBytes = 16 * 1024;
        std::size_t maxHeaderLines = 64;
        std::chrono::milliseconds writeTimeout{5000};
    };

    RequestStream(int socket, std::string peer, int peerPort, Limits limits, const std::atomic<bool>& stopping);

    // Starts the next request: its header block is counted afresh and it must be read whole
    // by `deadline`.
    void BeginRequest(Clock::time_point deadline);
    // Waits for the first byte of a following request, at most `idle`; gives up early when
    // `yield` says another connection waits for this worker.
    bool AwaitNext(std::chrono::milliseconds idle, const std::function<bool()>& yield);
    // The header block broke a bound (answered 431 by the stream itself), or the deadline passed.
    bool HeaderTooLarge() const { return headerTooLarge_; }
    bool TimedOut() const { return timedOut_; }

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return socket_; }

private:
    // Fills the buffer once; false at the end of the stream, an error, the deadline or a stop.
    bool Fill(Clock::time_point until);
    void CountHeader(const char* data, std::size_t size);

    int socket_;
    std::string peer_;
    int peerPort_;
    Limits limits_;
    const std::atomic<bool>& stopping_;
    Clock::time_point deadline_{};
    char buffer_[16 * 1024];
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool inHeader_ = true;
    std::size_t headerBytes_ = 0;
    std::size_t headerLines_ = 0;
    std::size_t lineLength_ = 0;
    bool headerTooLarge_ = false;
    bool answered_ = false; // the refusal of a header block is out: nothing more is written
    bool timedOut_ = false;
};

} // namespace QuabbBackend
