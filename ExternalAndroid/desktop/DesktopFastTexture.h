#pragma once

#include "Engine/render/ImageCodec.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Engine {
class Host;
}

namespace Vexo::Helpers {

// The desktop's side of the fast texture plugin: a file is read and decoded on a worker
// thread; the first answer names the request, the attach call turns the decoded picture into
// a native texture handle (Engine::NativeTextures), and the second answer gives
// "number;handle;width;height". A file that cannot be read or decoded is answered with
// handle 0 and size 0 x 0.
class DesktopFastTexture {
public:
    // Files larger than this are not read.
    static constexpr std::size_t MaxFileBytes = 64u << 20;

    explicit DesktopFastTexture(Engine::Host& host);
    ~DesktopFastTexture();
    DesktopFastTexture(const DesktopFastTexture&) = delete;
    DesktopFastTexture& operator=(const DesktopFastTexture&) = delete;

    static DesktopFastTexture& Of(Engine::Host& host);

    void SetCallbackNames(std::string objectName, std::string loadMethod, std::string attachMethod);
    void AsyncLoadTexture(const std::string& uuid, const std::string& path);
    void AttachTexture(const std::string& result);
    void CleanUpTexture(const std::string& uuid);
    // Waits until every file asked for so far has been decoded and answered (tests).
    void WaitIdle();

private:
    struct Job {
        std::string uuid;
        std::string path;
        std::string objectName;
        std::string loadMethod;
    };
    void Run();
    // Main thread, once a frame: the first answers of the files decoded since.
    void SendFinished();

    Engine::Host& host_;
    std::string objectName_;
    std::string loadMethod_;
    std::string attachMethod_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    std::vector<Job> finished_;
    int hook_ = 0;
    bool busy_ = false;
    bool stop_ = false;
    std::thread worker_;
    // Decoded pictures by request number, waiting for their attach call (guarded by mutex_).
    std::map<std::string, Engine::DecodedImage> decoded_;
    // Handles by request number, for the clean-up (main thread).
    std::map<std::string, std::uint64_t> handles_;
};

} // namespace Vexo::Helpers
