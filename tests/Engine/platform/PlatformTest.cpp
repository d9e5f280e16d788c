/*
 * Checks the folder paths, the clock and the clipboard, which keep process-wide state behind
 * static calls. The tests therefore put that state back: the path tests before and after each run,
 * the clipboard test at both ends, the clock test at its end. Path defaults are read under
 * environment variables set for one scope, while a manual clock and a recording clipboard replace
 * the system's own.
 */
#include "Engine/platform/Clipboard.h"
#include "Engine/platform/Clock.h"
#include "Engine/platform/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

using Engine::Clipboard;
using Engine::Clock;
using Engine::Paths;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        // The old value is copied because the pointer from getenv may no longer hold after setenv
        // or unsetenv.
        if (const char* old = std::getenv(name)) old_ = old;
        // Null and "" differ: null removes the variable, "" leaves it set but empty. The path
        // cases use both.
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        // No stored value means the variable was not set before, so it is removed again and not
        // left empty.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override { Paths::ResetForTests(); }
    void TearDown() override { Paths::ResetForTests(); }
};

TEST_F(PathsTest, PersistentDataPathDefaultsFollowTheEnvironment) {
    struct Case {
        const char* dataHome;
        const char* home;
        const char* expected;
    };
    // An absolute data home wins and loses its slash: "/data/" gives "/data/quabb". Unset, empty
    // or relative, it is passed over and the path is built from HOME with "/.local/share/quabb"
    // added.
    const Case cases[] = {
        {"/data/", "/home/p", "/data/quabb"},
        {nullptr, "/home/p/", "/home/p/.local/share/quabb"},
        {"", "/home/p", "/home/p/.local/share/quabb"},
        {"relative/dir", "/home/p", "/home/p/.local/share/quabb"},
    };
    for (const Case& c : cases) {
        // There is no reset between rows, so the default has to follow the variables as they are
        // at each call.
        ScopedEnvironment dataHome("XDG_DATA_HOME", c.dataHome);
        ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(Paths::PersistentDataPath(), c.expected) << (c.dataHome ? c.dataHome : "(unset)");
    }
}

TEST_F(PathsTest, SetPathsLoseTheirTrailingSlashAndResetRestoresDefaults) {
    Paths::SetPersistentDataPath("/tmp/save//");
    Paths::SetApplicationDataPath("/opt/game/Assets/");
    EXPECT_EQ(Paths::PersistentDataPath(), "/tmp/save");
    EXPECT_EQ(Paths::ApplicationDataPath(), "/opt/game/Assets");
    // Until it is set by itself, the streaming folder follows the application folder.
    EXPECT_EQ(Paths::StreamingAssetsPath(), "/opt/game/Assets/StreamingAssets");
    Paths::SetStreamingAssetsPath("/srv/stream/");
    EXPECT_EQ(Paths::StreamingAssetsPath(), "/srv/stream");
    // The root keeps its only slash, as stripping it would leave an empty path.
    Paths::SetPersistentDataPath("/");
    EXPECT_EQ(Paths::PersistentDataPath(), "/");

    Paths::ResetForTests();
    EXPECT_NE(Paths::PersistentDataPath(), "/");
    EXPECT_NE(Paths::StreamingAssetsPath(), "/srv/stream");
}

TEST_F(PathsTest, ApplicationDataDefaultsToTheAssetsFolderOfTheTree) {
    {
        ScopedEnvironment root("QUABB_ROOT", "/checkout/");
        EXPECT_EQ(Paths::ApplicationDataPath(), "/checkout/Assets");
        EXPECT_EQ(Paths::StreamingAssetsPath(), "/checkout/Assets/StreamingAssets");
    }
    ScopedEnvironment root("QUABB_ROOT", nullptr);
    const std::string path = Paths::ApplicationDataPath();
    // "/Assets" has 7 characters; on a shorter path size() - 7 would wrap around and substr would
    // throw.
    ASSERT_GE(path.size(), 7u);
    EXPECT_EQ(path.substr(path.size() - 7), "/Assets");
}

TEST(ClockTest, TicksCountFromYearOneAndTestsCanSetTheClock) {
    const std::int64_t unixSeconds = static_cast<std::int64_t>(std::time(nullptr));
    const std::int64_t now = Clock::UtcNow();
    const std::int64_t expected = Clock::kUnixEpochTicks + unixSeconds * Clock::kTicksPerSecond;
    // Five seconds of slack, since time() gives whole seconds and the two clocks are read one
    // after the other.
    EXPECT_LT(std::llabs(now - expected), 5 * Clock::kTicksPerSecond);

    // 2024-03-05 07:08:09.999 UTC
    const std::int64_t stamp = 638452192899990000LL;
    Engine::ManualClock manual(stamp);
    Clock::SetForTests(&manual);
    EXPECT_EQ(Clock::UtcNow(), stamp);
    manual.Advance(10000);
    EXPECT_EQ(Clock::UtcNow(), stamp + 10000);
    // Takes the manual clock out before it goes out of scope.
    Clock::SetForTests(nullptr);
    EXPECT_NE(Clock::UtcNow(), stamp + 10000);
    Clock::ResetForTests();
}

// GetText returns a fixed text and not the last one set, so a read shows whether the backend was
// asked.
class RecordingClipboard : public Engine::IClipboardBackend {
public:
    std::string GetText() override { return "from system"; }
    void SetText(std::string_view text) override { last.assign(text); }
    std::string last;
};

TEST(ClipboardTest, KeepsTextInMemoryUnlessABackendIsSet) {
    Clipboard::ResetForTests();
    EXPECT_EQ(Clipboard::Get(), "");
    Clipboard::Set("copied \xE2\x9C\x93");
    EXPECT_EQ(Clipboard::Get(), "copied \xE2\x9C\x93");

    RecordingClipboard backend;
    Clipboard::SetBackend(&backend);
    Clipboard::Set("to system");
    EXPECT_EQ(backend.last, "to system");
    EXPECT_EQ(Clipboard::Get(), "from system");
    Clipboard::SetBackend(nullptr);
    // The text from before the backend is back: "to system" went to the backend alone and did not
    // replace the one in memory.
    EXPECT_EQ(Clipboard::Get(), "copied \xE2\x9C\x93");

    Clipboard::ResetForTests();
    EXPECT_EQ(Clipboard::Get(), "");
}

} // namespace
