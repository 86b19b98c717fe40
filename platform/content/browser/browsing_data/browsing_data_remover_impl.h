// The content layer's browsing-data remover: queues removals and runs them one
// at a time, its own types first, then the embedder delegate's. Of its own
// types this build keeps cookies and local storage (in every loaded storage
// partition); those are removed for the filter's sites within the time
// range, and the rest have no store, so there is nothing to remove.
// Completion is always reported from a posted task, never from inside
// RemoveAndReply.
#ifndef CONTENT_BROWSER_BROWSING_DATA_BROWSING_DATA_REMOVER_IMPL_H_
#define CONTENT_BROWSER_BROWSING_DATA_BROWSING_DATA_REMOVER_IMPL_H_

#include <deque>
#include <memory>

#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "content/public/browser/browsing_data_remover.h"

namespace content {

class BrowserContext;

class BrowsingDataRemoverImpl : public BrowsingDataRemover {
 public:
  explicit BrowsingDataRemoverImpl(BrowserContext* browser_context);
  BrowsingDataRemoverImpl(const BrowsingDataRemoverImpl&) = delete;
  BrowsingDataRemoverImpl& operator=(const BrowsingDataRemoverImpl&) = delete;
  ~BrowsingDataRemoverImpl() override;

  void SetEmbedderDelegate(BrowsingDataRemoverDelegate* delegate);

  // BrowsingDataRemover:
  void AddObserver(Observer* observer) override;
  void RemoveObserver(Observer* observer) override;
  void RemoveAndReply(base::Time delete_begin, base::Time delete_end,
                      uint64_t remove_mask, uint64_t origin_type_mask,
                      Observer* observer) override;
  void RemoveWithFilterAndReply(base::Time delete_begin, base::Time delete_end,
                                uint64_t remove_mask, uint64_t origin_type_mask,
                                std::unique_ptr<BrowsingDataFilterBuilder> filter_builder,
                                Observer* observer) override;
  uint64_t GetLastUsedRemovalMaskForTesting() const override;
  uint64_t GetLastUsedOriginTypeMaskForTesting() const override;
  base::Time GetLastUsedBeginTimeForTesting() const override;

 private:
  struct RemovalTask {
    RemovalTask();
    RemovalTask(RemovalTask&&);
    RemovalTask& operator=(RemovalTask&&);
    ~RemovalTask();

    base::Time delete_begin;
    base::Time delete_end;
    uint64_t remove_mask = 0;
    uint64_t origin_type_mask = 0;
    // Never null once queued.
    std::unique_ptr<BrowsingDataFilterBuilder> filter_builder;
    Observer* observer = nullptr;
  };

  void RunNextTask();
  void RemoveContentData(const RemovalTask& task);
  void OnEmbedderDataRemoved(uint64_t failed_data_types);
  void Notify(uint64_t failed_data_types);

  BrowserContext* const browser_context_;
  BrowsingDataRemoverDelegate* embedder_delegate_ = nullptr;
  std::deque<RemovalTask> tasks_;
  bool running_ = false;
  uint64_t last_remove_mask_ = 0;
  uint64_t last_origin_type_mask_ = 0;
  base::Time last_begin_;
  base::ObserverList<Observer>::Unchecked observers_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<BrowsingDataRemoverImpl> weak_factory_{this};
};

}  // namespace content

#endif  // CONTENT_BROWSER_BROWSING_DATA_BROWSING_DATA_REMOVER_IMPL_H_
