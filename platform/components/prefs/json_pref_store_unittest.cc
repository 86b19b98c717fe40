/*
 * Exercises the JSON store against real files in a temporary directory, under a mock clock. Most
 * tests change a value, let the write happen by commit, elapsed time or destruction, and compare
 * the exact bytes on disk. The last test runs outside the fixture, because it needs a process
 * state with no thread pool.
 */
#include "components/prefs/json_pref_store.h"

#include <memory>
#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "base/values.h"
#include "gtest/gtest.h"

namespace {

class JsonPrefStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    path_ = temp_dir_.GetPath().Append("Preferences");
  }

  // A failed read is reported but does not stop the test; the caller then compares whatever was
  // read.
  std::string ReadFile(const base::FilePath& path) {
    std::string contents;
    EXPECT_TRUE(base::ReadFileToString(path, &contents));
    return contents;
  }

  // Declared first, so it exists before the other members and is destroyed after them. Mock time
  // lets the ten-second delay pass without waiting.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_dir_;
  base::FilePath path_;
};

TEST_F(JsonPrefStoreTest, MissingFileStartsEmpty) {
  JsonPrefStore store(path_);
  EXPECT_EQ(store.ReadPrefs(), PersistentPrefStore::PREF_READ_ERROR_NO_FILE);
  EXPECT_TRUE(store.GetValues().empty());
  // A missing file is the normal first run, so the store must stay writeable.
  EXPECT_FALSE(store.ReadOnly());
}

TEST_F(JsonPrefStoreTest, DottedKeysAreNestedAndRoundTrip) {
  {
    JsonPrefStore store(path_);
    store.ReadPrefs();
    store.SetValue("zelko.shields.enabled", base::Value(true), 0);
    store.SetValue("zelko.count", base::Value(4), 0);
    store.CommitPendingWrite(base::OnceClosure());
  }
  // The commit only posted the write; this lets the file sequence finish it before the file is
  // read.
  task_environment_.RunUntilIdle();
  // Dictionary keys come out sorted, so "count" precedes "shields" although it was set second.
  EXPECT_EQ(ReadFile(path_), R"({"zelko":{"count":4,"shields":{"enabled":true}}})");
  JsonPrefStore reread(path_);
  EXPECT_EQ(reread.ReadPrefs(), PersistentPrefStore::PREF_READ_ERROR_NONE);
  ASSERT_TRUE(reread.GetValue("zelko.shields.enabled"));
  EXPECT_TRUE(reread.GetValue("zelko.shields.enabled")->GetBool());
}

TEST_F(JsonPrefStoreTest, ChangesAreWrittenAfterTheCommitInterval) {
  JsonPrefStore store(path_);
  store.ReadPrefs();
  store.SetValue("a", base::Value(1), 0);
  EXPECT_TRUE(store.HasPendingWrite());
  // Proves the change is held back and not written at once.
  EXPECT_FALSE(base::PathExists(path_));
  // Moves the mock clock exactly to the deadline; the next call drains the write posted by the
  // timer.
  task_environment_.FastForwardBy(JsonPrefStore::kCommitInterval);
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(store.HasPendingWrite());
  EXPECT_EQ(ReadFile(path_), R"({"a":1})");
}

TEST_F(JsonPrefStoreTest, CorruptFilesAreSetAsideNotDeleted) {
  // The inputs include a cut-off object, an extra closing brace, and an array that is valid JSON
  // but has the wrong top-level type.
  struct Case {
    const char* contents;
    PersistentPrefStore::PrefReadError error;
  } cases[] = {
      {"{\"a\": 1,", PersistentPrefStore::PREF_READ_ERROR_JSON_PARSE},
      {"{\"a\": 1}}", PersistentPrefStore::PREF_READ_ERROR_JSON_PARSE},
      {"[1, 2]", PersistentPrefStore::PREF_READ_ERROR_JSON_TYPE},
      {"\xff\xfe", PersistentPrefStore::PREF_READ_ERROR_JSON_PARSE},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contents);
    // Each case gets its own name, Prefs0 to Prefs3, so one case's ".bad" file cannot push the
    // next to a numbered name.
    base::FilePath path = temp_dir_.GetPath().Append("Prefs" + std::to_string(n++));
    ASSERT_TRUE(base::WriteFile(path, c.contents));
    JsonPrefStore store(path);
    EXPECT_EQ(store.ReadPrefs(), c.error);
    EXPECT_TRUE(store.GetValues().empty());
    EXPECT_FALSE(base::PathExists(path));
    EXPECT_EQ(ReadFile(JsonPrefStore::GetBadFilePath(path)), c.contents);
    // The store still works and writes a fresh file.
    store.SetValue("k", base::Value("v"), 0);
    // The quit closure runs only after the write, so the file can be read as soon as the loop
    // returns.
    base::RunLoop run_loop;
    store.CommitPendingWrite(run_loop.QuitClosure());
    run_loop.Run();
    EXPECT_EQ(ReadFile(path), R"({"k":"v"})");
  }
}

TEST_F(JsonPrefStoreTest, AnEarlierSetAsideFileIsKept) {
  ASSERT_TRUE(base::WriteFile(JsonPrefStore::GetBadFilePath(path_), "first"));
  ASSERT_TRUE(base::WriteFile(path_, "second"));
  JsonPrefStore store(path_);
  EXPECT_EQ(store.ReadPrefs(), PersistentPrefStore::PREF_READ_ERROR_JSON_PARSE);
  // Both corrupt files must survive, the older under its original name and the newer with a
  // number.
  EXPECT_EQ(ReadFile(JsonPrefStore::GetBadFilePath(path_)), "first");
  EXPECT_EQ(ReadFile(path_.AddExtension("bad.1")), "second");
}

TEST_F(JsonPrefStoreTest, DestructionWritesPendingChanges) {
  {
    JsonPrefStore store(path_);
    store.ReadPrefs();
    // No commit and no clock advance: leaving the scope is the only thing that can trigger the
    // write.
    store.SetValue("x", base::Value("y"), 0);
  }
  task_environment_.RunUntilIdle();
  EXPECT_EQ(ReadFile(path_), R"({"x":"y"})");
}

}  // namespace

// A plain TEST without a TaskEnvironment, so the constructor finds no thread pool and creates no
// writer.
TEST(JsonPrefStoreWithoutPoolTest, WritesSynchronouslyWithoutAThreadPool) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  base::FilePath path = dir.GetPath().Append("Local State");
  JsonPrefStore store(path);
  store.ReadPrefs();
  // The file must be complete when this returns; nothing here runs a loop.
  store.SetValue("a", base::Value(true), 0);
  std::string contents;
  ASSERT_TRUE(base::ReadFileToString(path, &contents));
  EXPECT_EQ(contents, R"({"a":true})");
}
