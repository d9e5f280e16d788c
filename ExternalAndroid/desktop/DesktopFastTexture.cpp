/*
 * Loads small picture files on one worker thread and answers with messages to a named object.
 * AsyncLoadTexture queues a job, Run decodes it and keeps the picture by its uuid, and
 * SendFinished, a frame hook, sends the uuid back. AttachTexture then moves the picture into the
 * native textures and answers with its handle and size; CleanUpTexture removes it. The mutex
 * guards what the worker shares: the queues, the decoded pictures and the flags. The callback
 * names must be set before the first load.
 */
#include "ExternalAndroid/desktop/DesktopFastTexture.h"

#include "Engine/loop/Host.h"
#include "Engine/platform/AndroidBridge.h"
#include "Engine/platform/NativeTextures.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace Vexo::Helpers {

namespace {

bool ReadSmallFile(const std::string& path, std::vector<std::uint8_t>& out) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return false;
    // The file is opened at its end, so the position is its size. A failed tellg gives -1 and is
    // refused together with empty files.
    const std::streamoff size = file.tellg();
    if (size <= 0 || static_cast<std::size_t>(size) > DesktopFastTexture::MaxFileBytes) return false;
    out.resize(static_cast<std::size_t>(size));
    file.seekg(0);
    return static_cast<bool>(file.read(reinterpret_cast<char*>(out.data()), size));
}

} // namespace

DesktopFastTexture::DesktopFastTexture(Engine::Host& host) : host_(host) {}

DesktopFastTexture::~DesktopFastTexture() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so the worker cannot miss it between its check and its sleep. A job
        // in progress is finished before the join returns; waiting ones are dropped.
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

DesktopFastTexture& DesktopFastTexture::Of(Engine::Host& host) { return host.Attached<DesktopFastTexture>(); }

void DesktopFastTexture::SetCallbackNames(std::string objectName, std::string loadMethod,
                                          std::string attachMethod) {
    objectName_ = std::move(objectName);
    loadMethod_ = std::move(loadMethod);
    attachMethod_ = std::move(attachMethod);
}

void DesktopFastTexture::AsyncLoadTexture(const std::string& uuid, const std::string& path) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The job copies the names, so a later SetCallbackNames does not change where this load's
        // answer goes.
        jobs_.push_back({uuid, path, objectName_, loadMethod_});
        if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
    }
    if (hook_ == 0) hook_ = host_.AddFrameHook(Engine::FramePhase::Render, [this] { SendFinished(); });
    wake_.notify_one();
}

void DesktopFastTexture::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (stop_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // The job has left the queue but is not done; without this flag WaitIdle would return too
        // early.
        busy_ = true;
        // Reading and decoding run without the lock, so new loads can be queued meanwhile.
        lock.unlock();
        Engine::DecodedImage image;
        std::vector<std::uint8_t> bytes;
        std::string error;
        const bool decoded = ReadSmallFile(job.path, bytes) && Engine::DecodeImage(bytes, image, error);
        lock.lock();
        if (decoded) decoded_[job.uuid] = std::move(image);
        // A failed load is reported too; the failure shows only in the zeros that AttachTexture
        // answers.
        finished_.push_back(std::move(job));
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

void DesktopFastTexture::SendFinished() {
    std::vector<Job> finished;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taken out in one step so that the messages go out unlocked: a receiver that calls
        // AttachTexture at once would otherwise block on the same mutex.
        finished.swap(finished_);
    }
    // The first answer only names the request; the attach call finds the picture by it.
    for (const Job& job : finished)
        Engine::AndroidBridge::Of(host_).SendToObject(job.objectName, job.loadMethod, job.uuid);
}

void DesktopFastTexture::WaitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Waits for the decoding only; the answers still go out with the frame hook.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void DesktopFastTexture::AttachTexture(const std::string& result) {
    Engine::DecodedImage image;
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto entry = decoded_.find(result);
        if (entry != decoded_.end()) {
            image = std::move(entry->second);
            // A picture is handed out once: a second attach with the same uuid answers zeros,
            // unless it was loaded again.
            decoded_.erase(entry);
            found = true;
        }
    }
    std::string answer = result + ";0;0;0";
    if (found) {
        // Read before the image is moved away. Handle 7 for a 64 x 32 picture "a" gives
        // "a;7;64;32".
        const int width = image.width;
        const int height = image.height;
        const std::uint64_t handle = Engine::NativeTextures::Of(host_).Add(std::move(image));
        handles_[result] = handle;
        answer = result + ";" + std::to_string(handle) + ";" + std::to_string(width) + ";" +
                 std::to_string(height);
    }
    Engine::AndroidBridge::Of(host_).SendToObject(objectName_, attachMethod_, answer);
}

void DesktopFastTexture::CleanUpTexture(const std::string& uuid) {
    const auto handle = handles_.find(uuid);
    if (handle == handles_.end()) return;
    Engine::NativeTextures::Of(host_).Remove(handle->second);
    handles_.erase(handle);
}

} // namespace Vexo::Helpers
