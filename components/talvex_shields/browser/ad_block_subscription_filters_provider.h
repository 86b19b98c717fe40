// The filters provider of one subscribed list (additional engine): reads
// the stored list file and reports the list's header to its subscription.
//
// Main thread.
#ifndef COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_SUBSCRIPTION_FILTERS_PROVIDER_H_
#define COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_SUBSCRIPTION_FILTERS_PROVIDER_H_

#include <string>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "components/talvex_shields/browser/ad_block_filters_provider.h"
#include "components/talvex_shields/engine/bridge.h"

namespace talvex_shields {

class AdBlockSubscriptionFiltersProvider : public AdBlockFiltersProvider {
 public:
  using MetadataCallback = base::RepeatingCallback<void(const adblock::ListHeader&)>;

  AdBlockSubscriptionFiltersProvider(AdBlockFiltersProviderManager* manager,
                                     base::FilePath list_file, MetadataCallback on_metadata);
  ~AdBlockSubscriptionFiltersProvider() override;

  std::string GetNameForDebugging() override;
  // The file's bytes; empty when it is missing or cannot be read.
  void LoadDATBuffer(DATCallback callback) override;

 private:
  void OnListRead(DATCallback callback, std::vector<uint8_t> bytes);

  const base::FilePath list_file_;
  MetadataCallback on_metadata_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<AdBlockSubscriptionFiltersProvider> weak_factory_{this};
};

}  // namespace talvex_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_SUBSCRIPTION_FILTERS_PROVIDER_H_
