// The fast texture loader: request numbers, the plugin's two answers through the receiver
// object (well-formed, for another request, repeated, malformed), the desktop plugin decoding
// a real file, pictures from bytes, and requests that cannot be read.

#include "AndroidFixture.h"

#include "Engine/objects/SceneObject.h"
#include "Engine/platform/AndroidBridge.h"
#include "Engine/platform/NativeTextures.h"
#include "Engine/render/ImageCodec.h"
#include "Engine/render/Texture.h"
#include "ExternalAndroid/desktop/DesktopFastTexture.h"
#include "ExternalAndroid/desktop/DesktopJava.h"
#include "ExternalAndroid/fasttexture/FastTexture2DAndroidCallbackReceiver.h"
#include "ExternalAndroid/fasttexture/FastTexture2DAndroidClient.h"
#include "ExternalShared/media/fasttexture/FastTexture2DManager.h"
#include "support/TempFolder.h"
#include "support/TestFiles.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::AndroidBridge;
using Engine::JavaCall;
using Vexo::FastTexture2D;
using Vexo::FastTexture2DManager;
using Vexo::Helpers::DesktopJava;

// Hears how each request ended.
class Caller : public Vexo::IFastTexture2DCallback {
public:
    // A copy of the request's fields as they stood during the callback, so that later changes to
    // the request do not alter what the checks see. The texture is a plain pointer and is null
    // when the picture could not be loaded.
    struct Told {
        int uuid;
        bool loaded;
        int width;
        int height;
        Engine::Texture* texture;
    };
    std::vector<Told> told;
    void OnFastTexture2DFinished(FastTexture2D& texture) override {
        told.push_back(
            {texture.UUID, texture.IsLoaded, texture.Width, texture.Height, texture.NativeTexture.Get()});
    }
};

// A platform that only keeps the requests.
class RecordingFactory : public Vexo::IFastTexture2DFactory {
public:
    // Request numbers, sorted by the call they came through: a path, encoded bytes or a clean-up.
    // Nothing here sends an answer, so a request stays pending until the test answers it by hand.
    std::vector<int> paths, bytes, cleaned;
    void CreateFastTexture2D(const std::string&, int uuid) override { paths.push_back(uuid); }
    void CreateFastTexture2D(const std::vector<std::uint8_t>&, int uuid) override { bytes.push_back(uuid); }
    void CleanupFastTexture(FastTexture2D& entry) override { cleaned.push_back(entry.UUID); }
};

std::vector<std::uint8_t> SmallPng() {
    // One red pixel at (0, 0) and another colour elsewhere: a picture that comes back flipped or
    // turned half round would show the wrong colour at that corner.
    Engine::Texture* texture = Engine::Texture::Create(3, 2);
    texture->Fill({10, 20, 30, 255});
    texture->SetPixel32(0, 0, {255, 0, 0, 255});
    return Engine::EncodePng(*texture);
}

class FastTextureTest : public AndroidFixture {
protected:
    void SetUp() override {
        AndroidFixture::SetUp();
        // The test shares ownership with the manager, so it can read the recorded numbers after
        // handing the factory over.
        factory = std::make_shared<RecordingFactory>();
        FastTexture2DManager::SetFactory(factory);
    }
    // The plugin's answer as it arrives: a message to the receiver object, at the frame's end.
    void Answer(const std::string& method, const std::string& text) {
        // The object is looked up by name, so a test calls MakeReceiver before its first answer.
        // The single step is what delivers the message; until then the caller has heard nothing.
        AndroidBridge::Of(*host).SendToObject(FastTexture2DAndroidClient::CallbackObjectName, method, text);
        host->Step(0.016f);
    }
    void MakeReceiver() {
        Engine::SceneObject::Create(FastTexture2DAndroidClient::CallbackObjectName)
            ->AddComponent<FastTexture2DAndroidCallbackReceiver>();
    }

    std::shared_ptr<RecordingFactory> factory;
    Caller caller;
};

TEST_F(FastTextureTest, RequestsAreNumberedFromZeroAndTheCounterWraps) {
    EXPECT_EQ(FastTexture2DManager::CreateFastTexture2D("a.png", &caller)->UUID, 0);
    // Paths and bytes draw from one counter, so the second request is number 1 although it is the
    // first made from bytes.
    EXPECT_EQ(FastTexture2DManager::CreateFastTexture2D(std::vector<std::uint8_t>{1}, &caller)->UUID, 1);
    EXPECT_EQ(factory->paths, std::vector<int>{0});
    EXPECT_EQ(factory->bytes, std::vector<int>{1});
    EXPECT_EQ(FastTexture2DManager::Instances().size(), 2u);
#ifdef DEVELOPMENT_BUILD
    // 2147483646 is one below the largest 32-bit int. The request still gets that number, but the
    // counter goes to 0 instead of 2147483647, so it can't overflow into negative numbers.
    FastTexture2DManager::SetCounterForTests(2147483646);
    EXPECT_EQ(FastTexture2DManager::CreateFastTexture2D("b.png", &caller)->UUID, 2147483646);
    EXPECT_EQ(FastTexture2DManager::TextureCounter(), 0);
#endif
}

TEST_F(FastTextureTest, AttachAnswersCompleteOnlyTheirOwnPendingRequestOnce) {
    MakeReceiver();
    // Six requests, numbered 0 to 5, are pending together. Answers for 5 and then 4 show that each
    // is found by its number and not by its place in the queue.
    for (int i = 0; i < 6; ++i)
        FastTexture2DManager::CreateFastTexture2D("p" + std::to_string(i) + ".png", &caller);
    // Holds the request itself, so its fields can be compared before and after the repeated
    // answer.
    const std::shared_ptr<FastTexture2D> five = FastTexture2DManager::Instances().at(5);

    // An answer reads number;handle;width;height, so this one is for request 9, handle 7, 64 by
    // 32.
    Answer(FastTexture2DAndroidCallbackReceiver::AttachCallbackMethodName, "9;7;64;32");
    EXPECT_TRUE(caller.told.empty()) << "no request 9 is pending";

    Answer(FastTexture2DAndroidCallbackReceiver::AttachCallbackMethodName, "5;7;64;32");
    ASSERT_EQ(caller.told.size(), 1u);
    EXPECT_EQ(caller.told[0].uuid, 5);
    EXPECT_TRUE(caller.told[0].loaded);
    ASSERT_NE(caller.told[0].texture, nullptr);
    EXPECT_EQ(caller.told[0].texture->Width(), 64);
    EXPECT_EQ(caller.told[0].texture->Height(), 32);
    EXPECT_EQ(caller.told[0].texture->NativeHandle(), 7u);
    EXPECT_EQ(five->GLTextureID, 7u);
    // The text is the path, the request number and the texture handle.
    EXPECT_EQ(five->ToString(), "p5.png, 5, 7");

    // The repeat carries other values on purpose: had it been taken, the handle would now be 8.
    Answer(FastTexture2DAndroidCallbackReceiver::AttachCallbackMethodName, "5;8;16;16");
    EXPECT_EQ(caller.told.size(), 1u) << "a second answer is ignored";
    EXPECT_EQ(five->GLTextureID, 7u);

    Answer(FastTexture2DAndroidCallbackReceiver::AttachCallbackMethodName, "4;0;0;0");
    ASSERT_EQ(caller.told.size(), 2u);
    EXPECT_EQ(caller.told[1].uuid, 4);
    EXPECT_FALSE(caller.told[1].loaded) << "handle 0: the picture could not be read";
    EXPECT_EQ(caller.told[1].texture, nullptr);
}

TEST_F(FastTextureTest, MalformedAttachAnswersAreLoggedAndDropped) {
    MakeReceiver();
    FastTexture2DManager::CreateFastTexture2D("p.png", &caller);
    // Each text breaks the form in some way: too few or too many fields, an empty field, letters
    // or a space, a number beyond int, or a side that is negative, zero or too large. A zero side
    // is refused here beside handle 7, whereas "4;0;0;0" in the test above, with handle 0, is a
    // proper answer that reports failure.
    for (const char* text : {"", "0", "0;7;64", "0;7;64;32;1", "a;b;c;d", "0;;64;32", "0;7;-1;32", "0;7;64;0",
                             "99999999999;7;64;32", "0;7;64;32x", " 0;7;64;32", "0;7;99999;32"}) {
        SCOPED_TRACE(text);
        // Cleared for each text, so the warning found below was caused by this one and not by the
        // one before.
        Engine::Log::ClearCaptured();
        Answer(FastTexture2DAndroidCallbackReceiver::AttachCallbackMethodName, text);
        EXPECT_TRUE(caller.told.empty());
        EXPECT_TRUE(Engine::Log::Contains("attach answer that is not", Engine::LogLevel::Warning));
    }
    // None of the bad answers used up the request: it is still open for a well-formed one.
    EXPECT_FALSE(FastTexture2DManager::Instances().at(0)->Answered);
}

TEST_F(FastTextureTest, LoadAnswerGoesBackToThePluginUnchanged) {
    MakeReceiver();
    Vexo::Helpers::DesktopJava::EnsureInstalled(*host);
    // Earlier calls are forgotten, so the list compared below holds just what the answer itself
    // sets off.
    AndroidBridge::Of(*host).ClearCalls();
    // Unlike an attach answer, this text is not taken apart. Its semicolon means nothing here and
    // the whole goes back as one argument.
    Answer(FastTexture2DAndroidCallbackReceiver::LoadMethodName, "whatever;the plugin says");
    EXPECT_EQ(AndroidBridge::Of(*host).Calls(),
              (std::vector<JavaCall>{
                  {DesktopJava::FastTextureClass, "AttachTexture", {"whatever;the plugin says"}}}));
}

// The Android client with the desktop plugin behind it.
class DesktopFastTextureTest : public FastTextureTest {
protected:
    void SetUp() override {
        FastTextureTest::SetUp();
        // The base class has installed the recording factory. It is taken out again and the
        // Android client registers in its place, so requests now go through the bridge to the
        // desktop plugin.
        FastTexture2DManager::SetFactory(nullptr);
        FastTexture2DAndroidClient::RegisterInterface();
    }
    // Steps until the caller has been told `count` times; false after 200 frames.
    bool RunUntilTold(std::size_t count) {
        // The limit turns a lost answer into a failed test instead of an endless loop.
        for (int frame = 0; frame < 200 && caller.told.size() < count; ++frame) {
            // Waiting for the worker first means that frames are not used up while it is still
            // decoding; the step then delivers what it has finished.
            Vexo::Helpers::DesktopFastTexture::Of(*host).WaitIdle();
            host->Step(0.016f);
        }
        // More answers than asked for also count as true, so a test that cares about repeats
        // checks the size itself.
        return caller.told.size() >= count;
    }
    TestSupport::TempFolder folder{"fast-texture"};
};

TEST_F(DesktopFastTextureTest, FileIsDecodedOnTheWorkerAndWrappedAsAnExternalTexture) {
    const std::string path = folder.Path() + "/picture.png";
    TestFiles::Write(path, SmallPng());
    FastTexture2DManager::CreateFastTexture2D(path, &caller);
    ASSERT_TRUE(RunUntilTold(1));
    ASSERT_EQ(caller.told.size(), 1u);
    EXPECT_TRUE(caller.told[0].loaded);
    Engine::Texture* texture = caller.told[0].texture;
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 3);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_EQ(texture->GetPixel32(0, 0), (Engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(texture->GetPixel32(2, 1), (Engine::Color32{10, 20, 30, 255}));
    // Handle 0 stands for failure in an attach answer, so a loaded picture must have another one.
    EXPECT_NE(texture->NativeHandle(), 0u);

    const std::vector<JavaCall>& calls = AndroidBridge::Of(*host).Calls();
    // The next checks index the first three calls, so the test has to stop here if there are
    // fewer.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0],
              (JavaCall{DesktopJava::FastTextureClass,
                        "SetTextureCallbackNames",
                        {"FastTexture2DManager", "OnTextureLoadFinished", "OnTextureAttachFinished"}}));
    EXPECT_EQ(calls[1], (JavaCall{DesktopJava::FastTextureClass, "AsyncLoadTexture", {"0", path}}));
    // The worker's load answer "0" came to the receiver, which sent it back as AttachTexture. Only
    // the attach answer that follows completes the request, so a load takes two round trips.
    EXPECT_EQ(calls[2], (JavaCall{DesktopJava::FastTextureClass, "AttachTexture", {"0"}}));

    // The clean-up lets the native picture go.
    FastTexture2DManager::CleanupFastTexture(*FastTexture2DManager::Instances().at(0));
    // An answered request stays in the list until it is cleaned up. After that the request, the
    // native picture and the plugin's own entry all have to go, the last through the
    // CleanUpTexture call.
    EXPECT_TRUE(FastTexture2DManager::Instances().empty());
    EXPECT_EQ(Engine::NativeTextures::Of(*host).Count(), 0u);
    EXPECT_EQ(AndroidBridge::Of(*host).Calls().back(),
              (JavaCall{DesktopJava::FastTextureClass, "CleanUpTexture", {"0"}}));
}

TEST_F(DesktopFastTextureTest, EveryRequestIsAnsweredEvenWhenItCannotBeRead) {
    TestFiles::Write(folder.Path() + "/not-a-picture.png", std::string("plain text"));
    const struct {
        const char* name;
        // A plain function pointer takes only lambdas without captures, so the folder and the
        // caller are passed in as arguments.
        void (*ask)(const std::string& folder, Caller& caller);
        bool loaded;
    } cases[] = {
        {"missing file",
         [](const std::string& f, Caller& c) {
             FastTexture2DManager::CreateFastTexture2D(f + "/missing.png", &c);
         },
         false},
        {"file that is no picture",
         [](const std::string& f, Caller& c) {
             FastTexture2DManager::CreateFastTexture2D(f + "/not-a-picture.png", &c);
         },
         false},
        {"encoded bytes",
         [](const std::string&, Caller& c) { FastTexture2DManager::CreateFastTexture2D(SmallPng(), &c); },
         true},
        {"bytes that are no picture",
         [](const std::string&, Caller& c) {
             FastTexture2DManager::CreateFastTexture2D(std::vector<std::uint8_t>{1, 2, 3}, &c);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one caller and RunUntilTold counts from zero, so an answer left from the
        // case before would end the wait at once.
        caller.told.clear();
        c.ask(folder.Path(), caller);
        // Even a request that is bound to fail is not answered inside the create call, so the
        // caller can finish its own work first.
        EXPECT_TRUE(caller.told.empty()) << "answered on a later frame";
        ASSERT_TRUE(RunUntilTold(1));
        EXPECT_EQ(caller.told[0].loaded, c.loaded);
        EXPECT_EQ(caller.told[0].texture != nullptr, c.loaded);
        if (c.loaded) {
            EXPECT_EQ(caller.told[0].width, 3);
            EXPECT_EQ(caller.told[0].height, 2);
        }
        // Three more frames give a second answer the time to show itself.
        Steps(3, 0.016f);
        EXPECT_EQ(caller.told.size(), 1u) << "answered once";
    }
}

TEST_F(FastTextureTest, WithoutAPlatformARequestIsAnsweredNotLoadedAtOnce) {
    FastTexture2DManager::SetFactory(nullptr);
    FastTexture2DManager::CreateFastTexture2D("a.png", &caller);
    // No frame has been stepped: with no factory the manager answers inside the create call, so a
    // caller must be ready to be told before it has the returned request.
    ASSERT_EQ(caller.told.size(), 1u);
    EXPECT_FALSE(caller.told[0].loaded);
}

TEST_F(FastTextureTest, SyncDecodeTakesThePicturesOwnSize) {
    const std::vector<std::uint8_t> png = SmallPng();
    // The size passed in, 64 by 64, does not win: the texture takes 3 by 2 from the encoded
    // picture.
    Engine::Texture* texture = FastTexture2DManager::CreateFastTexture2DSync(png, 64, 64);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 3);
    EXPECT_EQ(texture->Height(), 2);
    // Begins as a PNG does and then stops, so the decoder has to give up after a promising start;
    // the result is null and not an empty texture.
    const std::vector<std::uint8_t> garbage = {0x89, 'P', 'N', 'G'};
    EXPECT_EQ(FastTexture2DManager::CreateFastTexture2DSync(garbage, 4, 4), nullptr);
}

} // namespace
