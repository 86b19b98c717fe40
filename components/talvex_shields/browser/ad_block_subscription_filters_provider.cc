#include "components/talvex_shields/browser/ad_block_subscription_filters_provider.h"

#include <string_view>
#include <utility>

#include "base/functional/bind.h"

namespace talvex_shields {

AdBlockSubscriptionFiltersProvider::AdBlockSubscriptionFiltersProvider(
    AdBlockFiltersProviderManager* manager, base::FilePath list_file,
    MetadataCallback on_metadata)
    : AdBlockFiltersProvider(manager, EngineRole::kAdditional),
      list_file_(std::move(list_file)),
      on_metadata_(std::move(on_metadata)) {}

AdBlockSubscriptionFiltersProvider::~AdBlockSubscriptionFiltersProvider() = default;

std::string AdBlockSubscriptionFiltersProvider::GetNameForDebugging() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return "AdBlockSubscriptionFiltersProvider";
}

void AdBlockSubscriptionFiltersProvider::LoadDATBuffer(DATCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ReadListFileOnPool(list_file_,
                     base::BindOnce(&AdBlockSubscriptionFiltersProvider::OnListRead,
                                    weak_factory_.GetWeakPtr(), std::move(callback)));
}

void AdBlockSubscriptionFiltersProvider::OnListRead(DATCallback callback,
                                                    std::vector<uint8_t> bytes) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A list that is not there (yet) has no header: what is stored of the
  // last one stays.
  if (on_metadata_ && !bytes.empty()) {
    on_metadata_.Run(adblock::ffi_read_list_metadata(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
  }
  std::move(callback).Run(false, bytes);
}

}  // namespace talvex_shields
