#include "components/ipfs/import/link_download.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "base/files/file_enumerator.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace ipfs {
namespace {

// The downloads' temporary folders go under a folder of the test's own.
class LinkDownloadTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    if (const char* old = std::getenv("TMPDIR")) old_tmpdir_ = old;
    setenv("TMPDIR", temp_.GetPath().value().c_str(), 1);
  }
  void TearDown() override {
    if (old_tmpdir_) {
      setenv("TMPDIR", old_tmpdir_->c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

  int EntriesInTemp() {
    int count = 0;
    base::FileEnumerator entries(temp_.GetPath(), /*recursive=*/true,
                                 base::FileEnumerator::FILES | base::FileEnumerator::DIRECTORIES);
    for (base::FilePath entry = entries.Next(); !entry.empty(); entry = entries.Next()) ++count;
    return count;
  }

  base::test::TaskEnvironment task_environment_;
  base::ScopedTempDir temp_;
  std::optional<std::string> old_tmpdir_;
};

// A download let go of before its folder was made (an import cancelled at
// once) leaves no folder behind once the folder's creation comes back.
TEST_F(LinkDownloadTest, ADownloadGoneBeforeItsFolderIsMadeLeavesNoFolder) {
  bool done = false;
  auto download = std::make_unique<LinkDownload>(nullptr, GURL("http://127.0.0.1:9/file"),
                                                 1024, base::Seconds(5));
  download->Start(base::BindOnce([](bool* done, std::optional<LinkDownload::Result>) { *done = true; },
                                 &done));
  download.reset();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(0, EntriesInTemp());
  EXPECT_FALSE(done);
}

}  // namespace
}  // namespace ipfs
