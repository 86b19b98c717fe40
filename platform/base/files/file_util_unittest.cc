/*
 * Checks the file helpers, FileEnumerator, ScopedTempDir and the atomic writer against the real
 * file system. Each fixture test gets its own fresh temporary directory, and Path() names entries
 * inside it, so tests cannot see each other's files and need no cleanup of their own. Steps that
 * later lines rely on use ASSERT, which ends the test, while the behaviour under test mostly uses
 * EXPECT, so one run can show several failures.
 */
#include "base/files/file_util.h"

#include <sys/stat.h>
#include <unistd.h>

#include "base/files/file_enumerator.h"
#include "base/files/important_file_writer.h"
#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"

namespace base {
namespace {

class FileUtilTest : public testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so Path() is not reached without a
  // directory; GetPath() would stop the whole process on its CHECK.
  void SetUp() override { ASSERT_TRUE(temp_dir_.CreateUniqueTempDir()); }
  FilePath Path(std::string_view name) const {
    return temp_dir_.GetPath().Append(name);
  }
  ScopedTempDir temp_dir_;
};

TEST_F(FileUtilTest, WriteReadAndSize) {
  FilePath file = Path("data.bin");
  EXPECT_FALSE(PathExists(file));
  std::string contents;
  EXPECT_FALSE(ReadFileToString(file, &contents));
  EXPECT_FALSE(GetFileSize(file).has_value());

  // The explicit length keeps the embedded null byte: 6 + 1 + 4 = 11. Built from the pointer
  // alone, the string would end after "binary" and the test would not cover binary data.
  const std::string data("binary\0data", 11);
  ASSERT_TRUE(WriteFile(file, data));
  EXPECT_TRUE(PathExists(file));
  EXPECT_FALSE(DirectoryExists(file));
  ASSERT_TRUE(ReadFileToString(file, &contents));
  EXPECT_EQ(contents, data);
  EXPECT_EQ(GetFileSize(file), 11);
  int64_t size = 0;
  EXPECT_TRUE(GetFileSize(file, &size));
  EXPECT_EQ(size, 11);
  // With a null output the call still tells whether the file can be read.
  EXPECT_TRUE(ReadFileToString(file, nullptr));

  ASSERT_TRUE(AppendToFile(file, "+"));
  // One byte was added to the 11 already there; a size of 1 would mean that appending had
  // truncated the file.
  EXPECT_EQ(ReadFileToBytes(file)->size(), 12u);
  const uint8_t bytes[] = {1, 2, 3};
  // The file shrinks from 12 bytes to 3, so this also shows that WriteFile drops the old tail.
  ASSERT_TRUE(WriteFile(file, std::span<const uint8_t>(bytes)));
  EXPECT_EQ(ReadFileToBytes(file), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(FileUtilTest, ReadWithMaxSizeStopsAtTheLimit) {
  FilePath file = Path("big.txt");
  ASSERT_TRUE(WriteFile(file, "0123456789"));
  std::string contents;
  // False here means "longer than the limit", yet the first 4 bytes are still delivered. Callers
  // cannot take a false result to mean that contents is empty.
  EXPECT_FALSE(ReadFileToStringWithMaxSize(file, &contents, 4));
  EXPECT_EQ(contents, "0123");
  // The limit is inclusive: 10 bytes with a limit of 10 is a full read.
  EXPECT_TRUE(ReadFileToStringWithMaxSize(file, &contents, 10));
  EXPECT_EQ(contents, "0123456789");

  // Files longer than one read chunk, at and just under the limit.
  std::string big(200003, '\0');
  // The letters repeat every 23 bytes, which shares no factor with a power of two. If a block of
  // 65536 bytes were skipped or read twice, the text after it would be off by 9 letters and the
  // comparison would fail.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 23);
  ASSERT_TRUE(WriteFile(file, big));
  EXPECT_TRUE(ReadFileToStringWithMaxSize(file, &contents, big.size()));
  EXPECT_EQ(contents, big);
  EXPECT_FALSE(ReadFileToStringWithMaxSize(file, &contents, big.size() - 1));
  EXPECT_EQ(contents, big.substr(0, big.size() - 1));
  // 70000 is 17 * 4096 + 368, so the cut falls inside a page rather than on a round boundary.
  EXPECT_FALSE(ReadFileToStringWithMaxSize(file, &contents, 70000));
  EXPECT_EQ(contents, big.substr(0, 70000));
}

TEST_F(FileUtilTest, ReadTakesFilesWhoseSizeIsNotKnownAhead) {
  // A kernel file reports no size; it is read to its end all the same.
  std::string contents;
  ASSERT_TRUE(ReadFileToString(FilePath("/proc/self/status"), &contents));
  // The text differs from run to run, so the test looks only for a field that Linux lists for
  // every process.
  EXPECT_NE(contents.find("Name:"), std::string::npos);
}

TEST_F(FileUtilTest, AlignedReadTakesWholeRegularFilesWithinTheLimitOnly) {
  // An odd size: the last word is only partly the file's.
  std::string data(100003, '\0');
  // The cast keeps the low byte, so i = 9 gives 279 - 256 = 23. As 31 is odd, 256 neighbouring
  // bytes are all different, which exposes shifted or swapped words.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 31);
  const FilePath file = Path("image.bin");
  ASSERT_TRUE(WriteFile(file, data));
  // 100003 is 8 * 12500 + 3, so only 3 bytes of the last word belong to the file. The limit equals
  // the size, which is still accepted.
  std::optional<AlignedFileBytes> read = ReadFileToAlignedBytes(file, data.size());
  ASSERT_TRUE(read);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(read->bytes().data()) % 8, 0u);
  // The comparison covers the length too, so padding after the last file byte must not show up in
  // bytes().
  EXPECT_EQ(std::string(read->bytes().begin(), read->bytes().end()), data);

  EXPECT_FALSE(ReadFileToAlignedBytes(file, data.size() - 1)) << "over the limit";
  EXPECT_FALSE(ReadFileToAlignedBytes(Path("missing.bin"), 1 << 20));
  ASSERT_TRUE(CreateDirectory(Path("dir")));
  EXPECT_FALSE(ReadFileToAlignedBytes(Path("dir"), 1 << 20)) << "a directory";
  EXPECT_FALSE(ReadFileToAlignedBytes(Path("x/../image.bin"), 1 << 20));
  const FilePath empty = Path("empty.bin");
  ASSERT_TRUE(WriteFile(empty, ""));
  // An empty file within a limit of 0 is a success with no bytes, which callers can tell apart
  // from the nullopt of a failed read.
  read = ReadFileToAlignedBytes(empty, 0);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->bytes().empty());
}

TEST_F(FileUtilTest, ReadRefusesDirectoriesAndParentReferences) {
  std::string contents;
  EXPECT_FALSE(ReadFileToString(temp_dir_.GetPath(), &contents));
  ASSERT_TRUE(CreateDirectory(Path("sub")));
  ASSERT_TRUE(WriteFile(Path("f"), "x"));
  // Both "sub" and "f" exist, so the system could resolve this path to a readable file. The
  // refusal therefore comes from the ".." itself.
  EXPECT_FALSE(ReadFileToString(Path("sub").Append("..").Append("f"),
                                &contents));
}

TEST_F(FileUtilTest, DirectoriesAreCreatedAndDeletedRecursively) {
  FilePath deep = Path("a").Append("b").Append("c");
  // Neither "a" nor "a/b" exists yet; one call has to make all three levels.
  ASSERT_TRUE(CreateDirectory(deep));
  EXPECT_TRUE(DirectoryExists(deep));
  EXPECT_TRUE(CreateDirectory(deep));  // Already there.
  EXPECT_TRUE(IsDirectoryEmpty(deep));
  ASSERT_TRUE(WriteFile(deep.Append("f"), "x"));
  EXPECT_FALSE(IsDirectoryEmpty(deep));
  // A file in the way fails.
  EXPECT_FALSE(CreateDirectory(deep.Append("f").Append("g")));

  EXPECT_FALSE(DeleteFile(Path("a")));  // Not empty.
  EXPECT_TRUE(DeletePathRecursively(Path("a")));
  EXPECT_FALSE(PathExists(Path("a")));
  // A path that is already gone counts as deleted, so callers need not test for it first.
  EXPECT_TRUE(DeleteFile(Path("missing")));
  EXPECT_TRUE(DeletePathRecursively(Path("missing")));
}

TEST_F(FileUtilTest, RecursiveDeleteDoesNotFollowLinks) {
  // A second temporary directory, apart from the fixture's, stands for data that the delete must
  // not reach.
  ScopedTempDir outside;
  ASSERT_TRUE(outside.CreateUniqueTempDir());
  ASSERT_TRUE(WriteFile(outside.GetPath().Append("keep"), "x"));
  ASSERT_TRUE(CreateDirectory(Path("d")));
  ASSERT_EQ(symlink(outside.GetPath().value().c_str(),
                    Path("d").Append("link").value().c_str()),
            0);
  EXPECT_TRUE(IsLink(Path("d").Append("link")));
  EXPECT_TRUE(DeletePathRecursively(Path("d")));
  // If the delete had gone through the link, this file would be gone; only the link itself may be
  // removed.
  EXPECT_TRUE(PathExists(outside.GetPath().Append("keep")));
}

TEST_F(FileUtilTest, MoveCopyAndReplace) {
  ASSERT_TRUE(WriteFile(Path("a"), "A"));
  ASSERT_TRUE(CopyFile(Path("a"), Path("b")));
  ASSERT_TRUE(WriteFile(Path("c"), "old"));
  // The target already holds "old", so the move has to replace it.
  ASSERT_TRUE(Move(Path("a"), Path("c")));
  EXPECT_FALSE(PathExists(Path("a")));
  std::string contents;
  ASSERT_TRUE(ReadFileToString(Path("c"), &contents));
  EXPECT_EQ(contents, "A");
  // The copy was made before its source was moved away and must not depend on it.
  ASSERT_TRUE(ReadFileToString(Path("b"), &contents));
  EXPECT_EQ(contents, "A");
  EXPECT_FALSE(Move(Path("missing"), Path("d")));
  EXPECT_FALSE(CopyFile(Path("missing"), Path("d")));
  EXPECT_FALSE(CopyFile(temp_dir_.GetPath(), Path("d")));

  ASSERT_TRUE(CreateDirectory(Path("tree").Append("sub")));
  ASSERT_TRUE(WriteFile(Path("tree").Append("sub").Append("f"), "F"));
  // "copy" does not exist beforehand, so the contents of "tree" land directly in it, as copy/sub/f
  // and not copy/tree/sub/f.
  ASSERT_TRUE(CopyDirectory(Path("tree"), Path("copy"), true));
  ASSERT_TRUE(ReadFileToString(Path("copy").Append("sub").Append("f"),
                               &contents));
  EXPECT_EQ(contents, "F");
}

TEST_F(FileUtilTest, TemporaryDirectoriesAndFilesAreUnique) {
  FilePath first, second, file;
  ASSERT_TRUE(CreateTemporaryDirInDir(temp_dir_.GetPath(), "pre", &first));
  ASSERT_TRUE(CreateTemporaryDirInDir(temp_dir_.GetPath(), "pre", &second));
  EXPECT_NE(first, second);
  EXPECT_TRUE(DirectoryExists(first));
  EXPECT_EQ(first.BaseName().value().substr(0, 3), "pre");
  int mode = 0;
  ASSERT_TRUE(GetPosixFilePermissions(first, &mode));
  // Only the owner may enter the new directory.
  EXPECT_EQ(mode, 0700);
  ASSERT_TRUE(CreateTemporaryFileInDir(first, &file));
  EXPECT_EQ(file.DirName(), first);
  EXPECT_EQ(GetFileSize(file), 0);
  EXPECT_FALSE(CreateTemporaryDirInDir(Path("missing"), "x", &first));
  // Without a prefix the new folder still lies inside the base folder.
  FilePath unnamed;
  ASSERT_TRUE(CreateTemporaryDirInDir(temp_dir_.GetPath(), "", &unnamed));
  EXPECT_EQ(unnamed.DirName(), temp_dir_.GetPath());
  // With no prefix, the name is just the six generated characters.
  EXPECT_EQ(unnamed.BaseName().value().size(), 6u);
  EXPECT_TRUE(DirectoryExists(unnamed));
}

TEST(ScopedTempDirTest, DeletesOnDestructionUnlessTaken) {
  // Declared outside the block so that the path can still be checked after the owner's destructor
  // has run.
  FilePath path;
  {
    ScopedTempDir dir;
    EXPECT_FALSE(dir.IsValid());
    ASSERT_TRUE(dir.CreateUniqueTempDir());
    EXPECT_FALSE(dir.CreateUniqueTempDir());  // Holds one already.
    path = dir.GetPath();
    ASSERT_TRUE(WriteFile(path.Append("f"), "x"));
  }
  EXPECT_FALSE(PathExists(path));

  ScopedTempDir kept;
  ASSERT_TRUE(kept.CreateUniqueTempDir());
  // Take() hands the directory over, so the destructor of kept will not delete it and the test
  // must find it a new owner.
  path = kept.Take();
  EXPECT_FALSE(kept.IsValid());
  EXPECT_TRUE(DirectoryExists(path));
  ScopedTempDir adopt;
  ASSERT_TRUE(adopt.Set(path));
  // The move empties adopt, leaving one object that will delete the directory.
  ScopedTempDir moved(std::move(adopt));
  EXPECT_EQ(moved.GetPath(), path);
  EXPECT_TRUE(moved.Delete());
  EXPECT_FALSE(PathExists(path));
}

TEST_F(FileUtilTest, EnumeratorListsSortedAndFilters) {
  ASSERT_TRUE(CreateDirectory(Path("sub").Append("deeper")));
  ASSERT_TRUE(WriteFile(Path("b.json"), "1"));
  ASSERT_TRUE(WriteFile(Path("a.txt"), "22"));
  ASSERT_TRUE(WriteFile(Path("sub").Append("c.json"), "333"));
  ASSERT_TRUE(WriteFile(Path("sub").Append("deeper").Append("d.json"), "4"));

  // Cuts the root off every path so that the expected lists do not depend on the random directory
  // name. The root has no trailing slash, which is why each entry starts with "/".
  auto list = [&](bool recursive, int types, const std::string& pattern) {
    std::vector<std::string> names;
    FileEnumerator enumerator(temp_dir_.GetPath(), recursive, types, pattern);
    for (FilePath path = enumerator.Next(); !path.empty();
         path = enumerator.Next()) {
      // GetInfo() describes the entry that Next() returned last.
      EXPECT_EQ(enumerator.GetInfo().GetName(), path.BaseName());
      names.push_back(path.value().substr(temp_dir_.GetPath().value().size()));
    }
    return names;
  };
  EXPECT_EQ(list(false, FileEnumerator::FILES, ""),
            (std::vector<std::string>{"/a.txt", "/b.json"}));
  EXPECT_EQ(list(false, FileEnumerator::DIRECTORIES, ""),
            (std::vector<std::string>{"/sub"}));
  // The pattern selects what is returned, not where the search goes: "sub" and "deeper" do not
  // match "*.json" but are still entered.
  EXPECT_EQ(list(true, FileEnumerator::FILES, "*.json"),
            (std::vector<std::string>{"/b.json", "/sub/c.json",
                                      "/sub/deeper/d.json"}));
  FileEnumerator sizes(temp_dir_.GetPath(), false, FileEnumerator::FILES);
  // Sorted order puts a.txt first, and its contents "22" give the size of 2 checked below.
  ASSERT_FALSE(sizes.Next().empty());
  EXPECT_EQ(sizes.GetInfo().GetSize(), 2);
  EXPECT_FALSE(sizes.GetInfo().IsDirectory());
  FileEnumerator missing(Path("missing"), true, FileEnumerator::FILES);
  EXPECT_TRUE(missing.Next().empty());
}

TEST_F(FileUtilTest, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
  FilePath file = Path("prefs.json");
  ASSERT_TRUE(WriteFile(file, "old contents"));
  ASSERT_TRUE(ImportantFileWriter::WriteFileAtomically(file, "{\"new\":1}"));
  std::string contents;
  ASSERT_TRUE(ReadFileToString(file, &contents));
  EXPECT_EQ(contents, "{\"new\":1}");
  FileEnumerator all(temp_dir_.GetPath(), false,
                     FileEnumerator::FILES | FileEnumerator::DIRECTORIES);
  // Directories are listed as well, so any leftover entry beside the target would show up here.
  EXPECT_EQ(all.Next(), file);
  EXPECT_TRUE(all.Next().empty());

  // A target that cannot be replaced (a non-empty directory) fails and
  // leaves nothing behind.
  ASSERT_TRUE(CreateDirectory(Path("dir").Append("x")));
  // The temporary file is created beside "dir" and the rename over a directory then fails, so a
  // file left behind would appear in the listing below.
  EXPECT_FALSE(ImportantFileWriter::WriteFileAtomically(Path("dir"), "data"));
  EXPECT_TRUE(DirectoryExists(Path("dir").Append("x")));
  FileEnumerator after(temp_dir_.GetPath(), false, FileEnumerator::FILES);
  EXPECT_EQ(after.Next(), file);
  EXPECT_TRUE(after.Next().empty());
  EXPECT_FALSE(ImportantFileWriter::WriteFileAtomically(
      Path("missing").Append("f"), "data"));
}

}  // namespace
}  // namespace base
