/*
 * Checks FileHelper's readers and writers on real files in a temporary folder, comparing raw bytes
 * so that encoding and line ends are visible. Readers are tested for byte order marks, line
 * splitting and error types. Writers are tested for exact output and for replacing a file through
 * a temporary one, which a hook interrupts to show that the old content survives. The throwing
 * writers and their Try counterparts are run on the same failures: the first pass the error on,
 * the second return false.
 */
#include "ExternalShared/serialization/FileHelper.h"

#include "Engine/HostTestSupport.h"
#include "ExternalShared/collections/Errors.h"
#include "FileHelperTestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

using Vexo::Helpers::FolderNotFoundError;
using Vexo::Helpers::FileHelper;
using Vexo::Helpers::FileNotFoundError;

namespace {

// A hook set for a test is the game's and ends with its host.
class FileHelperTest : public HostTests::HostTest {
protected:
    TestFolder folder_;
};

// The braces hold two iterators, so the range constructor copies the characters as bytes.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST_F(FileHelperTest, TextIsWrittenAsUtf8WithoutAByteOrderMark) {
    const std::string path = folder_ / "text.txt";
    FileHelper::WriteAllText(path, "h\xC3\xA9llo");
    EXPECT_EQ(folder_.Get("text.txt"), "h\xC3\xA9llo");
    // Writing empty text must still replace the file, leaving it with zero bytes.
    FileHelper::WriteAllText(path, "");
    EXPECT_EQ(folder_.Get("text.txt"), "");
}

TEST_F(FileHelperTest, ReadingHonoursAByteOrderMark) {
    // "hé" in every encoding a mark can name, and without a mark.
    const std::pair<const char*, std::string> cases[] = {
        {"none", "h\xC3\xA9"},
        {"utf-8", "\xEF\xBB\xBFh\xC3\xA9"},
        {"utf-16 le", std::string("\xFF\xFEh\0\xE9\0", 6)},
        {"utf-16 be", std::string("\xFE\xFF\0h\0\xE9", 6)},
        {"utf-32 le", std::string("\xFF\xFE\0\0h\0\0\0\xE9\0\0\0", 12)},
        {"utf-32 be", std::string("\0\0\xFE\xFF\0\0\0h\0\0\0\xE9", 12)},
    };
    // The UTF-32 little-endian mark begins with the same two bytes, FF FE, as the UTF-16 one, so
    // the longer mark has to be tested first. Otherwise that file would be read as UTF-16 with a
    // NUL after its mark.
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        folder_.Put("in.txt", bytes);
        EXPECT_EQ(FileHelper::ReadAllText(folder_ / "in.txt"), "h\xC3\xA9");
        // The byte reader neither decodes nor drops the mark: the UTF-16 file gives 6 bytes, the
        // UTF-32 file 12.
        EXPECT_EQ(FileHelper::ReadAllBytes(folder_ / "in.txt").size(), bytes.size());
    }
}

TEST_F(FileHelperTest, LinesSplitAtEveryKindOfLineEnd) {
    // A carriage return followed by a new line is one line end. An end after the last line does
    // not start another line, so "a\n" is one line, while "\n\n" is two empty ones. An empty file
    // has no lines.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"", {}},           {"a", {"a"}},
        {"a\n", {"a"}},     {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"\n\n", {"", ""}}, {"\xEF\xBB\xBFx\r\n", {"x"}},
    };
    for (const auto& [text, lines] : cases) {
        folder_.Put("lines.txt", text);
        EXPECT_EQ(FileHelper::ReadAllLines(folder_ / "lines.txt"), lines) << text;
        EXPECT_EQ(FileHelper::GetLinesFromFile(folder_ / "lines.txt"), lines) << text;
        // The lazy reader has to split exactly like the two that return a whole list.
        std::vector<std::string> lazy;
        for (const std::string& line : FileHelper::GetFileByLines(folder_ / "lines.txt"))
            lazy.push_back(line);
        EXPECT_EQ(lazy, lines) << text;
    }
}

TEST_F(FileHelperTest, LineWritersDifferOnlyInTheLastLineEnd) {
    // Joining puts an end between lines; WriteAllLines puts one after each line, the last
    // included.
    FileHelper::WriteLinesToFile({"a", "b"}, folder_ / "joined.txt");
    FileHelper::WriteAllLines(folder_ / "lines.txt", {"a", "b"});
    EXPECT_EQ(folder_.Get("joined.txt"), "a\nb");
    EXPECT_EQ(folder_.Get("lines.txt"), "a\nb\n");
}

TEST_F(FileHelperTest, AppendAddsALineAndCreatesTheFile) {
    const std::string path = folder_ / "log.txt";
    FileHelper::AppendText(path, "one");
    FileHelper::AppendText(path, "two");
    EXPECT_EQ(folder_.Get("log.txt"), "one\ntwo\n");
    // The file is created on demand, its folder is not.
    EXPECT_THROW(FileHelper::AppendText(folder_ / "missing/log.txt", "x"), FolderNotFoundError);
}

TEST_F(FileHelperTest, ByteRangeWriteTakesCountBeforeStart) {
    const std::string path = folder_ / "part.bin";
    // Count 3 from start 2 takes the bytes at 2, 3 and 4, "cde". The two numbers have the same
    // type, so swapping them compiles and would write "def".
    FileHelper::WriteAllBytes(path, Bytes("abcdef"), 3, 2);
    EXPECT_EQ(folder_.Get("part.bin"), "cde");
    // A range outside the buffer is refused before the old content is touched.
    EXPECT_THROW(FileHelper::WriteAllBytes(path, Bytes("abc"), 3, 1), std::invalid_argument);
    EXPECT_THROW(FileHelper::WriteAllBytes(path, Bytes("abc"), -1, 0), std::invalid_argument);
    // A start of 5 lies past the three bytes; the Try form reports this as false where the other
    // throws.
    EXPECT_FALSE(FileHelper::TryWriteAllBytes(path, Bytes("abc"), 1, 5));
    EXPECT_EQ(folder_.Get("part.bin"), "cde");
    // The start may equal the size when the count is zero. It is a valid empty range, and the file
    // becomes empty.
    EXPECT_TRUE(FileHelper::TryWriteAllBytes(path, Bytes("abc"), 0, 3));
    EXPECT_EQ(folder_.Get("part.bin"), "");
}

TEST_F(FileHelperTest, TryWritersIntoAMissingFolderReturnFalseAndCreateNothing) {
    EXPECT_FALSE(FileHelper::TryWriteAllText(folder_ / "missing/a.txt", "x"));
    EXPECT_FALSE(FileHelper::TryWriteAllBytes(folder_ / "missing/a.bin", Bytes("x")));
    // Neither the folder nor a leftover temporary file may appear after the failure.
    EXPECT_FALSE(folder_.Has("missing"));
    EXPECT_TRUE(folder_.Entries().empty());
    EXPECT_THROW(FileHelper::WriteAllText(folder_ / "missing/a.txt", "x"), FolderNotFoundError);
    // A folder in the way is a failure too, and stays a folder.
    std::filesystem::create_directory(folder_ / "dir");
    EXPECT_FALSE(FileHelper::TryWriteAllText(folder_ / "dir", "x"));
    EXPECT_TRUE(std::filesystem::is_directory(folder_ / "dir"));
}

TEST_F(FileHelperTest, AnInterruptedReplaceKeepsTheOldContent) {
    const std::string path = folder_ / "save";
    FileHelper::WriteAllText(path, "old");
    std::string seenTemp;
    // The hook runs after the temporary file is written and before it takes the target's place. It
    // captures locals by reference, so it must be cleared or replaced before this test's variables
    // go away.
    FileHelper::SetBeforeReplaceHookForTests([&](const std::string& temp) {
        seenTemp = temp;
        // The new bytes are complete beside the target before it is replaced.
        EXPECT_EQ(std::filesystem::path(temp).parent_path(), std::filesystem::path(path).parent_path());
        std::ifstream in(temp, std::ios::binary);
        // Compares only the start because WriteAllLines adds a line end after the text.
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}).starts_with("new content"));
        throw std::runtime_error("power cut");
    });
    // The Try writers turn the hook's exception into false, while WriteAllLines lets the same
    // runtime_error through unchanged.
    EXPECT_FALSE(FileHelper::TryWriteAllText(path, "new content"));
    EXPECT_FALSE(FileHelper::TryWriteAllBytes(path, Bytes("new content")));
    EXPECT_THROW(FileHelper::WriteAllLines(path, {"new content"}), std::runtime_error);
    // Proves that the hook ran; without this, writers that failed earlier would pass the checks
    // below.
    EXPECT_FALSE(seenTemp.empty());
    EXPECT_EQ(FileHelper::ReadAllText(path), "old");
    EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"save"}); // no temporary file left

    FileHelper::SetBeforeReplaceHookForTests(nullptr);
    EXPECT_TRUE(FileHelper::TryWriteAllText(path, "new"));
    EXPECT_EQ(FileHelper::ReadAllText(path), "new");
    EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"save"});
}

// A replace puts a different file under the old name, so the old permissions have to be carried
// over or they would be lost.
TEST_F(FileHelperTest, ReplaceKeepsThePermissionsOfTheFile) {
    const std::string path = folder_ / "secret";
    FileHelper::WriteAllText(path, "a");
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    FileHelper::WriteAllText(path, "b");
    // The mask leaves just the read, write and execute bits for owner, group and others.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(FileHelperTest, ReadersReportMissingFilesAndFolders) {
    // A missing file and a missing parent folder are told apart by error type. Opening a folder as
    // if it were a file is a FileError.
    EXPECT_THROW(FileHelper::ReadAllBytes(folder_ / "none.txt"), FileNotFoundError);
    EXPECT_THROW(FileHelper::ReadAllText(folder_ / "no/none.txt"), FolderNotFoundError);
    EXPECT_THROW(FileHelper::ReadAllLines(folder_.Path()), Vexo::Helpers::FileError);
    EXPECT_THROW(FileHelper::ContainsString(folder_ / "none.txt", "x"), FileNotFoundError);
}

TEST_F(FileHelperTest, LazyLinesOpenOnTheFirstStepAndOnlyOnce) {
    auto missing = FileHelper::GetFileByLines(folder_ / "later.txt"); // nothing touched yet
    folder_.Put("later.txt", "1\n2\n");
    // The first step opens the file, which is why one created after GetFileByLines is still found.
    auto it = missing.begin();
    EXPECT_TRUE(missing.IsOpen());
    EXPECT_EQ(*it, "1");
    ++it;
    EXPECT_EQ(*it, "2");
    ++it;
    EXPECT_EQ(it, missing.end());
    EXPECT_FALSE(missing.IsOpen()); // closed at the end
    // The sequence can be walked once; asking for a second start is an error, not a rewind.
    EXPECT_THROW(missing.begin(), Vexo::NotSupportedError);

    auto absent = FileHelper::GetFileByLines(folder_ / "absent.txt");
    // A missing file is reported here, not by the GetFileByLines call above.
    EXPECT_THROW(absent.begin(), FileNotFoundError);
}

// A line end is two bytes in UTF-16 and four in UTF-32, so decoding has to come before splitting.
// Some literals are cut in two after the mark because a following "a" would be read as part of the
// hexadecimal escape.
TEST_F(FileHelperTest, LineReadersHonourAByteOrderMark) {
    // The lines "a" and "hé" in every encoding a mark can name, and without a mark.
    const std::pair<const char*, std::string> cases[] = {
        {"none", "a\nh\xC3\xA9"},
        {"utf-8", "\xEF\xBB\xBF"
                  "a\nh\xC3\xA9"},
        {"utf-16 le", std::string("\xFF\xFE"
                                  "a\0\n\0h\0\xE9\0",
                                  10)},
        {"utf-16 be", std::string("\xFE\xFF\0a\0\n\0h\0\xE9", 10)},
        {"utf-32 le", std::string("\xFF\xFE\0\0"
                                  "a\0\0\0\n\0\0\0h\0\0\0\xE9\0\0\0",
                                  20)},
        {"utf-32 be", std::string("\0\0\xFE\xFF\0\0\0a\0\0\0\n\0\0\0h\0\0\0\xE9", 20)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        folder_.Put("in.txt", bytes);
        std::vector<std::string> lines;
        for (const std::string& line : FileHelper::GetFileByLines(folder_ / "in.txt"))
            lines.push_back(line);
        EXPECT_EQ(lines, (std::vector<std::string>{"a", "h\xC3\xA9"}));
        EXPECT_TRUE(FileHelper::ContainsString(folder_ / "in.txt", "h\xC3\xA9"));
    }
    // The byte FF is not valid UTF-8. It is not refused but read as the replacement character, so
    // a search for that character finds it.
    folder_.Put("bad.txt", "a\xFF\n");
    EXPECT_TRUE(FileHelper::ContainsString(folder_ / "bad.txt", "a\xEF\xBF\xBD")); // U+FFFD
}

TEST_F(FileHelperTest, ContainsString) {
    folder_.Put("empty.txt", "");
    folder_.Put("text.txt", "alpha\nBeta\n");
    const std::string text = folder_ / "text.txt";
    // The search goes through lines, and an empty file has none, so even the empty string is not
    // found. In a file with lines it is found at once.
    EXPECT_FALSE(FileHelper::ContainsString(folder_ / "empty.txt", ""));
    EXPECT_TRUE(FileHelper::ContainsString(text, ""));
    EXPECT_TRUE(FileHelper::ContainsString(text, "Bet"));
    EXPECT_FALSE(FileHelper::ContainsString(text, "beta")); // case-sensitive
    EXPECT_FALSE(FileHelper::ContainsString(text, "a\nB")); // line by line
    // With several strings one hit is enough: "lph" is in "alpha" although "zeta" is nowhere.
    EXPECT_TRUE(FileHelper::ContainsString(text, std::vector<std::string>{"zeta", "lph"}));
    EXPECT_FALSE(FileHelper::ContainsString(text, std::vector<std::string>{"zeta"}));
}

} // namespace
