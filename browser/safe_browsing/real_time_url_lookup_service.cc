#include "browser/safe_browsing/real_time_url_lookup_service.h"

#include "base/command_line.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_prefs.h"
#include "components/talvex_safe_browsing/core/browser/utils/user_population.h"

namespace safe_browsing {

namespace tsb = talvex_safe_browsing;

namespace {

constexpr net::NetworkTrafficAnnotationTag kLookupAnnotation =
    net::DefineNetworkTrafficAnnotation("safe_browsing_realtime_url_lookup", R"(
      semantics { sender: "Safe Browsing" description: "Asks for a verdict on a page's URL." }
      policy { cookies_allowed: NO })");

}  // namespace

RealTimeUrlLookupService::RealTimeUrlLookupService(
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
    tsb::VerdictCacheManager* cache_manager, PrefService* prefs, bool is_off_the_record)
    : RealTimeUrlLookupServiceBase(
          std::move(url_loader_factory), cache_manager,
          base::BindRepeating(&tsb::BuildUserPopulation, prefs, is_off_the_record), prefs),
      is_off_the_record_(is_off_the_record) {}

RealTimeUrlLookupService::~RealTimeUrlLookupService() = default;

// static
bool RealTimeUrlLookupService::CanPerformFullURLLookup(const PrefService* prefs,
                                                       bool is_off_the_record) {
  if (is_off_the_record || !prefs) {
    return false;
  }
  if (tsb::GetSafeBrowsingState(*prefs) == tsb::SafeBrowsingState::kEnhancedProtection) {
    return true;
  }
  return tsb::GetBooleanPref(*prefs, tsb::prefs::kUrlKeyedAnonymizedDataCollectionEnabled);
}

bool RealTimeUrlLookupService::CanPerformFullURLLookup() const {
  return CanPerformFullURLLookup(prefs(), is_off_the_record_);
}

bool RealTimeUrlLookupService::CanCheckSubresourceURL() const {
  return false;
}

bool RealTimeUrlLookupService::CanCheckSafeBrowsingDb() const {
  return true;
}

bool RealTimeUrlLookupService::CanCheckSafeBrowsingHighConfidenceAllowlist() const {
  return true;
}

std::string RealTimeUrlLookupService::GetMetricSuffix() const {
  return ".Consumer";
}

GURL RealTimeUrlLookupService::GetRealTimeLookupUrl() const {
  if (base::CommandLine::InitializedForCurrentProcess()) {
    const std::string url =
        base::CommandLine::ForCurrentProcess()->GetSwitchValueASCII(kLookupUrlSwitch);
    if (!url.empty()) {
      return GURL(url);
    }
  }
  return GURL(kDefaultLookupUrl);
}

net::NetworkTrafficAnnotationTag RealTimeUrlLookupService::GetTrafficAnnotationTag() const {
  return kLookupAnnotation;
}

bool RealTimeUrlLookupService::CanSendPageLoadToken() const {
  return true;
}

bool RealTimeUrlLookupService::ShouldIncludeCredentials() const {
  // The safe-browsing network context keeps no cookies to include.
  return false;
}

}  // namespace safe_browsing
