// The game's process killed outright at random moments, again and again: the saved record
// always reads and never loses progress.

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include "Engine/json/JsonValue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

namespace {

std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The stored progress: each completed map's id and best score.
std::map<long long, long long> Progress(const std::string& record, std::string& error) {
    std::map<long long, long long> best;
    const std::optional<Engine::JsonValue> value = Engine::JsonValue::Parse(record, &error);
    if (!value) return best;
    const Engine::JsonValue* levels = value->Find("a");
    if (levels == nullptr) {
        error = "no completed maps in the record";
        return best;
    }
    for (const Engine::JsonValue& level : levels->AsArray()) {
        const Engine::JsonValue* id = level.Find("a");
        const Engine::JsonValue* score = level.Find("b");
        if (id != nullptr && score != nullptr) best[id->AsInteger()] = score->AsInteger();
    }
    return best;
}

TEST(KillTest, AKilledGameNeverLosesOrDamagesTheSavedRecord) {
    TestSupport::TempFolder folder("quabb-kill");
    const std::string game = TestSupport::GameProgram();
    const std::string log = folder / "game.log";
    const std::vector<std::string> environment = {"XDG_DATA_HOME=" + folder.Path()};
    const std::filesystem::path documents = std::filesystem::path(folder.Path()) / "quabb" / "Documents";
    const std::filesystem::path recordFile = documents / "Quabb.QuabbData";

    // A first start makes the record; progress on three maps is then written into it, as
    // a player who has played them would have it.
    ASSERT_EQ(TestSupport::RunProgram({game, "--headless", "--frames", "60"}, environment, log), 0)
        << Contents(log);
    std::string record = Contents(recordFile);
    const std::size_t empty = record.find("\"a\":[]");
    ASSERT_NE(empty, std::string::npos) << record;
    record.replace(empty, 6, R"("a":[{"a":1,"b":9000,"c":3},{"a":2,"b":7000,"c":2},{"a":3,"b":5000,"c":1}])");
    std::ofstream(recordFile, std::ios::binary | std::ios::trunc) << record;
    std::string error;
    const std::map<long long, long long> start = Progress(record, error);
    ASSERT_EQ(start.size(), 3u) << error;

    std::mt19937 random(20261228u);
    std::map<long long, long long> previous = start;
    for (int kill = 0; kill < 50; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        // Start-up (where the record is read, merged with the back end's and written) and the
        // first seconds of a map.
        const std::string map = std::to_string(1 + static_cast<int>(random() % 4));
        {
            TestSupport::ChildProcess child({game, "--headless", "--map", map, "--frames", "1000000"},
                                            environment, log);
            ASSERT_TRUE(child.Started());
            std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 900));
            child.Signal(SIGKILL);
            child.Wait();
        }
        const std::string now = Contents(recordFile);
        ASSERT_FALSE(now.empty()) << "the record is gone";
        const std::map<long long, long long> progress = Progress(now, error);
        ASSERT_FALSE(progress.empty()) << error << "\n" << now;
        for (const auto& [id, score] : previous) {
            ASSERT_TRUE(progress.count(id) != 0) << "map " << id << " lost";
            EXPECT_GE(progress.at(id), score) << "map " << id << " went back";
        }
        previous = progress;
    }
    // After all that, a normal start reads the record as it is and sets nothing aside.
    ASSERT_EQ(TestSupport::RunProgram({game, "--headless", "--frames", "60"}, environment, log), 0)
        << Contents(log);
    EXPECT_EQ(Progress(Contents(recordFile), error), previous) << error;
    for (const auto& entry : std::filesystem::directory_iterator(documents)) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find(".corrupt"), std::string::npos) << "set aside as damaged: " << name;
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << "left behind: " << name;
    }
}

} // namespace
