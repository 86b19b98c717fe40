// Test helper: the product's browser-process object over a temporary
// user-data directory (its own local state, usage statistics, ad-block
// service, ...), with the product's content browser client in place for the
// helper's life. Make it before profiles and tabs; it goes after them.
#ifndef BROWSER_TEST_SCOPED_ZELKO_BROWSER_PROCESS_H_
#define BROWSER_TEST_SCOPED_ZELKO_BROWSER_PROCESS_H_

#include <memory>

#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/files/scoped_temp_dir.h"
#include "base/task/thread_pool/thread_pool_instance.h"
#include "browser/zelko_browser_process_impl.h"
#include "browser/talvex_content_browser_client.h"
#include "content/public/common/content_client.h"
#include "gtest/gtest.h"

class ScopedZelkoBrowserProcess {
 public:
  ScopedZelkoBrowserProcess() {
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      base::CommandLine::Init(0, nullptr);
    }
    EXPECT_TRUE(user_data_.CreateUniqueTempDir());
    startup_data_ = std::make_unique<StartupData>(
        StartupData::CreateForUserDataDir(user_data_.GetPath()));
    process_ = std::make_unique<ZelkoBrowserProcessImpl>(startup_data_.get());
    content::SetContentClient(&content_client_);
    content::SetBrowserClientForTesting(&client_);
  }
  ScopedZelkoBrowserProcess(const ScopedZelkoBrowserProcess&) = delete;
  ScopedZelkoBrowserProcess& operator=(const ScopedZelkoBrowserProcess&) = delete;
  ~ScopedZelkoBrowserProcess() {
    content::SetBrowserClientForTesting(nullptr);
    content::SetContentClient(nullptr);
    process_.reset();
    // The local state's last write runs on the pool: let it land before the
    // directory goes, or it races the removal and the directory stays behind.
    if (base::ThreadPoolInstance::Get()) {
      base::ThreadPoolInstance::Get()->FlushForTesting();
    }
  }

  ZelkoBrowserProcessImpl* get() { return process_.get(); }
  ZelkoBrowserProcessImpl* operator->() { return process_.get(); }
  TalvexContentBrowserClient& client() { return client_; }
  const base::FilePath& user_data_dir() const { return user_data_.GetPath(); }

 private:
  base::ScopedTempDir user_data_;
  std::unique_ptr<StartupData> startup_data_;
  std::unique_ptr<ZelkoBrowserProcessImpl> process_;
  content::ContentClient content_client_;
  TalvexContentBrowserClient client_;
};

#endif  // BROWSER_TEST_SCOPED_ZELKO_BROWSER_PROCESS_H_
