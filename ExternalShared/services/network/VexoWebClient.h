#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A web client whose requests ask for gzip-compressed answers. `Download` fetches bytes and
// counts the download's progress; `UploadStringAsync` sends a text and keeps the answer. The
// answer lands at the end of a frame, on the main thread; a client destroyed before then stops
// its transfer and hears nothing.
class VexoWebClient {
public:
    VexoWebClient() = default;
    ~VexoWebClient();
    VexoWebClient(const VexoWebClient&) = delete;
    VexoWebClient& operator=(const VexoWebClient&) = delete;

    bool IsDone = false;
    // Empty when the last transfer succeeded.
    std::string error;
    std::vector<std::uint8_t> data;
    std::int64_t bytesReceived = 0;
    std::int64_t totalBytes = 0;
    // The answer to the last upload.
    std::string Response;

    // bytesReceived / totalBytes; 0 while the total is unknown.
    float progress() const;

    // Clears IsDone, the error and the counts, then downloads; on completion sets IsDone, the
    // error and `data`.
    void Download(const std::string& address);
    // Sends `text` with `method` ("POST"; another method fails with an error). On completion the
    // client is disposed, then `Response`, the error and IsDone are set, so a failed upload still
    // says why.
    void UploadStringAsync(const std::string& address, const std::string& method, const std::string& text);
    // Does nothing.
    void DownloadString(const std::string& address);
    // Clears `data` and the error.
    void Dispose();

    // The number of transfers started; an answer of an earlier one is ignored.
    static int Latest(const VexoWebClient& client) { return client.started_; }

private:
    void StopTransfer();
    int started_ = 0;
    std::uint64_t transfer_ = 0;
    // The callbacks hold a weak copy, so an answer for a destroyed client is dropped.
    std::shared_ptr<VexoWebClient*> self_ = std::make_shared<VexoWebClient*>(this);
};
