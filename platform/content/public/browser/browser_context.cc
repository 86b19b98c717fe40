#include "content/public/browser/browser_context.h"

#include "content/browser/browsing_data/browsing_data_remover_impl.h"

namespace content {

BrowserContext::BrowserContext() = default;
BrowserContext::~BrowserContext() = default;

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
