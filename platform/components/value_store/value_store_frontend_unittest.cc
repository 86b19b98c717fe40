/*
 * Exercises the frontend against a real file in a temporary directory, with file work on thread
 * pool runners. Reads are made synchronous by waiting for the reply, while writes are only posted,
 * so a test must read or drain the task environment before relying on their effects.
 */
#include "components/value_store/value_store_frontend.h"

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/task/thread_pool.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "gtest/gtest.h"

namespace value_store {
namespace {

class ValueStoreFrontendTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    factory_ = base::MakeRefCounted<ValueStoreFactory>(dir_.GetPath());
  }
  std::unique_ptr<ValueStoreFrontend> Open() {
    // Each call creates a new runner, so nothing orders the tasks of two frontends against each
    // other.
    return std::make_unique<ValueStoreFrontend>(factory_, "Store", "Test",
                                                base::ThreadPool::CreateSequencedTaskRunner({}));
  }
  std::optional<base::Value> Read(ValueStoreFrontend& store, const std::string& key) {
    base::test::TestFuture<std::optional<base::Value>> read;
    store.Get(key, read.GetCallback());
    return read.Take();
  }

  // Declared first and so destroyed last, after the temporary directory.
  base::test::TaskEnvironment task_environment_;
  base::ScopedTempDir dir_;
  scoped_refptr<ValueStoreFactory> factory_;
};

TEST_F(ValueStoreFrontendTest, RequestsRunInCallOrderAndOutliveTheFrontend) {
  auto store = Open();
  EXPECT_FALSE(Read(*store, "k"));
  store->Set("k", base::Value(1));
  store->Set("k", base::Value(2));
  EXPECT_EQ(Read(*store, "k"), base::Value(2));
  store->Set("gone", base::Value("x"));
  store->Remove("gone");
  store->Set("last", base::Value(true));
  store.reset();  // The queued writes still reach the file.
  // Without this wait the reopened store, on its own runner, could read the file before the last
  // write.
  task_environment_.RunUntilIdle();

  auto reopened = Open();
  EXPECT_EQ(Read(*reopened, "k"), base::Value(2));
  EXPECT_FALSE(Read(*reopened, "gone"));
  EXPECT_EQ(Read(*reopened, "last"), base::Value(true));
}

TEST_F(ValueStoreFrontendTest, AnUnreadableFileIsAnEmptyStore) {
  auto store = Open();
  ASSERT_TRUE(base::CreateDirectory(store->file_path().DirName()));
  // Truncated JSON: the file reads fine but fails to parse.
  ASSERT_TRUE(base::WriteFile(store->file_path(), "[1,"));
  EXPECT_FALSE(Read(*store, "k"));
  store->Set("k", base::Value("v"));
  EXPECT_EQ(Read(*store, "k"), base::Value("v"));
}

}  // namespace
}  // namespace value_store
