/*
 * Answers JSON operations over HTTP POST from a fixed pool of worker threads, with one more thread
 * accepting connections. The accepting thread counts each connection against the total and
 * per-address bounds, then queues it or turns it away; a worker takes the first one whose address
 * has a free share, answers its requests in a row, closes it and gives the counts back. httplib
 * parses and routes, calling the handlers set in the constructor, which find the connection
 * through a thread-local pointer. The queue and both counts share one mutex, and stopping joins
 * the accepting thread before the workers.
 */
#include "tools/backend/BackendServer.h"

#include "Engine/services/backend/SecretHash.h"
#include "tools/backend/RequestStream.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include <fcntl.h>
#include <poll.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace QuabbBackend {

using Engine::JsonValue;
using Engine::Backend::ErrorReply;
using Engine::Backend::ServiceReply;
using Clock = std::chrono::steady_clock;

// The library's request handling, driven over our own streams.
class HttpCore : public httplib::Server {
public:
    // process_request is protected in httplib::Server, so it takes a subclass to reach it.
    // `closed` comes back true when the library has decided that the connection must end.
    bool Serve(httplib::Stream& stream, bool closeAfter, bool& closed) {
        return process_request(stream, closeAfter, closed, [](httplib::Request&) {});
    }
};

namespace {

// What one worker knows of the request it is answering.
struct RequestContext {
    RequestStream* stream = nullptr;
    std::string peer;
    Clock::time_point start;
    bool close = false;
    bool answered = false;
};
// The library's callbacks get only a request and a response, so Serve points this at a context on
// its own stack. Refuse and the logger report back through it once Serve has called the library.
thread_local RequestContext* current = nullptr;

// "/v1/" and a short operation name of lower-case letters and dots.
bool OperationPath(std::string_view path) {
    constexpr std::string_view kPrefix = "/v1/";
    // A name may have 1 to 64 characters: "/v1/" alone fails on size, "/v1/a.b" passes and "/v1/A"
    // fails on its capital. The constructor's route pattern uses the same alphabet.
    if (path.size() <= kPrefix.size() || path.size() > kPrefix.size() + 64 || !path.starts_with(kPrefix)) return false;
    return std::all_of(path.begin() + kPrefix.size(), path.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '.'; });
}

void Answer(httplib::Response& response, const ServiceReply& reply) {
    response.status = reply.status;
    response.set_header("Cache-Control", "no-store");
    response.set_content(reply.body.Dump(), "application/json");
}

// Refuses and ends the connection: the rest of the request is never read.
void Refuse(httplib::Response& response, int status, std::string_view name, std::string_view message) {
    Answer(response, ErrorReply(status, name, message));
    response.set_header("Connection", "close");
    // The header tells the client; this flag tells Serve to leave its loop and have the worker
    // drain the socket before closing it.
    if (current != nullptr) current->close = true;
}

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A Content-Length of digits only; false for anything else.
bool ParseLength(const std::string& text, std::size_t& length) {
    // Eighteen digits stay below 10^18, so the sum cannot overflow a 64-bit size_t. For "120" it
    // goes 1, 12, 120. After a false return `length` may hold a partial value.
    if (text.empty() || text.size() > 18) return false;
    length = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        length = length * 10 + static_cast<std::size_t>(c - '0');
    }
    return true;
}

// A path as the access log shows it: printable and short.
std::string LoggedPath(std::string_view path) {
    // Space lies below 0x21, so it is replaced too and "/a b" is logged as "/a?b". A path can then
    // neither split a log line nor add a field to it.
    std::string text(path.substr(0, 96));
    for (char& c : text)
        if (c < 0x21 || c > 0x7e) c = '?';
    return text;
}

// One access line: client, method, path, status and the milliseconds since `start`.
std::string AccessLine(const std::string& peer, std::string_view method, std::string_view path, int status,
                       Clock::time_point start) {
    const auto spent = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    char millis[32];
    std::snprintf(millis, sizeof millis, "%.1f", spent);
    return peer + " " + (method.empty() ? "-" : LoggedPath(method)) + " " + (path.empty() ? "-" : LoggedPath(path)) +
           " " + std::to_string(status) + " " + millis + " ms";
}

} // namespace

BackendServer::BackendServer(std::shared_ptr<Engine::Backend::BackendService> service, ServerSettings settings)
    : service_(std::move(service)), settings_(std::move(settings)), core_(std::make_unique<HttpCore>()) {
    core_->set_payload_max_length(kMaxBodyBytes);
    // Everything the headers alone can decide, before a byte of the body is read: the route,
    // codings the service does not take, the size and the application credentials.
    auto admit = [this](const httplib::Request& request, httplib::Response& response) {
        // The checks run from route to size and the first failure decides the status: a request
        // with bad credentials and an oversized body gets 401, not 413.
        if (request.method != "POST" || !OperationPath(request.path)) {
            Refuse(response, 404, "NotFound", "no such operation");
            return false;
        }
        const bool chunked = request.has_header("Transfer-Encoding");
        if (chunked && !SameText(request.get_header_value("Transfer-Encoding"), "chunked")) {
            Refuse(response, 501, "NotImplemented", "only chunked transfer is understood");
            return false;
        }
        if (request.has_header("Content-Encoding") &&
            !SameText(request.get_header_value("Content-Encoding"), "identity")) {
            Refuse(response, 415, "UnsupportedEncoding", "bodies are taken without a content coding");
            return false;
        }
        if (settings_.credentials &&
            (!Engine::Backend::SameSecret(request.get_header_value("X-Api-Key"), settings_.credentials->apiKey) ||
             !Engine::Backend::SameSecret(request.get_header_value("X-Api-Secret"),
                                          settings_.credentials->apiSecret))) {
            Refuse(response, 401, "BadApiCredentials", "the application credentials are not valid");
            return false;
        }
        if (request.has_header("Content-Length")) {
            std::size_t length = 0;
            // Chunked framing together with a length, or two lengths, would leave the end of the
            // body open to two readings, so both are refused.
            if (chunked || request.get_header_value_count("Content-Length") != 1 ||
                !ParseLength(request.get_header_value("Content-Length"), length)) {
                Refuse(response, 400, "BadRequest", "the body length is not valid");
                return false;
            }
            if (length > kMaxBodyBytes) {
                Refuse(response, 413, "BodyTooLarge", "the body is too large");
                return false;
            }
        }
        return true;
    };
    // A client that sends Expect: 100-continue holds its body back until told to go on, so a
    // refusal here spares the upload. Such a request passes through `admit` again before routing,
    // so the check has to give the same result twice.
    core_->set_expect_100_continue_handler([admit](const httplib::Request& request, httplib::Response& response) {
        return admit(request, response) ? 100 : response.status;
    });
    core_->set_pre_routing_handler([admit](const httplib::Request& request, httplib::Response& response) {
        return admit(request, response) ? httplib::Server::HandlerResponse::Unhandled
                                        : httplib::Server::HandlerResponse::Handled;
    });
    core_->Post(R"(/v1/([a-z.]+))", [this](const httplib::Request& request, httplib::Response& response,
                                          const httplib::ContentReader& reader) {
        std::string body;
        std::size_t declared = 0;
        // `admit` has already capped the declared length, so a client cannot make this reserve
        // more than the body limit. With no length header the text is empty, parsing fails and the
        // string grows as data comes.
        if (ParseLength(request.get_header_value("Content-Length"), declared)) body.reserve(declared);
        bool over = false;
        const bool read = reader([&](const char* data, std::size_t size) {
            // body.size() never exceeds the limit, so the subtraction cannot wrap. With 2097000
            // bytes held, 152 more fit and a piece of 153 is refused. Chunked bodies, which
            // declare no size, meet their limit here.
            if (size > kMaxBodyBytes - body.size()) {
                over = true;
                return false;
            }
            body.append(data, size);
            return true;
        });
        // Stopping the reader also makes it report failure, so `over` is tested first; otherwise
        // an oversized body would be answered 400 or 408.
        if (over) return Refuse(response, 413, "BodyTooLarge", "the body is too large");
        if (!read) {
            const bool late = current != nullptr && current->stream->TimedOut();
            return Refuse(response, late ? 408 : 400, late ? "RequestTimeout" : "BadRequest",
                          late ? "the request took too long" : "the body could not be read");
        }
        // Depth and element count are bounded by a scan that builds nothing, before Parse turns
        // the text into a tree.
        const JsonShapeFault fault = CheckJsonShape(body, settings_.bodyShape);
        if (fault != JsonShapeFault::None) return Answer(response, ErrorReply(400, "BadRequest", JsonShapeMessage(fault)));
        std::optional<JsonValue> args = JsonValue::Parse(body);
        if (!args) return Answer(response, ErrorReply(400, "BadRequest", "the body is not JSON"));
        Answer(response, service_->Handle(request.matches[1].str(), *args, request.get_header_value("X-Api-Key"),
                                          request.get_header_value("X-Api-Secret")));
    });
    // The library calls the logger when it answers a request, so `answered` tells Serve that no
    // 408 of its own is needed.
    core_->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        if (current == nullptr) return;
        current->answered = true;
        const int status = current->stream->HeaderTooLarge() ? 431 : response.status;
        WriteAccess(AccessLine(current->peer, request.method, request.path, status, current->start));
    });
}

BackendServer::~BackendServer() { Stop(); }

bool BackendServer::Start(const std::string& bindAddress, int port) {
    if (listen_ >= 0) return false;
    bind_ = bindAddress;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(bindAddress.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || found == nullptr)
        return false;
    listen_ = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
    const int yes = 1;
    const bool bound = listen_ >= 0 && ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) == 0 &&
                       ::bind(listen_, found->ai_addr, found->ai_addrlen) == 0 &&
                       ::listen(listen_, std::max(settings_.listenBacklog, 128)) == 0;
    ::freeaddrinfo(found);
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    // With port 0 the system picks the port, so the real one is read back from the socket. The
    // pipe is non-blocking so that RequestStop never waits on its write.
    if (!bound || ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
        Stop();
        return false;
    }
    port_ = address.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port)
                                          : ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    // Cleared before the threads start, as both loops leave as soon as they see it set, which an
    // earlier Stop would have done.
    stopping_ = false;
    acceptor_ = std::thread([this] { AcceptLoop(); });
    for (std::size_t i = 0; i < std::max<std::size_t>(settings_.workers, 1); ++i)
        workers_.emplace_back([this] { WorkerLoop(); });
    return true;
}

bool BackendServer::Run(const std::string& bindAddress, int port) {
    if (!Start(bindAddress, port)) return false;
    acceptor_.join();
    Stop();
    return true;
}

void BackendServer::RequestStop() {
    stopping_ = true;
    // The byte is never read, so the pipe stays readable and poll keeps returning at once. A write
    // that fails because the pipe is full changes nothing, as poll already sees it.
    if (wake_[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t ignored = ::write(wake_[1], &byte, 1);
    }
}

void BackendServer::Stop() {
    RequestStop();
    // The accepting thread goes first so that nothing more is queued. Once the workers are joined
    // too, no thread shares the queue and counters, and they are cleared without the mutex.
    if (acceptor_.joinable()) acceptor_.join();
    ready_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
    workers_.clear();
    for (const Pending& waiting : queue_)
        ::close(waiting.socket);
    queue_.clear();
    open_ = 0;
    perAddress_.clear();
    for (int* fd : {&listen_, &wake_[0], &wake_[1]}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

std::string BackendServer::Address() const { return "http://" + bind_ + ":" + std::to_string(port_); }

void BackendServer::AcceptLoop() {
    while (!stopping_.load()) {
        pollfd entries[2] = {{listen_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(entries, 2, 1000) <= 0) continue;
        // The pipe is looked at before the listening socket, so a stop wins over a connection that
        // arrived in the same poll.
        if (entries[1].revents != 0) break;
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        const int socket =
            ::accept4(listen_, reinterpret_cast<sockaddr*>(&address), &length, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (socket < 0) {
            // Out of descriptors or the like: let the moment pass instead of spinning.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        // An answer goes out as head and body: without this the body would wait for the
        // client's delayed acknowledgement of the head.
        const int on = 1;
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        char host[NI_MAXHOST] = {};
        char service[NI_MAXSERV] = {};
        ::getnameinfo(reinterpret_cast<sockaddr*>(&address), length, host, sizeof host, service, sizeof service,
                      NI_NUMERICHOST | NI_NUMERICSERV);
        Pending connection{socket, host, std::atoi(service)};
        bool admitted = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // operator[] makes an entry for a new address, which the last branch erases again if
            // the connection is turned away. `open` counts waiting and served connections alike,
            // from here until Release.
            Peer& fromPeer = perAddress_[connection.peer];
            if (open_ < settings_.maxConnections && fromPeer.open < settings_.maxConnectionsPerAddress) {
                ++open_;
                ++fromPeer.open;
                queue_.push_back(connection);
                admitted = true;
            } else if (fromPeer.open == 0) {
                perAddress_.erase(connection.peer);
            }
        }
        if (admitted) {
            ready_.notify_one();
        } else {
            TurnAway(socket, connection.peer);
        }
    }
}

void BackendServer::TurnAway(int socket, const std::string& peer) {
    static constexpr char kBusy[] = "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\n"
                                    "Content-Length: 63\r\nRetry-After: 1\r\nConnection: close\r\n\r\n"
                                    R"({"name":"ServiceBusy","message":"too many connections, retry"})";
    // Runs on the accepting thread, so it must not wait for the client: the send is a single
    // non-blocking try and its outcome is ignored.
    [[maybe_unused]] const ssize_t sent = ::send(socket, kBusy, sizeof kBusy - 1, MSG_DONTWAIT | MSG_NOSIGNAL);
    ::shutdown(socket, SHUT_WR);
    ::close(socket);
    WriteAccess(AccessLine(peer, "", "", 503, Clock::now()));
}

void BackendServer::Release(const std::string& peer) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        --open_;
        // The worker calls this after closing the socket, so a slot is not given out while its
        // descriptor is still open. Dropping the entry at zero keeps the map to addresses with
        // open connections.
        auto found = perAddress_.find(peer);
        if (found != perAddress_.end()) {
            --found->second.serving;
            if (--found->second.open == 0) perAddress_.erase(found);
        }
    }
    // A connection held back for its address's share may go now.
    ready_.notify_all();
}

std::deque<BackendServer::Pending>::iterator BackendServer::NextServable() {
    // Call with mutex_ held. A connection whose address is at its share is passed over, not
    // dropped: with a share of 16, A being served 16 times and a queue of A, A, B, the result is
    // B. end() means that nobody waits or all who wait are held back.
    return std::find_if(queue_.begin(), queue_.end(), [this](const Pending& waiting) {
        const auto found = perAddress_.find(waiting.peer);
        return found == perAddress_.end() || found->second.serving < settings_.maxWorkersPerAddress;
    });
}

void BackendServer::WorkerLoop() {
    for (;;) {
        Pending connection;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ready_.wait(lock, [this] { return stopping_.load() || NextServable() != queue_.end(); });
            if (stopping_.load()) return;
            const auto next = NextServable();
            connection = *next;
            queue_.erase(next);
            ++perAddress_[connection.peer].serving;
        }
        if (Serve(connection)) Linger(connection.socket);
        ::close(connection.socket);
        Release(connection.peer);
    }
}

bool BackendServer::Serve(const Pending& connection) {
    RequestStream::Limits limits;
    limits.maxHeaderBytes = settings_.maxHeaderBytes;
    limits.maxHeaderLines = settings_.maxHeaderLines;
    RequestStream stream(connection.socket, connection.peer, connection.peerPort, limits, stopping_);
    RequestContext context;
    context.stream = &stream;
    context.peer = connection.peer;
    current = &context;
    auto othersWait = [this] {
        std::lock_guard<std::mutex> lock(mutex_);
        return !queue_.empty();
    };
    const std::size_t most = std::max<std::size_t>(settings_.keepAliveRequests, 1);
    bool refused = false;
    for (std::size_t served = 0; served < most && !stopping_.load(); ++served) {
        if (served > 0 && !stream.AwaitNext(settings_.idleKeepAlive, othersWait)) break;
        context.start = Clock::now();
        context.close = context.answered = false;
        stream.BeginRequest(context.start + settings_.requestDeadline);
        bool closed = false;
        // While others wait for a worker this answer is the connection's last, and says so.
        const bool ok = core_->Serve(stream, served + 1 == most || othersWait(), closed);
        // Covers both a handler's Refuse and a header limit tripped in the stream; true makes
        // WorkerLoop call Linger before it closes the socket.
        refused = context.close || stream.HeaderTooLarge();
        if (stream.TimedOut() && !context.answered) {
            // Headers that never finished: the library gives up silently, the client is told.
            static constexpr std::string_view kLate = "HTTP/1.1 408 Request Timeout\r\nContent-Length: 0\r\n"
                                                      "Connection: close\r\n\r\n";
            [[maybe_unused]] const ssize_t sent =
                ::send(connection.socket, kLate.data(), kLate.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            WriteAccess(AccessLine(connection.peer, "", "", 408, context.start));
        }
        if (!ok || closed || refused || stream.TimedOut()) break;
    }
    current = nullptr;
    return refused;
}

void BackendServer::Linger(int socket) {
    // A refused request's unread rest would make the close a reset, which can destroy the
    // answer before the client reads it: stop writing, then read a little of what still comes.
    ::shutdown(socket, SHUT_WR);
    const auto until = Clock::now() + std::chrono::milliseconds(250);
    std::size_t drained = 0;
    char scrap[16 * 1024];
    // The 50 ms poll lets the loop notice a stop or the time limit soon. The byte total is checked
    // between reads, so it may pass 256 KiB by up to one buffer.
    while (drained < 256 * 1024 && Clock::now() < until && !stopping_.load()) {
        pollfd entry{socket, POLLIN, 0};
        if (::poll(&entry, 1, 50) <= 0) continue;
        const ssize_t got = ::recv(socket, scrap, sizeof scrap, 0);
        if (got <= 0 && !(got < 0 && (errno == EINTR || errno == EAGAIN))) return;
        if (got > 0) drained += static_cast<std::size_t>(got);
    }
}

void BackendServer::WriteAccess(std::string_view line) {
    // Workers and the accepting thread log through here, and the lock keeps their lines whole. It
    // is held while accessLog runs, so a slow callback delays every thread that logs.
    std::lock_guard<std::mutex> lock(logMutex_);
    if (settings_.accessLog) {
        settings_.accessLog(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace QuabbBackend
