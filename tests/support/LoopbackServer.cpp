/*
 * Builds a small HTTP server whose handlers are all registered in the constructor, before the port
 * is bound and before a separate thread enters the listening loop. Requests run on the library's
 * threads while a test asks for counts from its own, so the call counts, the kept query strings
 * and the release flag are touched only under one mutex. Construction returns once the loop runs
 * or a bounded wait ends. Destruction goes the other way: free the waiting handlers, stop the
 * loop, then join its thread.
 */
#include "support/LoopbackServer.h"

#include <httplib.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace TestSupport {

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {
    // A client that keeps its connection open must not hold the stop (and the test) for the
    // library's default five seconds.
    server_->set_keep_alive_timeout(1);
    server_->set_read_timeout(1, 0);
    server_->Get("/text", [this](const httplib::Request&, httplib::Response& res) {
        Count("/text");
        res.set_content("hello", "text/plain");
    });
    server_->Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
        Count("/echo");
        res.set_header("x-got-type", req.get_header_value("Content-Type"));
        res.set_content(req.body, "application/octet-stream");
    });
    server_->Get("/sized", [this](const httplib::Request&, httplib::Response& res) {
        Count("/sized");
        res.set_content(std::string(12345, 'x'), "application/octet-stream");
    });
    server_->Get("/missing", [this](const httplib::Request&, httplib::Response& res) {
        Count("/missing");
        res.status = 404;
        res.set_content("not here", "text/plain");
    });
    server_->Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
        Count("/hang");
        // Taken only after Count has returned, because Count locks the same non-recursive mutex.
        // The wait gives it up while sleeping, so other routes can still count.
        std::unique_lock<std::mutex> lock(mutex_);
        // The flag is never set back, so once released, later calls answer at once.
        released_.wait_for(lock, std::chrono::seconds(30), [this] { return release_; });
        res.set_content("late", "text/plain");
    });
    server_->Get("/collect", [this](const httplib::Request& req, httplib::Response& res) {
        Count("/collect");
        const std::size_t mark = req.target.find('?');
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The text after the first '?' is kept undecoded: "/collect?v=1&t=x" stores "v=1&t=x".
            // A call without a query stores an empty string, so there is still one entry per call.
            collected_.push_back(mark == std::string::npos ? std::string() : req.target.substr(mark + 1));
        }
        res.set_content("", "image/gif");
    });
    server_->Get("/packed", [this](const httplib::Request& req, httplib::Response& res) {
        Count("/packed");
        if (req.get_header_value("Accept-Encoding").find("gzip") == std::string::npos) {
            res.set_content(PackedText(), "text/plain");
            return;
        }
        // A packed answer is counted under both names, a plain one under "/packed" alone, so a
        // test can tell which form was sent.
        Count("/packed:gzip");
        res.set_header("Content-Encoding", "gzip");
        res.set_content(Gzip(PackedText()), "text/plain");
    });
    server_->Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
        Count("/slow");
        // The library calls the provider again until kSlowBytes are out: 3 MiB in 64 KiB pieces is
        // 48 calls, each sleeping 5 ms, about 240 ms in all. A failed write returns false and ends
        // the transfer early.
        res.set_content_provider(kSlowBytes, "application/octet-stream",
                                 [](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                     constexpr std::size_t kPiece = 64u << 10;
                                     const std::string piece(std::min(length, kPiece), 's');
                                     std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                     (void)offset;
                                     return sink.write(piece.data(), piece.size());
                                 });
    });
    server_->Get("/bomb", [this](const httplib::Request&, httplib::Response& res) {
        Count("/bomb");
        res.set_header("Content-Encoding", "gzip");
        // 65 MiB of zeros, one more than 64, shrink to a small body on the wire.
        res.set_content(Gzip(std::string((64u << 20) + (1u << 20), '\0')), "application/octet-stream");
    });
    // Binding here rather than on the thread makes the port known before the constructor returns,
    // and a failure throws while there is no thread to join yet.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the loopback test server could not bind");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop before the listening loop has started would be missed and the join would hang.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
    // Must come before the stop: a handler still waiting in /hang would otherwise hold up the join
    // for as much as its 30 seconds.
    ReleaseHanging();
    server_->stop();
    thread_.join();
}

std::string LoopbackServer::PackedText() {
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "line " + std::to_string(i) + " of a packed answer\n";
    return text;
}

std::string LoopbackServer::Gzip(const std::string& bytes) {
    z_stream stream{};
    // 15 is the largest window, and adding 16 makes zlib write a gzip header and trailer instead
    // of its own.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("gzip could not start");
    // The bound depends on the settings made above, and is large enough for one deflate call with
    // Z_FINISH to take the whole input.
    std::string out(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    // Checked after deflateEnd, so the stream's memory is freed before the throw.
    if (result != Z_STREAM_END) throw std::runtime_error("gzip did not finish");
    return out;
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LoopbackServer::Calls(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A path never called is inserted with 0, which is why this method is not const.
    return calls_[path];
}

void LoopbackServer::ReleaseHanging() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so that a handler between testing the flag and going to sleep cannot
        // miss the wake-up.
        release_ = true;
    }
    released_.notify_all();
}

std::vector<std::string> LoopbackServer::Collected() {
    std::lock_guard<std::mutex> lock(mutex_);
    return collected_;
}

void LoopbackServer::Count(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++calls_[path];
}

} // namespace TestSupport
