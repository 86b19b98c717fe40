/*
 * Feeds three per-profile embed preferences to the ad-block service as filter tags and keeps a
 * copy of the profile's latest proxy configuration. One table drives both the pref subscriptions
 * and the handler that turns a pref name into a tag. The proxy half copies each reported
 * configuration, so readers need neither the proxy service nor its tracker. Shutdown and the
 * destructor share one release routine, whose steps have a fixed order.
 */
#include "components/talvex_shields/browser/ad_block_pref_service.h"

#include <string_view>

#include "base/functional/bind.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "components/talvex_shields/common/pref_names.h"
#include "net/proxy_resolution/pref_proxy_config_tracker_impl.h"

namespace talvex_shields {
namespace {

struct EmbedTag {
  const char* pref;
  const char* tag;
};

// The handler finds its row by pref name, so each name may appear once. A new row needs a boolean
// preference registered with the profile before the service is built.
constexpr EmbedTag kEmbedTags[] = {
    {prefs::kFBEmbedControlType, "fb-embeds"},
    {prefs::kTwitterEmbedControlType, "twitter-embeds"},
    {prefs::kLinkedInEmbedControlType, "linked-in-embeds"},
};

}  // namespace

// Must run on the registry before local state is read, since a PrefService answers only for
// registered keys.
void RegisterAdBlockLocalStatePrefs(PrefRegistrySimple* registry) {
  registry->RegisterBooleanPref(prefs::kAdBlockCookieListOptInShown, false);
  registry->RegisterBooleanPref(prefs::kAdBlockCookieListSettingTouched, false);
  registry->RegisterBooleanPref(prefs::kAdBlockTalvexListSettingTouched, false);
  registry->RegisterBooleanPref(prefs::kAdBlockMobileNotificationsListSettingTouched, false);
  registry->RegisterStringPref(prefs::kAdBlockCustomFilters, std::string());
  registry->RegisterDictionaryPref(prefs::kAdBlockRegionalFilters);
  registry->RegisterDictionaryPref(prefs::kAdBlockListSubscriptions);
  registry->RegisterBooleanPref(prefs::kAdBlockCheckedDefaultRegion, false);
  registry->RegisterBooleanPref(prefs::kAdBlockCheckedAllDefaultRegions, false);
}

AdBlockPrefService::AdBlockPrefService(AdBlockService* ad_block_service,
                                       PrefService* profile_prefs)
    : ad_block_service_(ad_block_service), prefs_(profile_prefs) {
  pref_change_registrar_.Init(prefs_);
  for (const EmbedTag& embed : kEmbedTags) {
    // Unretained holds because the registrar is a member: its callbacks go with this object or
    // earlier, in Shutdown.
    pref_change_registrar_.Add(
        embed.pref, base::BindRepeating(&AdBlockPrefService::OnEmbedPrefChanged,
                                        base::Unretained(this), std::string(embed.pref)));
  }
  // The registrar reports later changes only, so the current values are pushed once here.
  for (const EmbedTag& embed : kEmbedTags) {
    OnEmbedPrefChanged(embed.pref);
  }
}

AdBlockPrefService::~AdBlockPrefService() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ReleaseProxyTracking();
}

void AdBlockPrefService::AttachProxyTracking(
    std::unique_ptr<PrefProxyConfigTrackerImpl> tracker,
    std::unique_ptr<net::ProxyConfigService> service) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // An earlier pair goes first, while its observation can still be removed from a live service.
  ReleaseProxyTracking();
  proxy_config_tracker_ = std::move(tracker);
  proxy_config_service_ = std::move(service);
  if (!proxy_config_service_) {
    return;
  }
  // Starts out direct, so that a service without an answer yet still leaves a defined
  // configuration to copy.
  net::ProxyConfigWithAnnotation config;
  latest_proxy_availability_ = proxy_config_service_->GetLatestProxyConfig(&config);
  latest_proxy_config_ = config;
  proxy_config_observation_.Observe(proxy_config_service_.get());
}

net::ProxyConfigService::ConfigAvailability AdBlockPrefService::LatestProxyConfig(
    net::ProxyConfigWithAnnotation* config) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  *config = latest_proxy_config_;
  return latest_proxy_availability_;
}

void AdBlockPrefService::OnProxyConfigChanged(
    const net::ProxyConfigWithAnnotation& config,
    net::ProxyConfigService::ConfigAvailability availability) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  latest_proxy_config_ = config;
  latest_proxy_availability_ = availability;
}

// The copied configuration stays readable afterwards; it just no longer changes.
void AdBlockPrefService::Shutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  pref_change_registrar_.RemoveAll();
  ReleaseProxyTracking();
}

void AdBlockPrefService::ReleaseProxyTracking() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The observation holds a plain pointer to the service, so it ends before the service is
  // deleted. The tracker goes last and must be detached from the preferences before its
  // destruction.
  proxy_config_observation_.Reset();
  proxy_config_service_.reset();
  if (proxy_config_tracker_) {
    proxy_config_tracker_->DetachFromPrefService();
    proxy_config_tracker_.reset();
  }
}

void AdBlockPrefService::OnEmbedPrefChanged(const std::string& pref_name) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (const EmbedTag& embed : kEmbedTags) {
    if (pref_name == embed.pref) {
      // Without an ad-block service the name is still matched, but no preference is read.
      if (ad_block_service_) {
        ad_block_service_->EnableTag(embed.tag, prefs_->GetBoolean(embed.pref));
      }
      return;
    }
  }
}

}  // namespace talvex_shields
