#include "content/public/browser/browser_context.h"

#include "content/browser/browsing_data/browsing_data_remover_impl.h"
#include "content/public/browser/storage_partition.h"

namespace content {

BrowserContext::BrowserContext() = default;
BrowserContext::~BrowserContext() {
  // What others attached (request proxies, for one) may still use the
  // network share: it goes first.
  ClearAllUserData();
}

StoragePartition* BrowserContext::GetDefaultStoragePartition() {
  if (!storage_partition_) {
    storage_partition_ = std::make_unique<StoragePartition>();
  }
  return storage_partition_.get();
}

BrowsingDataRemover* BrowserContext::GetBrowsingDataRemover() {
  if (!browsing_data_remover_) {
    browsing_data_remover_ = std::make_unique<BrowsingDataRemoverImpl>(this);
    browsing_data_remover_->SetEmbedderDelegate(
        GetBrowsingDataRemoverDelegate());
  }
  return browsing_data_remover_.get();
}

BrowsingDataRemoverDelegate* BrowserContext::GetBrowsingDataRemoverDelegate() {
  return nullptr;
}

}  // namespace content
