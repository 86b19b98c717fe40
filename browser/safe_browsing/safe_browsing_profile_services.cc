#include "browser/safe_browsing/safe_browsing_profile_services.h"

#include "base/command_line.h"
#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "components/talvex_safe_browsing/core/browser/hashprefix_realtime/ohttp_key_service.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_features.h"
#include "browser/safe_browsing/real_time_url_lookup_service.h"
#include "browser/safe_browsing/talvex_safe_browsing_service.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_safe_browsing/content/browser/safe_browsing_navigation_observer_manager.h"
#include "components/talvex_safe_browsing/core/browser/ping_manager.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_prefs.h"
#include "components/talvex_safe_browsing/core/browser/utils/user_population.h"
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
  PrefService* prefs = profile->GetPrefs();
  const bool off_the_record = context->IsOffTheRecord();
  if (!off_the_record) {
    url_lookup_service_ = std::make_unique<RealTimeUrlLookupService>(
        network_context_->GetURLLoaderFactory(), verdict_cache_manager_.get(), prefs,
        /*is_off_the_record=*/false);
  }
  if (!off_the_record &&
      base::FeatureList::IsEnabled(talvex_safe_browsing::kTalvexSafeBrowsingHashRealTimeOverOhttp)) {
    std::string key_url = kDefaultOhttpKeyUrl;
    if (base::CommandLine::InitializedForCurrentProcess() &&
        base::CommandLine::ForCurrentProcess()->HasSwitch(kOhttpKeyUrlSwitch)) {
      key_url = base::CommandLine::ForCurrentProcess()->GetSwitchValueASCII(kOhttpKeyUrlSwitch);
    }
    ohttp_key_service_ = std::make_unique<talvex_safe_browsing::OhttpKeyService>(
        network_context_->GetURLLoaderFactory(), prefs, GURL(key_url));
  }
  navigation_observer_manager_ =
      std::make_unique<talvex_safe_browsing::SafeBrowsingNavigationObserverManager>(prefs);
  ping_manager_ = std::make_unique<talvex_safe_browsing::PingManager>(
      talvex_safe_browsing::GetV4ProtocolConfig(TalvexSafeBrowsingService::kClientName, false),
      network_context_->GetURLLoaderFactory(),
      base::BindRepeating(
          [](PrefService* prefs, bool off_the_record) {
            return !off_the_record && talvex_safe_browsing::IsExtendedReportingEnabled(*prefs);
          },
          prefs, off_the_record),
      base::BindRepeating(&talvex_safe_browsing::BuildUserPopulation, prefs, off_the_record),
      base::BindRepeating(
          [](talvex_safe_browsing::VerdictCacheManager* cache, const GURL& url) {
            talvex_safe_browsing::RedozeUserPopulation::PageLoadToken token =
                cache->FindPageLoadToken(url);
            return token.has_token_value() ? token : cache->MintPageLoadToken(url);
          },
          base::Unretained(verdict_cache_manager_.get())));
}

SafeBrowsingProfileServices::~SafeBrowsingProfileServices() {
  ping_manager_.reset();
  if (ohttp_key_service_) {
    ohttp_key_service_->Shutdown();
  }
  if (url_lookup_service_) {
    url_lookup_service_->Shutdown();
  }
  verdict_cache_manager_->Shutdown();
}

}  // namespace safe_browsing
