/*
 * Checks how PathService picks an answer: an override first, then a provider whose range holds the
 * key, otherwise false. The fixture registers TestProvider for a key range of its own, and the
 * tests set overrides on those keys, some of them inside a temporary directory. Overrides are
 * process-wide, so the fixture removes them after each test.
 */
#include "base/path_service.h"

#include <unistd.h>

#include "base/base_paths.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// The range is half-open: 91000 to 91002 are keys, and TEST_PATH_END, 91003, is the first one
// outside.
enum TestPathKey {
  TEST_PATH_START = 91000,
  TEST_DIR_FROM_PROVIDER = TEST_PATH_START,
  TEST_DIR_WITHOUT_PROVIDER_ANSWER,
  TEST_DIR_OVERRIDDEN,
  TEST_PATH_END
};

bool TestProvider(int key, FilePath* result) {
  if (key == TEST_DIR_FROM_PROVIDER) {
    *result = FilePath("/provided/by/test");
    return true;
  }
  // The key is in range but gets no answer, so Get() moves on to older providers.
  return false;
}

class PathServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    // Runs before each test; RegisterProvider() ignores a repeat of the same function and range.
    PathService::RegisterProvider(&TestProvider, TEST_PATH_START, TEST_PATH_END);
  }
  void TearDown() override {
    // Returns false when the test set no override, which is normal here, so the results are
    // dropped.
    PathService::RemoveOverrideForTests(TEST_DIR_OVERRIDDEN);
    PathService::RemoveOverrideForTests(TEST_DIR_FROM_PROVIDER);
  }

  ScopedTempDir temp_dir_;
};

TEST_F(PathServiceTest, BaseKeysNameTheRunningProcess) {
  FilePath executable = PathService::CheckedGet(FILE_EXE);
  EXPECT_TRUE(executable.IsAbsolute());
  EXPECT_TRUE(PathExists(executable));
  EXPECT_EQ(executable.DirName(), PathService::CheckedGet(DIR_EXE));
  FilePath current;
  ASSERT_TRUE(PathService::Get(DIR_CURRENT, &current));
  EXPECT_TRUE(DirectoryExists(current));
  EXPECT_TRUE(DirectoryExists(PathService::CheckedGet(DIR_TEMP)));
}

TEST_F(PathServiceTest, ProvidersAnswerTheirRangeOnly) {
  FilePath path("/untouched");
  EXPECT_TRUE(PathService::Get(TEST_DIR_FROM_PROVIDER, &path));
  EXPECT_EQ(FilePath("/provided/by/test"), path);

  path = FilePath("/untouched");
  EXPECT_FALSE(PathService::Get(TEST_DIR_WITHOUT_PROVIDER_ANSWER, &path));
  EXPECT_EQ(FilePath("/untouched"), path);
  // 91008 is beyond the range of TestProvider, which is not even asked.
  EXPECT_FALSE(PathService::Get(TEST_PATH_END + 5, &path));
}

TEST_F(PathServiceTest, AbsoluteOverrideIsTakenAsItIsAndCreatesNothing) {
  FilePath missing = temp_dir_.GetPath().Append("not/created/helper");
  ASSERT_TRUE(PathService::OverrideAndCreateIfNeeded(
      TEST_DIR_FROM_PROVIDER, missing, /*is_absolute=*/true, /*create=*/false));
  EXPECT_EQ(missing, PathService::CheckedGet(TEST_DIR_FROM_PROVIDER));
  // Looks at the topmost missing directory, so a partly created path would show as well.
  EXPECT_FALSE(PathExists(temp_dir_.GetPath().Append("not")));

  EXPECT_TRUE(PathService::RemoveOverrideForTests(TEST_DIR_FROM_PROVIDER));
  EXPECT_FALSE(PathService::RemoveOverrideForTests(TEST_DIR_FROM_PROVIDER));
  EXPECT_EQ(FilePath("/provided/by/test"),
            PathService::CheckedGet(TEST_DIR_FROM_PROVIDER));
}

TEST_F(PathServiceTest, OverrideCreatesTheDirectoryAndMakesItAbsolute) {
  FilePath wanted = temp_dir_.GetPath().Append("made/here");
  ASSERT_TRUE(PathService::Override(TEST_DIR_OVERRIDDEN, wanted));
  EXPECT_TRUE(DirectoryExists(wanted));
  // Override() stores what MakeAbsoluteFilePath() returned, so the expected value takes the same
  // route.
  EXPECT_EQ(MakeAbsoluteFilePath(wanted),
            PathService::CheckedGet(TEST_DIR_OVERRIDDEN));
}

TEST_F(PathServiceTest, FailedOverrideChangesNothing) {
  // A relative path that does not exist cannot be made absolute.
  EXPECT_FALSE(PathService::OverrideAndCreateIfNeeded(
      TEST_DIR_OVERRIDDEN, FilePath("no/such/relative/dir"),
      /*is_absolute=*/false, /*create=*/false));
  // Nor can a directory be made below a file.
  FilePath file = temp_dir_.GetPath().Append("file");
  ASSERT_TRUE(WriteFile(file, "x"));
  EXPECT_FALSE(PathService::Override(TEST_DIR_OVERRIDDEN, file.Append("sub")));
  // A path said to be absolute must be.
  EXPECT_FALSE(PathService::OverrideAndCreateIfNeeded(
      TEST_DIR_OVERRIDDEN, FilePath("relative"), /*is_absolute=*/true,
      /*create=*/false));
  // One check covers all three failures: each returns before the map of overrides is written.
  EXPECT_FALSE(PathService::IsOverriddenForTesting(TEST_DIR_OVERRIDDEN));
}

}  // namespace
}  // namespace base
