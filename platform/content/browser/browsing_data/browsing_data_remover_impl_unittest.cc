/*
 * Runs removals against a minimal browser context and checks who hears of them and what is left
 * behind. Each test starts a removal on the context's remover, lets the task loop run until idle,
 * and only then reads the outcome. The first test reads vectors that the fake delegate and the
 * observers fill; the second sets no delegate and looks at the cookies and local storage of two
 * partitions. An observer that is added is removed again before it goes out of scope.
 */
#include "content/browser/browsing_data/browsing_data_remover_impl.h"

#include <vector>

#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/browsing_data_filter_builder.h"
#include "content/public/browser/cookie_manager.h"
#include "content/public/browser/local_storage_control.h"
#include "content/public/browser/storage_partition.h"
#include "gtest/gtest.h"
#include "url/origin.h"

namespace content {
namespace {

class FakeContext : public BrowserContext {
 public:
  base::FilePath GetPath() const override { return base::FilePath(); }
  bool IsOffTheRecord() const override { return false; }
  BrowsingDataRemoverDelegate* GetBrowsingDataRemoverDelegate() override {
    return delegate;
  }
  // Not owned. The first test declares its delegate ahead of the context, so the delegate outlives
  // it; in the second test this stays null and removals run without an embedder.
  BrowsingDataRemoverDelegate* delegate = nullptr;
};

class RecordingDelegate : public BrowsingDataRemoverDelegate {
 public:
  void RemoveEmbedderData(base::Time, base::Time, uint64_t remove_mask,
                          BrowsingDataFilterBuilder* filter_builder, uint64_t,
                          base::OnceCallback<void(uint64_t)> done) override {
    masks.push_back(remove_mask);
    // RemoveAndReply() is given no filter, yet the delegate must still be handed a builder.
    EXPECT_TRUE(filter_builder);
    // Answers from inside the call, so if the observer hears of it only later, that delay is the
    // remover's doing and not the delegate's.
    std::move(done).Run(failed);
  }
  std::vector<uint64_t> masks;
  // The bits each removal is told have failed; 0 means success.
  uint64_t failed = 0;
};

class CountingObserver : public BrowsingDataRemover::Observer {
 public:
  void OnBrowsingDataRemoverDone(uint64_t failed_data_types) override {
    results.push_back(failed_data_types);
  }
  // One entry per call, so the size shows how often the observer was told as well as what it was
  // told.
  std::vector<uint64_t> results;
};

TEST(BrowsingDataRemoverImplTest, ReportsLaterAndOnlyToRegisteredObservers) {
  base::test::SingleThreadTaskEnvironment task_environment;
  RecordingDelegate delegate;
  // Bit 30 is also part of the first removal's mask below, so the delegate fails a type it was
  // asked to remove.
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
  // A second removal is asked for before the loop has run. Its observer was never added, so its
  // result must reach nobody, although the pointer is passed here.
  remover->RemoveAndReply(base::Time(), base::Time::Max(),
                          BrowsingDataRemover::DATA_TYPE_DOWNLOADS,
                          BrowsingDataRemover::ORIGIN_TYPE_UNPROTECTED_WEB,
                          &unregistered);
  // Nothing is reported from inside the call.
  EXPECT_TRUE(registered.results.empty());

  base::RunLoop().RunUntilIdle();
  // The braces make a vector of one element, 1 << 30. A second entry would mean that the other
  // removal's result had leaked to this observer.
  EXPECT_EQ(std::vector<uint64_t>{1ull << 30}, registered.results);
  EXPECT_TRUE(unregistered.results.empty());
  // The embedder hears every removal's whole mask.
  EXPECT_EQ((std::vector<uint64_t>{mask, BrowsingDataRemover::DATA_TYPE_DOWNLOADS}),
            delegate.masks);
  // Both getters speak of the latest call, so they show the second removal's values and not the
  // first's.
  EXPECT_EQ(BrowsingDataRemover::DATA_TYPE_DOWNLOADS,
            remover->GetLastUsedRemovalMaskForTesting());
  EXPECT_EQ(BrowsingDataRemover::ORIGIN_TYPE_UNPROTECTED_WEB,
            remover->GetLastUsedOriginTypeMaskForTesting());
  // The observer is destroyed before the context, so it has to leave the remover's list while it
  // still exists.
  remover->RemoveObserver(&registered);
}

// Cookies and local storage of the filter's sites go, in every partition;
// everything of other sites, and what is older than the range, stays.
TEST(BrowsingDataRemoverImplTest, CookiesAndLocalStorageGoOnlyForTheFiltersSites) {
  base::test::SingleThreadTaskEnvironment task_environment;
  FakeContext context;
  // Two partitions, so that a removal that visits only the default one fails the test.
  StoragePartition* partitions[] = {
      context.GetDefaultStoragePartition(),
      context.GetStoragePartition(StoragePartitionConfig::Create("ext", "x", true))};
  const GURL gone("https://www.gone.test/");
  const GURL kept("https://kept.test/");
  for (StoragePartition* partition : partitions) {
    net::CookieStore* jar = partition->GetCookieManager()->GetJar(CookieJarKey::Default());
    // With a Domain attribute this cookie belongs to the whole of gone.test; the one for kept.test
    // has none and belongs to its host alone.
    ASSERT_TRUE(jar->SetCookieFromLine(gone, "a=1; Domain=gone.test", {}, std::nullopt));
    ASSERT_TRUE(jar->SetCookieFromLine(kept, "b=2", {}, std::nullopt));
    for (const GURL& url : {gone, kept}) {
      ASSERT_TRUE(partition->GetLocalStorageControl()
                      ->BindStorageArea(StorageKey::CreateFirstParty(url::Origin::Create(url)))
                      ->Put("k", "v"));
    }
  }

  // Runs one removal to its end. The observer lives on this lambda's stack, so it must be removed
  // before the lambda returns.
  auto remove = [&](base::Time begin, std::unique_ptr<BrowsingDataFilterBuilder> filter) {
    CountingObserver observer;
    BrowsingDataRemover* remover = context.GetBrowsingDataRemover();
    remover->AddObserver(&observer);
    remover->RemoveWithFilterAndReply(
        begin, base::Time::Max(),
        BrowsingDataRemover::DATA_TYPE_COOKIES | BrowsingDataRemover::DATA_TYPE_LOCAL_STORAGE,
        BrowsingDataRemover::ORIGIN_TYPE_UNPROTECTED_WEB, std::move(filter), &observer);
    base::RunLoop().RunUntilIdle();
    remover->RemoveObserver(&observer);
    // Exactly one answer, with no failed types.
    EXPECT_EQ(std::vector<uint64_t>{0}, observer.results);
  };
  // Makes a new filter for each removal, since the remover takes ownership of the one it is given.
  // In kDelete mode the listed domain is what goes.
  auto gone_only = [] {
    auto filter = BrowsingDataFilterBuilder::Create(BrowsingDataFilterBuilder::Mode::kDelete);
    filter->AddRegisterableDomain("gone.test");
    return filter;
  };
  // Everything was made before this range: nothing goes.
  remove(base::Time::Now() + base::Hours(1), gone_only());
  for (StoragePartition* partition : partitions) {
    EXPECT_EQ(2u, partition->GetCookieManager()->GetAllCookies().size());
    EXPECT_EQ(2u, partition->GetLocalStorageControl()->area_count());
  }

  // A null begin time leaves the range open at its start, so now the age of the data no longer
  // protects it.
  remove(base::Time(), gone_only());
  for (StoragePartition* partition : partitions) {
    std::vector<net::CanonicalCookie> cookies = partition->GetCookieManager()->GetAllCookies();
    // An assertion that stops the test, because the next line reads the first element.
    ASSERT_EQ(1u, cookies.size());
    EXPECT_EQ("b", cookies[0].Name());
    LocalStorageControl* storage = partition->GetLocalStorageControl();
    EXPECT_EQ(1u, storage->area_count());
    // The count alone would not tell which of the two areas survived.
    EXPECT_TRUE(storage->FindStorageArea(StorageKey::CreateFirstParty(url::Origin::Create(kept))));
  }
}

}  // namespace
}  // namespace content
