// Waits for one removal of a browsing-data remover in tests:
//
//   BrowsingDataRemoverCompletionObserver observer(remover);
//   remover->RemoveAndReply(begin, end, mask, origins, &observer);
//   uint64_t failed = observer.BlockUntilCompletion();
//
// Registered with the remover for its own lifetime. UI thread.
#ifndef CONTENT_PUBLIC_TEST_BROWSING_DATA_REMOVER_COMPLETION_OBSERVER_H_
#define CONTENT_PUBLIC_TEST_BROWSING_DATA_REMOVER_COMPLETION_OBSERVER_H_

#include <cstdint>

#include "base/run_loop.h"
#include "content/public/browser/browsing_data_remover.h"

namespace content {

class BrowsingDataRemoverCompletionObserver : public BrowsingDataRemover::Observer {
 public:
  explicit BrowsingDataRemoverCompletionObserver(BrowsingDataRemover* remover)
      : remover_(remover) {
    remover_->AddObserver(this);
  }
  BrowsingDataRemoverCompletionObserver(const BrowsingDataRemoverCompletionObserver&) = delete;
  BrowsingDataRemoverCompletionObserver& operator=(const BrowsingDataRemoverCompletionObserver&) =
      delete;
  ~BrowsingDataRemoverCompletionObserver() override { remover_->RemoveObserver(this); }

  // The failed data types of the removal started with this observer.
  uint64_t BlockUntilCompletion() {
    run_loop_.Run();
    return failed_data_types_;
  }

  // BrowsingDataRemover::Observer:
  void OnBrowsingDataRemoverDone(uint64_t failed_data_types) override {
    failed_data_types_ = failed_data_types;
    run_loop_.Quit();
  }

 private:
  BrowsingDataRemover* const remover_;
  uint64_t failed_data_types_ = ~uint64_t{0};
  base::RunLoop run_loop_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_TEST_BROWSING_DATA_REMOVER_COMPLETION_OBSERVER_H_
