/*
 * Checks FilePath's text handling against literal inputs and expected strings, so no case needs a
 * file on disk. The splitting and extension tests walk tables, with SCOPED_TRACE naming the path
 * of a failing row; the other checks are single calls. Much of the input is edge cases: empty
 * paths, repeated or trailing separators, embedded NULs and names made of dots.
 */
#include "base/files/file_path.h"

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(FilePathTest, DirNameAndBaseName) {
  struct Case {
    const char* path;
    const char* dir;
    const char* base;
  };
  // A run of separators counts as one at the cut: "/a//b" splits into "/a" and "b". An empty path
  // has "." as its directory but an empty base name.
  const Case kCases[] = {
      {"", ".", ""},
      {"a", ".", "a"},
      {"/", "/", "/"},
      {"/a", "/", "a"},
      {"/a/b", "/a", "b"},
      {"/a/b/", "/a", "b"},
      {"/a/b//", "/a", "b"},
      {"a/b", "a", "b"},
      {"/a//b", "/a", "b"},
      {".", ".", "."},
      {"..", ".", ".."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FilePath(c.path).DirName().value(), c.dir);
    EXPECT_EQ(FilePath(c.path).BaseName().value(), c.base);
  }
}

TEST(FilePathTest, Append) {
  EXPECT_EQ(FilePath("/a").Append("b").value(), "/a/b");
  EXPECT_EQ(FilePath("/a/").Append("b").value(), "/a/b");
  EXPECT_EQ(FilePath("/").Append("b").value(), "/b");
  EXPECT_EQ(FilePath("").Append("b").value(), "b");
  // A "." base is dropped rather than kept as a prefix: the result is "b", not "./b".
  EXPECT_EQ(FilePath(".").Append("b").value(), "b");
  EXPECT_EQ(FilePath("/a").Append("").value(), "/a");
  EXPECT_EQ(FilePath("/a").Append(FilePath("b/c")).value(), "/a/b/c");
  // An absolute component stays below the path.
  EXPECT_EQ(FilePath("/a").Append("/b").value(), "/a//b");
  // A NUL ends the component.
  EXPECT_EQ(FilePath("/a").Append(std::string_view("b\0c", 3)).value(), "/a/b");
  // The constructor cuts at the first NUL too. The explicit length of 3 matters: a view made from
  // the bare literal would already end at the NUL.
  EXPECT_EQ(FilePath(std::string_view("x\0y", 3)).value(), "x");
}

TEST(FilePathTest, Extensions) {
  struct Case {
    const char* path;
    const char* extension;
    const char* final_extension;
    const char* without_extension;
  };
  // Only dots in the base name count, so "/a.dir/file" has no extension. A name whose only dot
  // comes first is all extension, hence "/a/.bashrc" strips to "/a/".
  const Case kCases[] = {
      {"/a/file.txt", ".txt", ".txt", "/a/file"},
      {"/a/file", "", "", "/a/file"},
      {"/a.dir/file", "", "", "/a.dir/file"},
      {"/a/archive.tar.gz", ".tar.gz", ".gz", "/a/archive"},
      {"/a/name.longer.gz", ".gz", ".gz", "/a/name.longer"},
      {"/a/script.user.js", ".user.js", ".js", "/a/script"},
      {"/a/.bashrc", ".bashrc", ".bashrc", "/a/"},
      {"/a/..", "", "", "/a/.."},
      {"/a/file.json/", ".json", ".json", "/a/file"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    FilePath path(c.path);
    EXPECT_EQ(path.Extension(), c.extension);
    EXPECT_EQ(path.FinalExtension(), c.final_extension);
    EXPECT_EQ(path.RemoveExtension().value(), c.without_extension);
  }
  EXPECT_EQ(FilePath("/a/b").AddExtension("txt").value(), "/a/b.txt");
  EXPECT_EQ(FilePath("/a/b").AddExtension(".txt").value(), "/a/b.txt");
  EXPECT_EQ(FilePath("/a/b.json").ReplaceExtension("bak").value(), "/a/b.bak");
  EXPECT_EQ(FilePath("/a/b.tar.gz").RemoveFinalExtension().value(),
            "/a/b.tar");
  // Matching ignores case.
  EXPECT_TRUE(FilePath("/a/B.JSON").MatchesExtension(".json"));
  // A base name of ".." cannot take an extension; the result is an empty path, not "...x".
  EXPECT_TRUE(FilePath("..").AddExtension("x").empty());
}

TEST(FilePathTest, AbsoluteParentAndComponents) {
  EXPECT_TRUE(FilePath("/a").IsAbsolute());
  EXPECT_FALSE(FilePath("a/b").IsAbsolute());
  EXPECT_FALSE(FilePath("").IsAbsolute());

  EXPECT_TRUE(FilePath("../a").ReferencesParent());
  EXPECT_TRUE(FilePath("/a/../b").ReferencesParent());
  EXPECT_TRUE(FilePath("/a/..").ReferencesParent());
  // Only a component that is exactly ".." counts, not one that merely contains the dots.
  EXPECT_FALSE(FilePath("/a/..b/c..").ReferencesParent());
  EXPECT_FALSE(FilePath("/a/./b").ReferencesParent());

  EXPECT_EQ(FilePath("/a//b/").GetComponents(),
            (std::vector<std::string>{"/", "a", "b"}));
  EXPECT_TRUE(FilePath("/a").IsParent(FilePath("/a/b/c")));
  EXPECT_FALSE(FilePath("/a").IsParent(FilePath("/a")));
  // "/a" is a text prefix of "/ab" but not a component of it.
  EXPECT_FALSE(FilePath("/a").IsParent(FilePath("/ab")));
  // Starts non-empty to show that the relative part is appended to the output path, not assigned
  // over it.
  FilePath relative("/base");
  EXPECT_TRUE(FilePath("/a").AppendRelativePath(FilePath("/a/b/c"), &relative));
  EXPECT_EQ(relative.value(), "/base/b/c");
}

TEST(FilePathTest, SeparatorsAndComparison) {
  EXPECT_TRUE(FilePath("/a/").EndsWithSeparator());
  EXPECT_EQ(FilePath("/a").AsEndingWithSeparator().value(), "/a/");
  EXPECT_EQ(FilePath("/a///").StripTrailingSeparators().value(), "/a");
  // The root keeps one separator; stripping it to "" would turn an absolute path into an empty
  // one.
  EXPECT_EQ(FilePath("///").StripTrailingSeparators().value(), "/");
  EXPECT_EQ(FilePath("/a"), FilePath("/a"));
  EXPECT_LT(FilePath("/a"), FilePath("/b"));
  EXPECT_EQ(FilePath::FromUTF8Unsafe("\xC3\xA9").AsUTF16Unsafe(), u"\u00e9");
  EXPECT_EQ(FilePath("\xC3\xA9").MaybeAsASCII(), "");
}

}  // namespace
}  // namespace base
