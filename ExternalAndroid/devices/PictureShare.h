/*
 * Passes requests to save or share a picture, named by its file path, from static calls to a
 * client behind an interface. The calls return nothing, so callers are not told whether a picture
 * was handled.
 */
#pragma once

#include <string>

class IPictureShare {
public:
    virtual ~IPictureShare() = default;
    virtual void PictureSave(const std::string& path) = 0;
    virtual void PictureFacebook(const std::string& path) = 0;
    virtual void PictureTwitter(const std::string& path) = 0;
    virtual void PictureEmail(const std::string& path) = 0;
};

// The path is ignored, so a missing file or an empty path makes no difference.
class PictureShareDummyClient : public IPictureShare {
public:
    void PictureSave(const std::string&) override {}
    void PictureFacebook(const std::string&) override {}
    void PictureTwitter(const std::string&) override {}
    void PictureEmail(const std::string&) override {}
};

// Sharing a picture file; this platform's client does nothing. Nothing in the game calls it.
class PictureShare {
public:
    static IPictureShare& Factory();
    static void Save(const std::string& path) { Factory().PictureSave(path); }
    static void Facebook(const std::string& path) { Factory().PictureFacebook(path); }
    static void Twitter(const std::string& path) { Factory().PictureTwitter(path); }
    // Goes to the client's email method; there is no general share call in the interface.
    static void Share(const std::string& path) { Factory().PictureEmail(path); }
};
