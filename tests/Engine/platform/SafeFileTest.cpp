// The crash-safe writer leaves a file that already holds the bytes alone (no new file, no flush)
// and replaces it whenever the content or the wanted permissions differ.

#include "Engine/platform/SafeFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <sys/stat.h>

namespace {

// One change to a file that holds "saved record" with mode 0640. An empty mode asks for no
// particular permissions, and the file must then keep 0640.
struct ReplaceCase {
    const char* name;
    std::string bytes;
    std::optional<mode_t> mode;
    bool rewritten;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in place of its
// fields.
void PrintTo(const ReplaceCase& c, std::ostream* out) { *out << c.name; }

class SafeFileReplaceTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(SafeFileReplaceTest, AFileIsReplacedOnlyWhenItsContentOrModeWouldChange) {
    const ReplaceCase& c = GetParam();
    const TestSupport::TempFolder folder("quabb-safe-file");
    const std::string path = folder / "record";
    ASSERT_TRUE(Engine::SafeFile::Replace(path, "saved record", 0640));
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    ASSERT_EQ(Engine::SafeFile::ReplaceOrError(path, c.bytes, c.mode), 0);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    // The old file still exists while the new one is written, so the two have different inode
    // numbers. An unchanged number shows the file was left alone.
    EXPECT_EQ(after.st_ino != before.st_ino, c.rewritten) << "a replace renames a new file over the old";
    EXPECT_EQ(Engine::SafeFile::Read(path), c.bytes);
    // The mask 07777 also covers the set-user-ID, set-group-ID and sticky bits.
    EXPECT_EQ(after.st_mode & 07777, c.mode.value_or(0640));
}

// "saved recorD" has the length of "saved record", so comparing sizes alone would miss that
// change.
INSTANTIATE_TEST_SUITE_P(
    Contents, SafeFileReplaceTest,
    ::testing::Values(ReplaceCase{"the same bytes", "saved record", std::nullopt, false},
                      ReplaceCase{"the same bytes and mode", "saved record", 0640, false},
                      ReplaceCase{"the same bytes, another mode", "saved record", 0600, true},
                      ReplaceCase{"other bytes of the same length", "saved recorD", std::nullopt, true},
                      ReplaceCase{"a longer content", "saved record!", std::nullopt, true},
                      ReplaceCase{"a shorter content", "saved", std::nullopt, true},
                      ReplaceCase{"an empty content", "", std::nullopt, true}));

} // namespace
