// Cached asynchronous loads of bundle assets: one load per key, callers told once each in the
// order they asked, across scene changes, and none for what cannot be loaded.

#include "BundleFixture.h"

#include "Engine/loop/Host.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/render/ImageCodec.h"
#include "ExternalShared/media/VexoBundleTextures.h"
#include "ExternalShared/media/atlas/AtlasNodeAsyncLoader.h"
#include "ExternalShared/media/atlas/BundleAtlasPicture.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"

namespace MediaTests {

using TextureRef = Engine::Ref<Engine::Texture>;

namespace {

// Each picture has one colour and its own width, so a test can tell from the width which picture a
// caller got and from any pixel whether it was decoded properly. The texture is destroyed after
// encoding, so only the bytes are left for the bundle.
std::vector<std::uint8_t> SolidPng(int width, int height, Engine::Color32 colour) {
    Engine::Texture* texture = Engine::Texture::Create(width, height, "fixture");
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            texture->SetPixel32(x, y, colour);
    std::vector<std::uint8_t> bytes = Engine::EncodePng(*texture);
    Engine::DestroyNow(texture);
    return bytes;
}

// Writes "<name>: <what it got>" into a shared journal; may ask again from inside its answer.
class Caller : public Vexo::IVexoAsyncRequestFinished {
public:
    // The journal is not owned and has to outlive the caller; here it is a member of the test
    // fixture.
    Caller(std::string name, std::vector<std::string>* journal) : name_(std::move(name)), journal_(journal) {}
    void OnVexoAsyncRequestFinished(const Vexo::VexoAsset& asset) override {
        const auto texture = asset.As<TextureRef>();
        // The journal gets "none" in two cases: the asset does not hold a texture reference, or
        // the reference points to no live texture. Otherwise it gets the width, such as "first:
        // 4".
        journal_->push_back(name_ + ": " +
                            (texture && *texture ? std::to_string((*texture)->Width()) : "none"));
        // Stored before onAnswer runs, so code inside the answer can already look at it.
        last = asset;
        if (onAnswer) onAnswer();
    }
    Vexo::VexoAsset last;
    std::function<void()> onAnswer;

private:
    std::string name_;
    std::vector<std::string>* journal_;
};

// A caller that only reads the picture while it is told, as an atlas does.
class Reader : public Caller {
public:
    using Caller::Caller;
    // Turns the answer into a loan: unless another caller or a direct load keeps the picture, its
    // pixels are freed soon after, even though last still refers to it.
    bool KeepsAsset() const override { return false; }
};

// A caller that keeps the picture while the test says it still holds it, as an image does.
class Holder : public Caller {
public:
    using Caller::Caller;
    // Asked again later by ReleaseUnheld(), unlike KeepsAsset(), so a test can let go of a picture
    // long after its answer by clearing holds.
    bool HoldsAsset() const override { return holds; }
    bool holds = true;
};

} // namespace

class BundleAsyncLoadTest : public BundleTest {
protected:
    void SetUp() override {
        BundleTest::SetUp();
        host = std::make_unique<Engine::Host>();
        // A is 4 wide and B is 6 wide, which are the numbers the journal shows. Broken has only a
        // PNG header: enough to get into the bundle, too little to decode.
        WriteBundle({{"Pictures/A.png", SolidPng(4, 2, {255, 0, 0, 255})},
                     {"Pictures/B.png", SolidPng(6, 3, {0, 255, 0, 255})},
                     {"Pictures/Broken.png", PngHeader(8, 8)}});
    }
    void TearDown() override {
        // The host goes first, before the base class resets the paths, the log and the serializer.
        host.reset();
        BundleTest::TearDown();
    }

    std::shared_ptr<Caller> NewCaller(const std::string& name) {
        return std::make_shared<Caller>(name, &journal);
    }
    void Ask(const Vexo::VexoBundleObject& object, const std::shared_ptr<Caller>& caller) {
        object.LoadAssetAsync<TextureRef>(caller);
    }

    std::unique_ptr<Engine::Host> host;
    std::vector<std::string> journal;
};

TEST_F(BundleAsyncLoadTest, CallersAreToldOnceEachInTheOrderTheyAsked) {
    const Vexo::VexoBundleObject a = Reference("Pictures/A.png");
    // The test keeps no pointer to these callers, so the pending load has to hold them until they
    // are told.
    Ask(a, NewCaller("first"));
    Ask(a, NewCaller("second"));
    Ask(a, NewCaller("third"));
    EXPECT_TRUE(journal.empty()) << "nobody is told inside the request";
    // In these tests a started load has answered after two steps of the host.
    host->Step(0.016f);
    host->Step(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"first: 4", "second: 4", "third: 4"}));

    Ask(a, NewCaller("late"));
    EXPECT_EQ(journal.back(), "late: 4") << "a caller after the load is told during its request";
    // One more step shows that the late caller, already told, is not told a second time.
    host->Step(0.016f);
    EXPECT_EQ(journal.size(), 4u);
}

TEST_F(BundleAsyncLoadTest, OneLoadPerKeySharedWithSynchronousLoads) {
    const Vexo::VexoBundleObject a = Reference("Pictures/A.png");
    const auto first = NewCaller("first");
    Ask(a, first);
    host->Step(0.016f);
    host->Step(0.016f);
    ASSERT_TRUE(first->last);
    const auto again = NewCaller("again");
    Ask(a, again);
    // Compares the stored object itself, not the pixels: a second decode would give an equal
    // picture in another object.
    EXPECT_EQ(again->last.Object, first->last.Object) << "the record keeps the asset";
    EXPECT_EQ(a.Bundle()->LoadAsset<TextureRef>(a), first->last.As<TextureRef>())
        << "a synchronous load gets it too";

    // A synchronous load first marks the record loaded: the asynchronous caller gets that object.
    const Vexo::VexoBundleObject b = Reference("Pictures/B.png");
    const auto synchronous = b.Bundle()->LoadAsset<TextureRef>(b);
    const auto afterSync = NewCaller("after sync");
    Ask(b, afterSync);
    EXPECT_EQ(afterSync->last.As<TextureRef>(), synchronous);
}

TEST_F(BundleAsyncLoadTest, APictureOnlyReadWhileToldIsLetGoAndReadAgainWhenAskedAnew) {
    const Vexo::VexoBundleObject a = Reference("Pictures/A.png");
    const auto reader = std::make_shared<Reader>("reader", &journal);
    Ask(a, reader);
    host->Step(0.016f);
    host->Step(0.016f);
    ASSERT_EQ(journal, std::vector<std::string>{"reader: 4"});
    // This keeps the shared reference, not the pixels. After the release the pointer is still
    // valid, but the reference inside it tests false.
    const auto read = reader->last.As<TextureRef>();
    ASSERT_NE(read, nullptr);
    // The answer came within the first two steps; the release shows after this third one.
    host->Step(0.016f);
    EXPECT_FALSE(*read) << "nobody keeps it: its pixels are freed";

    // Asked again: decoded anew from the bundle's bytes and told at once, as a loaded one is.
    Ask(a, std::make_shared<Reader>("again", &journal));
    EXPECT_EQ(journal.back(), "again: 4");
    // Loaded before the next step, while the picture read for "again" has not yet been let go. The
    // direct load has to turn that loan into a lasting hold.
    const auto direct = a.Bundle()->LoadAsset<TextureRef>(a);
    ASSERT_TRUE(direct && *direct);
    EXPECT_EQ((*direct)->GetPixel32(1, 1), (Engine::Color32{255, 0, 0, 255}));
    host->Step(0.016f);
    host->Step(0.016f);
    EXPECT_TRUE(*direct) << "a direct load keeps it";

    // One caller that keeps the picture keeps it for every other caller too.
    const Vexo::VexoBundleObject b = Reference("Pictures/B.png");
    Ask(b, std::make_shared<Reader>("b reader", &journal));
    const auto keeper = NewCaller("b keeper");
    Ask(b, keeper);
    host->Step(0.016f);
    host->Step(0.016f);
    // The third step is the one after which the picture of a lone reader was gone above.
    host->Step(0.016f);
    const auto kept = keeper->last.As<TextureRef>();
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(*kept);
}

TEST_F(BundleAsyncLoadTest, APictureNoKeeperHoldsIsLetGoBySweepAndReadAgainTheSame) {
    const Vexo::VexoBundleObject a = Reference("Pictures/A.png");
    const auto holder = std::make_shared<Holder>("holder", &journal);
    Ask(a, holder);
    // ReleaseUnheld() returns how many pictures it let go. The first load has not finished, so
    // there is nothing it may count yet.
    EXPECT_EQ(Vexo::VexoBundle::ReleaseUnheld(), 0) << "a load under way is left alone";
    host->Step(0.016f);
    host->Step(0.016f);
    const auto held = holder->last.As<TextureRef>();
    ASSERT_TRUE(held && *held);
    // A copy of the pixels, because the texture is gone by the time the second reading is compared
    // with it.
    const std::vector<Engine::Color32> pixels = (**held).Pixels32();
    host->Step(0.016f);
    EXPECT_TRUE(*held) << "kept after the answer while its keeper holds it";
    EXPECT_EQ(Vexo::VexoBundle::ReleaseUnheld(), 0);

    // A direct load keeps its picture for good.
    const Vexo::VexoBundleObject b = Reference("Pictures/B.png");
    const auto direct = b.Bundle()->LoadAsset<TextureRef>(b);
    ASSERT_TRUE(direct && *direct);

    // Clearing the flag frees nothing by itself; the picture goes only with the next sweep, and
    // the check for freed pixels comes a step later.
    holder->holds = false;
    EXPECT_EQ(Vexo::VexoBundle::ReleaseUnheld(), 1) << "only the picture nobody holds";
    host->Step(0.016f);
    EXPECT_FALSE(*held) << "its pixels are freed";
    EXPECT_TRUE(*direct);
    EXPECT_EQ(Vexo::VexoBundle::ReleaseUnheld(), 0) << "let go once";

    // A new holder, because the old one still says it holds nothing and the next sweep could take
    // the picture again.
    const auto back = std::make_shared<Holder>("back", &journal);
    Ask(a, back);
    EXPECT_EQ(journal.back(), "back: 4") << "read again and told at once, as a loaded one is";
    const auto again = back->last.As<TextureRef>();
    ASSERT_TRUE(again && *again);
    EXPECT_EQ((**again).Pixels32(), pixels) << "the same picture";
    host->Step(0.016f);
    EXPECT_TRUE(*again) << "its new keeper holds it";
}

TEST_F(BundleAsyncLoadTest, ACallerThatAsksTwiceIsToldTwice) {
    const Vexo::VexoBundleObject a = Reference("Pictures/A.png");
    const auto twice = NewCaller("twice");
    Ask(a, twice);
    Ask(a, NewCaller("other"));
    // Requests are not merged by caller: the second one from the same object keeps its own place,
    // behind "other".
    Ask(a, twice);
    host->Step(0.016f);
    host->Step(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"twice: 4", "other: 4", "twice: 4"}));
}

TEST_F(BundleAsyncLoadTest, ACallerAskingFromInsideAnAnswerIsToldAfterTheEarlierCallers) {
    const Vexo::VexoBundleObject a = Reference("Pictures/A.png");
    const auto first = NewCaller("first");
    bool asked = false;
    // The inner request comes when the load is done but "second" is still waiting. Answering it on
    // the spot, as for a late caller, would put it ahead of "second", so it joins the end of the
    // queue.
    first->onAnswer = [&] {
        if (asked) return;
        asked = true;
        Ask(a, NewCaller("inner"));
    };
    Ask(a, first);
    Ask(a, NewCaller("second"));
    host->Step(0.016f);
    host->Step(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"first: 4", "second: 4", "inner: 4"}));
}

TEST_F(BundleAsyncLoadTest, ALoadRunningAcrossASceneChangeCompletes) {
    const Vexo::VexoBundleObject a = Reference("Pictures/A.png");
    Ask(a, NewCaller("before"));
    // Comes between the request and its answer, so the load must not be among the jobs that this
    // cancels.
    CallbackManagement::CallbackManager::CancelJobs(); // what the level-load-started event does
    host->Step(0.016f);
    host->Step(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"before: 4"}));
    Ask(a, NewCaller("after"));
    EXPECT_EQ(journal.back(), "after: 4");
}

TEST_F(BundleAsyncLoadTest, WhatCannotBeLoadedIsAnsweredWithNone) {
    struct Case {
        const char* name;
        Vexo::VexoBundleObject object;
        bool atOnce;
    };
    // The first two fail before any load starts and are answered inside the request. The third
    // finds its bytes and fails only in decoding, so its answer takes the usual two steps.
    const std::vector<Case> cases = {
        {"empty reference", Vexo::VexoBundleObject(), true},
        {"unknown GUID", Vexo::VexoBundleObject("0123456789abcdef0123456789abcdef"), true},
        {"bytes that do not decode", Reference("Pictures/Broken.png"), false},
    };
    for (const Case& c : cases) {
        // The journal is shared by all cases, so the answer of the previous one has to go first.
        journal.clear();
        const auto caller = NewCaller(c.name);
        Ask(c.object, caller);
        if (!c.atOnce) {
            EXPECT_TRUE(journal.empty()) << c.name;
            host->Step(0.016f);
            host->Step(0.016f);
        }
        EXPECT_EQ(journal, (std::vector<std::string>{std::string(c.name) + ": none"})) << c.name;
    }
}

TEST_F(BundleAsyncLoadTest, LoadTypesWithoutALoaderAnswerNoneAtOnce) {
    // A picture for the native loader from the streaming assets: not in this build.
    const Vexo::VexoBundleObject a = Reference("Pictures/A.png");
    // The picture itself is sound and in the bundle; only the load type in its manifest is
    // changed, before anything is loaded, so the type alone decides the answer.
    a.Manifest()->LoadType = Vexo::VexoBundleLoadType::StreamingAssets;
    Ask(a, NewCaller("native"));
    EXPECT_EQ(journal, (std::vector<std::string>{"native: none"}));
    const Vexo::VexoBundleObject b = Reference("Pictures/B.png");
    b.Manifest()->LoadType = Vexo::VexoBundleLoadType::Documents;
    Ask(b, NewCaller("documents"));
    EXPECT_EQ(journal.back(), "documents: none");
}

TEST_F(BundleAsyncLoadTest, AKeyCachedAsAnotherTypeAnswersNone) {
    const Vexo::VexoBundleObject a = Reference("Pictures/A.png");
    // The bytes are cached under the key first. The texture request then finds a record of another
    // type and must answer none, not decode the picture and replace the record.
    ASSERT_TRUE(a.Bundle()->LoadAsset<Vexo::VexoBundleBytes>(a));
    Ask(a, NewCaller("texture"));
    EXPECT_EQ(journal, (std::vector<std::string>{"texture: none"}));
    EXPECT_TRUE(Engine::Log::Contains("cached as another type", Engine::LogLevel::Error));
}

TEST_F(BundleAsyncLoadTest, TheAtlasPictureOfABundleReferenceLoadsItsTexture) {
    const Vexo::VexoBundleObject b = Reference("Pictures/B.png");
    const Vexo::AtlasPicture picture = Vexo::BundleAtlasPicture::For(&b);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Key(), b.Key());
    Engine::Rect rect;
    // The size is known without a step of the host; the rectangle covers the whole 6 by 3 picture.
    ASSERT_TRUE(picture->TextureRect(rect));
    EXPECT_EQ(rect, (Engine::Rect{0, 0, 6, 3}));
    // An empty reference and a null pointer both give no picture, so a caller has to test the
    // result before using it.
    const Vexo::VexoBundleObject missing;
    EXPECT_FALSE(Vexo::BundleAtlasPicture::For(&missing));
    EXPECT_FALSE(Vexo::BundleAtlasPicture::For(nullptr));
}

} // namespace MediaTests
