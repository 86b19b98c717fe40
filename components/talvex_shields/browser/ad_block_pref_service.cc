#include "components/talvex_shields/browser/ad_block_pref_service.h"

#include <string_view>

#include "base/functional/bind.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "components/talvex_shields/common/pref_names.h"

namespace talvex_shields {
namespace {

struct EmbedTag {
  const char* pref;
  const char* tag;
};

constexpr EmbedTag kEmbedTags[] = {
    {prefs::kFBEmbedControlType, "fb-embeds"},
    {prefs::kTwitterEmbedControlType, "twitter-embeds"},
    {prefs::kLinkedInEmbedControlType, "linked-in-embeds"},
};

}  // namespace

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
    pref_change_registrar_.Add(
        embed.pref, base::BindRepeating(&AdBlockPrefService::OnEmbedPrefChanged,
                                        base::Unretained(this), std::string(embed.pref)));
  }
  for (const EmbedTag& embed : kEmbedTags) {
    OnEmbedPrefChanged(embed.pref);
  }
}

AdBlockPrefService::~AdBlockPrefService() = default;

void AdBlockPrefService::Shutdown() {
  pref_change_registrar_.RemoveAll();
}

void AdBlockPrefService::OnEmbedPrefChanged(const std::string& pref_name) {
  for (const EmbedTag& embed : kEmbedTags) {
    if (pref_name == embed.pref) {
      ad_block_service_->EnableTag(embed.tag, prefs_->GetBoolean(embed.pref));
      return;
    }
  }
}

}  // namespace talvex_shields
