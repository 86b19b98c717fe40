/*
 * Keeps one AllTabsConfirmInfoBar per identifier in a map that the constructor fills, and
 * ShowInfobar looks one up and starts it. GetForContext fetches the service by name from the
 * product's service factory, and Build is the hook that makes it, with the profile's prefs.
 */
#include "browser/infobars/zelko_global_infobar_service.h"

#include <utility>

#include "browser/ipfs/ipfs_always_start_infobar_delegate.h"
#include "browser/keyed_services/product_service_factory.h"
#include "redoze/browser/profiles/profile.h"

ZelkoGlobalInfobarService::ZelkoGlobalInfobarService(PrefService* prefs) : prefs_(prefs) {
  managers_[ipfs::kIpfsAlwaysStartInfoBarIdentifier] = std::make_unique<AllTabsConfirmInfoBar>(
      std::make_unique<ipfs::IpfsAlwaysStartInfobarDelegateFactory>(prefs_));
}

ZelkoGlobalInfobarService::~ZelkoGlobalInfobarService() {
  // Each all-tabs infobar takes its infobars from every tab as it goes.
  managers_.clear();
  prefs_ = nullptr;
}

// static
ZelkoGlobalInfobarService* ZelkoGlobalInfobarService::GetForContext(
    content::BrowserContext* context) {
  // The cast is unchecked: it relies on the service under this name being the type that Build
  // makes. A null result stays null.
  return static_cast<ZelkoGlobalInfobarService*>(
      zelko::ProductServiceFactory::GetServiceForContext(kZelkoGlobalInfobarServiceName, context));
}

// static
std::unique_ptr<KeyedService> ZelkoGlobalInfobarService::Build(content::BrowserContext* context) {
  Profile* profile = Profile::FromBrowserContext(context);
  if (!profile || profile->IsOffTheRecord()) {
    return nullptr;
  }
  return std::make_unique<ZelkoGlobalInfobarService>(profile->GetPrefs());
}

void ZelkoGlobalInfobarService::ShowInfobar(int identifier) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Uses find because operator[] would insert a null entry for an unknown identifier, and Show
  // would then be called through it.
  auto it = managers_.find(identifier);
  if (it != managers_.end()) {
    it->second->Show();
  }
}
