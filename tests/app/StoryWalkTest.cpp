// `quabb --story` told to stop part-way: it ends at once with a failed walk instead of playing
// every map first.

#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

namespace {

TEST(StoryWalkTest, AnInterruptEndsTheWalkBeforeItsEnd) {
    TestSupport::TempFolder folder("quabb-story-stop");
    const std::string log = folder / "story.log";
    TestSupport::ChildProcess story({TestSupport::GameProgram(), "--story"},
                                    {"XDG_DATA_HOME=" + folder.Path()}, log);
    ASSERT_TRUE(story.Started());
    // The walk's first line comes once the signal handlers are set and the game has booted.
    bool walking = false;
    for (int wait = 0; wait < 1200 && !walking; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        walking = TestFiles::Read(log).find("walking the story") != std::string::npos;
    }
    ASSERT_TRUE(walking) << TestFiles::Read(log);
    story.Signal(SIGINT);
    EXPECT_EQ(story.Wait(), 1);
    const std::string output = TestFiles::Read(log);
    EXPECT_NE(output.find("stopped before the end of the walk"), std::string::npos) << output;
    EXPECT_EQ(output.find("the story played"), std::string::npos) << output;
}

} // namespace
