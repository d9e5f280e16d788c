/*
 * Exercises DirectoryHelper against real temporary folders: creating, deleting, listing with
 * wildcards, and mirroring one tree onto another. The mirror tests share a fixture that fills a
 * source tree and leaves the destination empty, so each test adds just the destination files it
 * needs. Results are checked through the folder's sorted entry lists or through paths cut down to
 * the part below the root.
 */
#include "ExternalShared/serialization/DirectoryHelper.h"

#include "FileHelperTestFolder.h"

#include <gtest/gtest.h>

using Vexo::Helpers::DirectoryHelper;
using Vexo::Helpers::FolderNotFoundError;

namespace {

// Strips the root and the separator after it from each full name. This holds only while FullName
// starts with exactly the text of root.Path(), which is why the relative-folder check further down
// does not use it.
std::vector<std::string> Relative(const std::vector<Vexo::Helpers::FileEntry>& files,
                                  const TestFolder& root) {
    std::vector<std::string> names;
    for (const auto& f : files)
        names.push_back(f.FullName.substr(root.Path().size() + 1));
    return names;
}

TEST(DirectoryHelperTest, CreateDeleteAndEmptiness) {
    TestFolder folder;
    const std::string deep = folder / "a/b/c";
    // Creates the missing parents too, and returns whether anything had to be made, so the second
    // call gives false.
    EXPECT_TRUE(DirectoryHelper::CreateIfNotExists(deep));
    EXPECT_FALSE(DirectoryHelper::CreateIfNotExists(deep));
    EXPECT_TRUE(DirectoryHelper::IsEmpty(folder / "a")); // only subfolders
    folder.Put("a/b/c/file.txt", "x");
    // Emptiness looks at files directly inside the folder: a file two levels down leaves "a"
    // empty, while its own parent is not.
    EXPECT_TRUE(DirectoryHelper::IsEmpty(folder / "a"));
    EXPECT_FALSE(DirectoryHelper::IsEmpty(deep));
    EXPECT_THROW(DirectoryHelper::IsEmpty(folder / "none"), FolderNotFoundError);
    // Deletes with contents: "a" still holds b/c/file.txt here.
    EXPECT_TRUE(DirectoryHelper::DeleteIfExists(folder / "a"));
    EXPECT_FALSE(folder.Has("a"));
    EXPECT_FALSE(DirectoryHelper::DeleteIfExists(folder / "a"));
}

TEST(DirectoryHelperTest, GetFilesWalksEveryDepthWithAPattern) {
    TestFolder folder;
    folder.Put("top.asmdef", "");
    folder.Put("top.txt", "");
    folder.Put("one/mid.asmdef", "");
    folder.Put("one/two/deep.asmdef", "");
    folder.Put("one/two/deep.asmdefx", "");
    // The comparison depends on order: the files of a folder come before those of its subfolders,
    // and names within one folder are sorted.
    EXPECT_EQ(Relative(DirectoryHelper::GetFiles(folder.Path()), folder),
              (std::vector<std::string>{"top.asmdef", "top.txt", "one/mid.asmdef", "one/two/deep.asmdef",
                                        "one/two/deep.asmdefx"}));
    // The pattern has to cover the whole name, so deep.asmdefx is left out although it begins like
    // a match.
    const auto found = DirectoryHelper::GetFiles(folder.Path(), "*.asmdef");
    EXPECT_EQ(Relative(found, folder),
              (std::vector<std::string>{"top.asmdef", "one/mid.asmdef", "one/two/deep.asmdef"}));
    EXPECT_EQ(found[2].Name, "deep.asmdef");
    EXPECT_EQ(found[2].Extension, ".asmdef");
    EXPECT_EQ(found[2].DirectoryName, folder / "one/two");
    EXPECT_EQ(Relative(DirectoryHelper::GetFiles(folder.Path(), "to?.*"), folder),
              (std::vector<std::string>{"top.asmdef", "top.txt"}));
    EXPECT_THROW(DirectoryHelper::GetFiles(folder / "none"), FolderNotFoundError);

    // A folder named relative to the working folder still gives full paths.
    const std::string relative =
        std::filesystem::relative(folder.Path(), std::filesystem::current_path()).string();
    const auto fromRelative = DirectoryHelper::GetFiles(relative, "top.txt");
    ASSERT_EQ(fromRelative.size(), 1u);
    EXPECT_TRUE(std::filesystem::path(fromRelative[0].FullName).is_absolute());
    // Compares file identity instead of text, because a path built from a relative one may be
    // spelled differently and still name the same file.
    EXPECT_TRUE(std::filesystem::equivalent(fromRelative[0].FullName, folder / "top.txt"));
    EXPECT_TRUE(std::filesystem::path(fromRelative[0].DirectoryName).is_absolute());
}

TEST(DirectoryHelperTest, WildcardsAndExtensions) {
    // "*abd" against "abcabd" needs backtracking: the star first stops before the leading "ab",
    // fails at "c", and must then take in "abc". An empty filter does not match a non-empty name.
    const std::tuple<const char*, const char*, bool> matches[] = {
        {"a.txt", "*", true},       {"a.txt", "*.txt", true},
        {"a.txt", "*.tx", false},   {"a.txt", "?.txt", true},
        {"ab.txt", "?.txt", false}, {"a.b.c", "*.c", true},
        {"abcabd", "*abd", true},   {"", "*", true},
        {"a", "", false},
    };
    for (const auto& [name, filter, expected] : matches) {
        EXPECT_EQ(DirectoryHelper::MatchesWildcard(name, filter), expected) << name << " " << filter;
    }
    // A name that is nothing but a dot and letters counts as extension in full, a trailing dot
    // gives none, and a dot in a folder part such as "d.x/a" is ignored.
    const std::pair<const char*, const char*> extensions[] = {
        {"a.meta", ".meta"}, {".meta", ".meta"}, {"a", ""}, {"a.", ""}, {"a.b.txt", ".txt"}, {"d.x/a", ""},
    };
    for (const auto& [name, extension] : extensions) {
        EXPECT_EQ(DirectoryHelper::ExtensionOf(name), extension) << name;
    }
}

class DirectoryMirrorTest : public ::testing::Test {
protected:
    // Two levels, each with a .meta file, so both recursion and exclusion can be seen. "plain" has
    // no extension at all.
    void SetUp() override {
        source_.Put("a.txt", "new a");
        source_.Put("a.meta", "meta");
        source_.Put("plain", "plain");
        source_.Put("sub/b.txt", "b");
        source_.Put("sub/b.meta", "b meta");
    }
    TestFolder source_, dest_;
};

TEST_F(DirectoryMirrorTest, CopySkipsTheExcludedExtensionAndReplacesFiles) {
    dest_.Put("a.txt", "old a");
    // The target "out" does not exist yet, so Copy has to create it. The second copy goes into a
    // folder that already holds a.txt, which must be overwritten.
    DirectoryHelper::Copy(source_.Path(), dest_ / "out", true, ".meta");
    DirectoryHelper::Copy(source_.Path(), dest_.Path(), true, ".meta");
    EXPECT_EQ(dest_.Entries(), (std::vector<std::string>{"a.txt", "out", "plain", "sub"}));
    EXPECT_EQ(dest_.Get("a.txt"), "new a");
    EXPECT_EQ(dest_.Entries("sub"), std::vector<std::string>{"b.txt"});
    EXPECT_EQ(dest_.Entries("out/sub"), std::vector<std::string>{"b.txt"});

    TestFolder all;
    // With recursion off and no extension excluded, the .meta file is copied and "sub" is not
    // created.
    DirectoryHelper::Copy(source_.Path(), all.Path(), false);
    EXPECT_EQ(all.Entries(), (std::vector<std::string>{"a.meta", "a.txt", "plain"}));
}

TEST_F(DirectoryMirrorTest, DeleteRemovesOnlyNamesakesOutsideTheExcludedExtension) {
    dest_.Put("a.txt", "x");
    dest_.Put("a.meta", "x");
    dest_.Put("own.txt", "x");
    dest_.Put("sub/b.txt", "x");
    dest_.Put("sub/b.meta", "x");
    // The source only supplies names. own.txt has no namesake there and stays, and "sub" survives
    // because b.meta is still in it. "plain" is missing from the destination, which is not an
    // error.
    DirectoryHelper::Delete(source_.Path(), dest_.Path(), true, ".meta");
    EXPECT_EQ(dest_.Entries(), (std::vector<std::string>{"a.meta", "own.txt", "sub"}));
    EXPECT_EQ(dest_.Entries("sub"), std::vector<std::string>{"b.meta"});
    EXPECT_EQ(source_.Entries(), (std::vector<std::string>{"a.meta", "a.txt", "plain", "sub"}));
}

TEST_F(DirectoryMirrorTest, AMissingSourceIsNamedInTheError) {
    const std::string missing = source_ / "none";
    // Both operations must report the same text, so one body runs twice: 0 copies, 1 deletes.
    for (int op = 0; op < 2; ++op) {
        try {
            if (op == 0)
                DirectoryHelper::Copy(missing, dest_.Path(), true);
            else
                DirectoryHelper::Delete(missing, dest_.Path(), true);
            // Reached only when the call did not throw.
            ADD_FAILURE() << "no error";
        } catch (const FolderNotFoundError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Source directory does not exist or could not be found: " + missing);
        }
    }
    // A failed call must not have created anything in the destination.
    EXPECT_TRUE(dest_.Entries().empty());
}

TEST(DirectoryHelperTest, EditorOnlyMembersDoNothing) {
    TestFolder folder;
    folder.Put("a.meta", "");
    DirectoryHelper::RemoveFilesByExtension(folder.Path(), ".meta");
    EXPECT_TRUE(folder.Has("a.meta"));
    EXPECT_FALSE(DirectoryHelper::GetActiveFolderPath().has_value());
}

} // namespace
