#include "content/browser/browsing_data/browsing_data_remover_impl.h"

#include <vector>

#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "content/public/browser/browser_context.h"
#include "gtest/gtest.h"

namespace content {
namespace {

class FakeContext : public BrowserContext {
 public:
  base::FilePath GetPath() const override { return base::FilePath(); }
  bool IsOffTheRecord() const override { return false; }
  BrowsingDataRemoverDelegate* GetBrowsingDataRemoverDelegate() override {
    return delegate;
  }
  BrowsingDataRemoverDelegate* delegate = nullptr;
};

class RecordingDelegate : public BrowsingDataRemoverDelegate {
 public:
  void RemoveEmbedderData(base::Time, base::Time, uint64_t remove_mask,
                          uint64_t,
                          base::OnceCallback<void(uint64_t)> done) override {
    masks.push_back(remove_mask);
    std::move(done).Run(failed);
  }
  std::vector<uint64_t> masks;
  uint64_t failed = 0;
};

class CountingObserver : public BrowsingDataRemover::Observer {
 public:
  void OnBrowsingDataRemoverDone(uint64_t failed_data_types) override {
    results.push_back(failed_data_types);
  }
  std::vector<uint64_t> results;
};

TEST(BrowsingDataRemoverImplTest, ReportsLaterAndOnlyToRegisteredObservers) {
  base::test::SingleThreadTaskEnvironment task_environment;
  RecordingDelegate delegate;
  delegate.failed = 1ull << 30;
  FakeContext context;
  context.delegate = &delegate;
  BrowsingDataRemover* remover = context.GetBrowsingDataRemover();

  CountingObserver registered;
  CountingObserver unregistered;
  remover->AddObserver(&registered);
  const uint64_t mask = BrowsingDataRemover::DATA_TYPE_CACHE | (1ull << 30);
  remover->RemoveAndReply(base::Time(), base::Time::Max(), mask,
                          BrowsingDataRemover::ORIGIN_TYPE_PROTECTED_WEB,
                          &registered);
  remover->RemoveAndReply(base::Time(), base::Time::Max(),
                          BrowsingDataRemover::DATA_TYPE_DOWNLOADS,
                          BrowsingDataRemover::ORIGIN_TYPE_UNPROTECTED_WEB,
                          &unregistered);
  // Nothing is reported from inside the call.
  EXPECT_TRUE(registered.results.empty());

  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(std::vector<uint64_t>{1ull << 30}, registered.results);
  EXPECT_TRUE(unregistered.results.empty());
  // Only the embedder's bits go to the embedder.
  EXPECT_EQ(std::vector<uint64_t>{1ull << 30}, delegate.masks);
  EXPECT_EQ(BrowsingDataRemover::DATA_TYPE_DOWNLOADS,
            remover->GetLastUsedRemovalMaskForTesting());
  EXPECT_EQ(BrowsingDataRemover::ORIGIN_TYPE_UNPROTECTED_WEB,
            remover->GetLastUsedOriginTypeMaskForTesting());
  remover->RemoveObserver(&registered);
}

}  // namespace
}  // namespace content
