#include "browser/safe_browsing/safe_browsing_profile_services.h"

#include "browser/safe_browsing/real_time_url_lookup_service.h"
#include "browser/zelko_browser_process.h"
#include "components/talvex_safe_browsing/content/browser/safe_browsing_network_context.h"
#include "components/talvex_safe_browsing/core/browser/verdict_cache_manager.h"
#include "content/public/browser/browser_context.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/profiles/profile.h"

namespace safe_browsing {

namespace {
const char kUserDataKey = 0;
}  // namespace

// static
SafeBrowsingProfileServices* SafeBrowsingProfileServices::Get(content::BrowserContext* context) {
  if (!context || !Profile::FromBrowserContext(context)) {
    return nullptr;
  }
  auto* services = static_cast<SafeBrowsingProfileServices*>(context->GetUserData(&kUserDataKey));
  if (!services) {
    services = new SafeBrowsingProfileServices(context);
    context->SetUserData(&kUserDataKey, std::unique_ptr<SafeBrowsingProfileServices>(services));
  }
  return services;
}

SafeBrowsingProfileServices::SafeBrowsingProfileServices(content::BrowserContext* context)
    : verdict_cache_manager_(std::make_unique<talvex_safe_browsing::VerdictCacheManager>()) {
  Profile* profile = Profile::FromBrowserContext(context);
  scoped_refptr<network::SharedURLLoaderFactory> system =
      g_browser_process ? g_browser_process->system_shared_url_loader_factory() : nullptr;
  network_context_ = std::make_unique<talvex_safe_browsing::SafeBrowsingNetworkContext>(system);
  if (!context->IsOffTheRecord()) {
    url_lookup_service_ = std::make_unique<RealTimeUrlLookupService>(
        network_context_->GetURLLoaderFactory(), verdict_cache_manager_.get(), profile->GetPrefs(),
        /*is_off_the_record=*/false);
  }
}

SafeBrowsingProfileServices::~SafeBrowsingProfileServices() {
  if (url_lookup_service_) {
    url_lookup_service_->Shutdown();
  }
  verdict_cache_manager_->Shutdown();
}

}  // namespace safe_browsing
