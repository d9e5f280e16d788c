// The logo scene and the loading panel on the game's real start-up: the boot reaches the main
// menu through the logo exactly once, whatever the back end does, and every scene change
// raises its three events in order around the panel's fades.

#include "AppFixture.h"

#include "Engine/json/JsonValue.h"
#include "Engine/loop/Time.h"
#include "Engine/objects/Find.h"
#include "Engine/render/Drawing.h"
#include "Engine/render/ImageCodec.h"
#include "Engine/render/Texture.h"
#include "Engine/resources/Resources.h"
#include "Engine/services/backend/BackendClient.h"
#include "Engine/services/backend/BackendService.h"
#include "Engine/services/backend/FailureInjection.h"
#include "Engine/ui/Label.h"
#include "Engine/ui/SurfaceRenderer.h"
#include "ExternalShared/media/atlas/RuntimeAtlas.h"
#include "ExternalShared/runtime/routines/GameManager.h"
#include "ExternalShared/ui/image/RuntimeImage.h"
#include "Scripts/app/LoadingGUIInternal.h"
#include "Scripts/app/Logo.h"
#include "Scripts/data/MapManifest.h"
#include "support/TestOutput.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace AppTests {

namespace {

using Quabb::AppController;
using Quabb::EventQueue;
using Quabb::LoadingGUIInternal;
using Quabb::Logo;

// The loading panel's dim as the screen shows it; -1 when there is no panel.
float DimAlpha() {
    if (!LoadingGUIInternal::Initialized()) return -1.0f;
    Vexo::UI::RuntimeImage* dim = LoadingGUIInternal::Instance()->bgdim.Get();
    if (dim == nullptr) return -1.0f;
    const Engine::SurfaceRenderer* renderer = dim->Owner().GetComponent<Engine::SurfaceRenderer>();
    return renderer != nullptr && dim->internalAlpha() > 0.0f ? renderer->Alpha() / dim->internalAlpha()
                                                              : -1.0f;
}

// What the hub announces around scene changes, with the dim's alpha at each event.
class ChangeJournal : public Quabb::IBeforeSceneChangeListener,
                      public Quabb::ISceneLoadStartedListener,
                      public Quabb::IAfterSceneChangeListener,
                      public Quabb::ISceneLoadFinishedListener {
public:
    ChangeJournal() {
        EventQueue::BeforeSceneChangeListeners().Add(this);
        EventQueue::SceneLoadStartedListeners().Add(this);
        EventQueue::AfterSceneChangeListeners().Add(this);
        EventQueue::SceneLoadFinishedListeners().Add(this);
    }
    ~ChangeJournal() override {
        EventQueue::BeforeSceneChangeListeners().Remove(this);
        EventQueue::SceneLoadStartedListeners().Remove(this);
        EventQueue::AfterSceneChangeListeners().Remove(this);
        EventQueue::SceneLoadFinishedListeners().Remove(this);
    }
    void OnBeforeSceneChange(int index) override { Note("before " + std::to_string(index)); }
    void OnSceneLoadStarted() override { Note("started"); }
    void OnAfterSceneChange(int index) override {
        Note("after " + std::to_string(index) + " in " + Engine::Scenes::Active().Name());
    }
    void OnSceneLoadFinished() override { Note("finished"); }

    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(seen.begin(), seen.end(), entry));
    }

    std::vector<std::string> seen;
    std::vector<float> alphas;

private:
    void Note(std::string entry) {
        seen.push_back(std::move(entry));
        alphas.push_back(DimAlpha());
    }
};

class LogoSceneTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        UseGameScenes();
        backend = Engine::Backend::ClientSettings::FromDeployment();
        backend.databasePath =
            (std::filesystem::path(Engine::Paths::PersistentDataPath()) / "service.sqlite").string();
    }
    void TearDown() override {
        service.reset();
        AppTest::TearDown();
    }

    // The content bundle the build made, for tests that look at pictures.
    static void UseBuiltContent() {
        // Test binaries live in <build>/tests; the build puts the bundle in <build>/StreamingAssets.
        Engine::Paths::SetStreamingAssetsPath(
            (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "StreamingAssets")
                .string());
    }

    static Logo* TheLogo() {
        std::vector<Logo*> logos = Engine::FindComponents<Logo>();
        return logos.empty() ? nullptr : logos.front();
    }

    // The embedded back end the game will talk to, for putting game-wide values in place.
    Engine::Backend::BackendService& Service() {
        if (!service) {
            Engine::Backend::ServiceSettings settings;
            settings.databasePath = backend.databasePath;
            settings.apiKey = backend.apiKey;
            settings.apiSecret = backend.apiSecret;
            settings.networkSecrets = backend.networkSecrets;
            service = std::make_shared<Engine::Backend::BackendService>(settings);
            EXPECT_TRUE(service->Open());
        }
        return *service;
    }

    // A newer map 900 on the service than the device has, so the logo downloads one map.
    void PublishNewMap() {
        std::optional<Engine::JsonValue> map = Engine::JsonValue::Parse(
            Engine::Resources::LoadText(Quabb::MapController::GetMapPath(3)).value_or("{}"));
        ASSERT_TRUE(map.has_value());
        map->Set("b", 900);
        Engine::JsonValue entry = Engine::JsonValue::MakeObject();
        entry.Set("a", "0.11");
        entry.Set("c", 1);
        entry.Set("d", 900);
        Engine::JsonValue list = Engine::JsonValue::MakeArray();
        list.Push(std::move(entry));
        Engine::JsonValue manifest = Engine::JsonValue::MakeObject();
        manifest.Set("a", std::move(list));
        ASSERT_TRUE(Service().SetGameValue("private", "MapManifest", Engine::JsonValue(manifest.Dump())));
        ASSERT_TRUE(Service().SetGameValue("private", Quabb::MapManifest::CreateKeyFromID(900),
                                           Engine::JsonValue(map->Dump())));
    }

    // Steps with a moment of real time per frame (web requests answer on a worker) until
    // `done` holds; the frame count, or -1 after `limit` frames.
    int StepUntil(const std::function<bool()>& done, int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            Step();
            if (done()) return frame;
        }
        return -1;
    }
    static bool InMainMenu() {
        return Engine::Scenes::Active().Name() == "MainMenu" && !LoadingHandler::IsLoading();
    }

    void Shot(const char* name) {
        EXPECT_TRUE(Engine::WritePng(host->Draw().ScreenBuffer(), TestSupport::OutputPath(name)));
    }

    Engine::Backend::ClientSettings backend;
    std::shared_ptr<Engine::Backend::BackendService> service;
};

// How the back end behaves on the way through the logo scene.
enum class Road { Online, Offline, LoginFails, SetupFails, DownloadHangs };

struct BootRow {
    const char* name;
    Road road;
    bool loggedIn;
    bool timedOut;            // the logo gave up waiting
    std::string downloadLine; // the logo's download line when it leaves
};

TEST_F(LogoSceneTest, BootReachesTheMainMenuThroughTheLogoExactlyOnce) {
    const std::vector<BootRow> rows = {
        {"online, one new map", Road::Online, true, false, "Download maps: 1/1..."},
        {"offline: the service cannot be reached", Road::Offline, false, false, ""},
        {"the game-services sign-in fails", Road::LoginFails, false, false, ""},
        {"the back end cannot be set up", Road::SetupFails, false, false, ""},
        {"the map download never answers", Road::DownloadHangs, true, true, ""},
    };
    for (const BootRow& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        Engine::Log::SetEnabled(true);
        switch (row.road) {
        case Road::Online:
            PublishNewMap();
            break;
        // Nothing listens on port 1 of the loopback.
        case Road::Offline:
            backend.address = "http://127.0.0.1:1";
            break;
        case Road::LoginFails:
            Engine::LocalGameAccount::Instance().Configure({"local-player-0001", "Player", false, false});
            break;
        case Road::SetupFails: {
            // The database's folder is a file.
            const std::filesystem::path blocker =
                std::filesystem::path(Engine::Paths::PersistentDataPath()) / "blocked";
            std::ofstream(blocker) << "not a folder";
            backend.databasePath = (blocker / "service.sqlite").string();
            break;
        }
        case Road::DownloadHangs:
            PublishNewMap();
            // Added before the logo's handler: the manifest's request fails once on its way,
            // and its retry is not due for a minute.
            Quabb::CloudFeatures::Event_CloudInitialized().Add([](const Engine::Backend::Cloud& cloud) {
                cloud.Failures().FailUnreachable("game.value.get");
                cloud.SetFailedRequestHook(
                    [](Engine::Backend::FailedRequest& request) { request.RetryIn(60000); });
            });
            break;
        }
        Quabb::CloudFeatures::SetClientSettingsForTests(backend);

        ChangeJournal journal;
        std::string lineAtExit;
        float logoTime = -1.0f;
        BootToLogo();
        const float start = Engine::Time::UnscaledTime();
        Logo* logo = TheLogo();
        ASSERT_NE(logo, nullptr);
        const float minimum = 2.0f * logo->FadeDuration + logo->VisibleDuration;
        const int frames = StepUntil(
            [&] {
                if (Logo* live = TheLogo(); live != nullptr && live->HasLeft() && logoTime < 0.0f) {
                    logoTime = Engine::Time::UnscaledTime() - start;
                    lineAtExit = live->DownloadText.Get() ? live->DownloadText.Get()->Text() : "?";
                }
                return InMainMenu();
            },
            2000);
        ASSERT_GT(frames, 0);
        // Long enough for a late answer to try leaving again.
        Step(200);

        EXPECT_TRUE(InMainMenu());
        EXPECT_EQ(journal.Count("before 4"), 1);
        EXPECT_EQ(journal.Count("after 4 in MainMenu"), 1);
        EXPECT_EQ(journal.seen.size(), 4u);
        EXPECT_GE(logoTime, minimum - Quabb::kFrameTime) << "the logo stays for its fades and visible time";
        if (row.timedOut) {
            EXPECT_GE(logoTime, Logo::BackendWaitLimit);
            EXPECT_LT(logoTime, Logo::BackendWaitLimit + 2.0f);
        } else {
            EXPECT_LT(logoTime, minimum + 1.0f) << "the logo leaves once the back end has ended";
        }
        EXPECT_EQ(Engine::Log::Contains("did not answer in time", Engine::LogLevel::Warning), row.timedOut);
        EXPECT_EQ(lineAtExit, row.downloadLine);
        EXPECT_EQ(Quabb::LoginFeatures::IsGamerLoggedIn(false), row.loggedIn);
        if (row.road == Road::Online) {
            EXPECT_TRUE(std::filesystem::exists(Quabb::MapController::DownloadedMapPath(900)));
        }
        if (row.road == Road::SetupFails) {
            EXPECT_TRUE(Engine::Log::Contains("could not open its database", Engine::LogLevel::Error));
        }
    }
}

TEST_F(LogoSceneTest, AManifestGoneWhenTheCloudIsReadyIsStartedEmptyBeforeTheDownload) {
    PublishNewMap();
    Quabb::CloudFeatures::SetClientSettingsForTests(backend);
    // Runs before the logo's handler, as a first start without a stored manifest would look.
    Quabb::CloudFeatures::Event_CloudInitialized().Add([](const Engine::Backend::Cloud&) {
        std::filesystem::remove(StorageManager::GetFileName(Engine::Reflect::TypeOf<Quabb::MapManifest>()));
    });
    host->Boot();
    ASSERT_GT(StepUntil(InMainMenu, 2000), 0);
    ASSERT_TRUE(StorageManager::HasLocalSave<Quabb::MapManifest>());
    const auto stored = StorageManager::Data<Quabb::MapManifest>();
    ASSERT_EQ(stored->Info.size(), 1u) << "only the downloaded map, none of the built-in list";
    EXPECT_EQ(stored->Info[0].MapID, 900);
}

TEST_F(LogoSceneTest, EveryChangeRaisesItsThreeEventsInOrderAroundTheDim) {
    host->Boot();
    ChangeJournal journal;
    ASSERT_TRUE(RunUntilScene("MainMenu", 2000));
    AppController::LoadMap(0);
    ASSERT_TRUE(RunUntilScene("GameScene"));
    AppController::LoadMainMenu();
    ASSERT_TRUE(RunUntilScene("MainMenu"));

    const std::vector<std::string> expected = {"before 4", "started", "after 4 in MainMenu",  "finished",
                                               "before 5", "started", "after 5 in GameScene", "finished",
                                               "before 4", "started", "after 4 in MainMenu",  "finished"};
    EXPECT_EQ(journal.seen, expected);
    // The new scene is built behind a dark screen and shown once the dim has cleared.
    for (std::size_t i = 0; i < journal.seen.size(); ++i) {
        SCOPED_TRACE(journal.seen[i]);
        const std::string& event = journal.seen[i];
        if (event == "started" || event == "finished" || event.starts_with("after")) {
            EXPECT_FLOAT_EQ(journal.alphas[i], event.starts_with("after") ? 1.0f : 0.0f);
        }
    }
}

TEST_F(LogoSceneTest, TheDimFadesOverAQuarterSecondAlsoWhileTheGameIsStopped) {
    host->Boot();
    ASSERT_TRUE(RunUntilScene("MainMenu", 2000));
    // A pause panel holds the time scale at 0 when its exit leads to the main menu.
    GameManager::AddTimeScaleModifier(AppController::TIMESCALE_PAUSESTATE, 0.0f);
    ChangeJournal journal;
    AppController::LoadMainMenu();
    const int toDark = StepUntil([&] { return journal.Count("after 4 in MainMenu") == 1; }, 400);
    ASSERT_GT(toDark, 0);
    const int toClear = StepUntil([&] { return journal.Count("finished") == 1; }, 400);
    ASSERT_GT(toClear, 0);
    const int fadeFrames = static_cast<int>(LoadingGUIInternal::Instance()->FadeDuration / Quabb::kFrameTime);
    EXPECT_GE(toDark, fadeFrames);
    EXPECT_GE(toClear, fadeFrames);
    EXPECT_LE(toClear, fadeFrames + 2) << "the fade-out takes its quarter second and no more";
}

TEST_F(LogoSceneTest, TheLogosPicturesAreLetGoOnceTheMenuIsIn) {
    UseBuiltContent();
    host->Boot();
    Engine::Ref<Engine::Texture> backdrop, logo;
    const int shown = StepUntil(
        [&] {
            for (Vexo::UI::RuntimeImage* image : Engine::FindComponents<Vexo::UI::RuntimeImage>()) {
                if (image->MainTexture() == nullptr) continue;
                if (image->Owner().Name() == "Backdrop") backdrop = image->MainTexture();
                if (image->Owner().Name() == "LogoImage") logo = image->MainTexture();
            }
            return backdrop && logo;
        },
        2000);
    ASSERT_GT(shown, 0) << "the logo draws its backdrop and its picture";
    EXPECT_NE(backdrop.Get(), logo.Get());
    EXPECT_EQ(logo->Width(), 768) << "the picture's own texture, not an atlas page";
    EXPECT_FALSE(Vexo::RuntimeAtlas::Atlases().contains("Logo")) << "no atlas for two pictures drawn once";
    ASSERT_TRUE(RunUntilScene("MainMenu", 2000));
    // The panel lets go once its dim has faded out.
    Step(static_cast<int>(LoadingGUIInternal::Instance()->FadeDuration / Quabb::kFrameTime) + 4);
    EXPECT_FALSE(backdrop) << "the decoded backdrop is freed with the logo";
    EXPECT_FALSE(logo) << "and the logo's picture";
}

TEST_F(LogoSceneTest, LargeBlocksFreedOnceTheMenuIsInGoBackToTheSystem) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the setting is the GNU C library's own allocator's";
#else
    // Through pointers the compiler cannot see through, so no allocation is folded away.
    void* (*volatile allocate)(std::size_t) = &std::malloc;
    void (*volatile release)(void*) = &std::free;
    constexpr std::size_t kPicture = 1024 * 1024 * 4;
    // A large free at start lifts the library's own mapping limit above the picture's size.
    void* early = allocate(kPicture);
    ASSERT_NE(early, nullptr);
    std::memset(early, 1, kPicture);
    release(early);

    host->Boot();
    ASSERT_TRUE(RunUntilScene("MainMenu", 2000));
    Step(static_cast<int>(LoadingGUIInternal::Instance()->FadeDuration / Quabb::kFrameTime) + 4);
    const std::size_t before = mallinfo2().hblkhd;
    void* late = allocate(kPicture);
    ASSERT_NE(late, nullptr);
    std::memset(late, 2, kPicture);
    EXPECT_GE(mallinfo2().hblkhd, before + kPicture) << "mapped on its own, so its free gives it back";
    release(late);
#endif
}

TEST_F(LogoSceneTest, ThePanelEmptiesThePoolsAfterItsFadeInAndKeepsWhatTheOverlayMade) {
    Engine::Templates::Register("Tests/Pooled", [](Engine::SceneObject&) {});
    host->Boot();
    ASSERT_TRUE(RunUntilScene("MainMenu", 2000));
    const Engine::SceneObject* source = Engine::Templates::Find("Tests/Pooled");
    PoolManagement::ObjectPool::Precache(source, 2);
    ASSERT_NE(PoolManagement::ObjectPool::PoolOf(source), nullptr);

    int pooledAtStart = -1, pooledInBetween = -1;
    struct StartWatch : Quabb::ISceneLoadStartedListener {
        std::function<void()> seen;
        void OnSceneLoadStarted() override { seen(); }
    } watch;
    watch.seen = [&] { pooledAtStart = PoolManagement::ObjectPool::PoolOf(source)->Count(); };
    EventQueue::SceneLoadStartedListeners().Add(&watch);
    // Made while the overlay scene is the active one, between the scenes.
    Engine::Ref<Engine::SceneObject> madeInBetween;
    const int token = GameManager::OnBeforeLevelLoaded().Add([&] {
        pooledInBetween = PoolManagement::ObjectPool::PoolOf(source)->Count();
        madeInBetween = Engine::SceneObject::Create("MadeInBetween");
    });
    AppController::LoadMap(0);
    ASSERT_TRUE(RunUntilScene("GameScene"));
    EventQueue::SceneLoadStartedListeners().Remove(&watch);
    GameManager::OnBeforeLevelLoaded().Remove(token);
    // The overlay's unload ends a few frames after the change.
    Step(2 * Engine::Scenes::LoadFrames() + 2);

    EXPECT_EQ(pooledAtStart, 2);
    EXPECT_EQ(pooledInBetween, 0) << "the fade-in ends by emptying the pools";
    ASSERT_NE(madeInBetween.Get(), nullptr) << "the overlay's unload leaves what it held";
    EXPECT_EQ(madeInBetween->GetScene().Name(), "GameScene");
    EXPECT_FALSE(Engine::Scenes::ByName("Loading").IsLoaded());
}

TEST_F(LogoSceneTest, ScreenshotsOfTheLogoAndOfTheLoadingPanelMidFade) {
    UseBuiltContent();
    PublishNewMap();
    Quabb::CloudFeatures::SetClientSettingsForTests(backend);
    BootToLogo();
    Logo* logo = TheLogo();
    ASSERT_NE(logo, nullptr);
    Step(static_cast<int>((logo->FadeDuration + logo->VisibleDuration * 0.5f) / Quabb::kFrameTime));
    Shot("logo-scene.png");
    // The logo's own colours stand over the backdrop in the middle of the screen.
    // Pixels count from the bottom left.
    const Engine::RenderTarget& screen = host->Draw().ScreenBuffer();
    ASSERT_EQ(screen.Width(), 1366);
    ASSERT_EQ(screen.Height(), 768);
    const Engine::Color32 corner = screen.GetPixel32(20, 20);
    const Engine::Color32 letterQ = screen.GetPixel32(365, 420);
    EXPECT_GT(letterQ.r, 180) << "the orange first letter";
    EXPECT_LT(corner.r, 140) << "the dark violet rim of the backdrop";
    EXPECT_EQ(logo->DownloadText->Text(), "Download maps: 1/1...");

    StepUntil([] { return DimAlpha() > 0.4f; }, 600);
    const float alpha = DimAlpha();
    EXPECT_GT(alpha, 0.4f);
    EXPECT_LT(alpha, 0.8f);
    Shot("loading-panel-mid-fade.png");
    const Engine::Color32 dimmed = host->Draw().ScreenBuffer().GetPixel32(20, 20);
    EXPECT_LT(dimmed.r, corner.r) << "the dim darkens the backdrop";
}

} // namespace

} // namespace AppTests
