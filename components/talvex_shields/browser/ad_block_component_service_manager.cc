/*
 * Keeps the running filter lists in step with the catalogue, the stored settings and the features
 * that switch some lists on by default. The constructor asks for the catalogue and observes its
 * provider; the JSON is parsed and applied, with the built-in list in front. Applying it starts a
 * provider for each enabled list that is in the catalogue and not yet running. Later changes go
 * through EnableFilterList, which starts or stops the provider and records the choice. Lookups
 * need an applied catalogue, and all of this happens on one sequence.
 */
#include "components/talvex_shields/browser/ad_block_component_service_manager.h"

#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/metrics/histogram_functions.h"
#include "components/component_updater/component_updater_service.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "components/talvex_shields/browser/ad_block_component_installer.h"
#include "components/talvex_shields/browser/ad_block_filters_provider.h"
#include "components/talvex_shields/browser/features.h"
#include "components/talvex_shields/common/pref_names.h"

namespace talvex_shields {
namespace {

constexpr char kTalvexListHomePage[] = "https://talvex.example/adblock/talvex-list";

// Settings may be missing or malformed, so a null value, a value that is not a dictionary and an
// "enabled" that is absent or not a boolean all count as off.
bool IsEnabledEntry(const base::Value* value) {
  return value && value->is_dict() && value->GetDict().FindBool("enabled").value_or(false);
}

}  // namespace

// Ties each list to the feature that turns it on by default and to the setting that says the
// choice has been made by hand. The feature counts only while that setting is false.
const AdBlockComponentServiceManager::DefaultEnabledList
    AdBlockComponentServiceManager::kDefaultEnabledLists[3] = {
        {kCookieListUuid, &zelko_shields::features::kZelkoAdblockCookieListDefault,
         prefs::kAdBlockCookieListSettingTouched},
        {kTalvexListUuid, &zelko_shields::features::kZelkoAdblockTalvexList,
         prefs::kAdBlockTalvexListSettingTouched},
        {kMobileNotificationsListUuid,
         &zelko_shields::features::kZelkoAdblockMobileNotificationsListDefault,
         prefs::kAdBlockMobileNotificationsListSettingTouched},
};

// static
FilterListCatalogEntry AdBlockComponentServiceManager::BuiltInListEntry() {
  // Uses the same identifier and key constants as the installer header, so the entry goes through
  // the normal registration and its key check like a downloaded one.
  return FilterListCatalogEntry(kTalvexListUuid, "", "Talvex List", {}, kTalvexListHomePage,
                                kTalvexListComponentId, kTalvexListComponentBase64PublicKey,
                                "Custom Adblock List of Talvex Browser");
}

// The services and providers are kept as plain pointers and must outlive this object. The update
// service may be null, the two settings and catalogue pointers may not, since they are used
// without a check.
AdBlockComponentServiceManager::AdBlockComponentServiceManager(
    PrefService* local_state, std::string locale, component_updater::ComponentUpdateService* cus,
    AdBlockFilterListCatalogProvider* catalog_provider,
    AdBlockFiltersProviderManager* filters_provider_manager)
    : local_state_(local_state),
      locale_(std::move(locale)),
      cus_(cus),
      catalog_provider_(catalog_provider),
      filters_provider_manager_(filters_provider_manager) {
  // The weak pointer drops the reply if this object is destroyed before the catalogue has been
  // loaded.
  catalog_provider_->LoadFilterListCatalog(
      base::BindOnce(&AdBlockComponentServiceManager::OnFilterListCatalogLoaded,
                     weak_factory_.GetWeakPtr()));
  catalog_observation_.Observe(catalog_provider_);
}

AdBlockComponentServiceManager::~AdBlockComponentServiceManager() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

void AdBlockComponentServiceManager::OnFilterListCatalogLoaded(const std::string& catalog_json) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ApplyCatalog(ParseFilterListCatalog(catalog_json));
}

// Replaces the whole catalogue but leaves running providers alone: a list already started is
// neither restarted nor stopped by a new catalogue.
void AdBlockComponentServiceManager::ApplyCatalog(FilterListCatalog catalog) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  catalog_ = std::move(catalog);
  // Has to happen before the lookups below, or the built-in list would not be found among the
  // enabled ones.
  catalog_.insert(catalog_.begin(), BuiltInListEntry());

  // The lists of the browser's language, once per profile.
  if (!local_state_->GetBoolean(prefs::kAdBlockCheckedAllDefaultRegions)) {
    const FilterListCatalog lists = FindAdBlockFilterListsForLanguage(catalog_, locale_);
    bool enable_all = true;
    if (local_state_->GetBoolean(prefs::kAdBlockCheckedDefaultRegion)) {
      // An earlier version switched on only the first list of the language:
      // add the others unless the user changed anything since.
      enable_all = lists.size() >= 2 && IsFilterListEnabled(lists[0].uuid);
      // With lists A, B and C, only A on means that B and C are added. If B is on as well, someone
      // has chosen, and nothing is changed. A single list gives nothing to add, so it fails the
      // size test above.
      for (size_t i = 1; enable_all && i < lists.size(); ++i) {
        enable_all = !IsFilterListEnabled(lists[i].uuid);
      }
    }
    if (enable_all) {
      for (const FilterListCatalogEntry& entry : lists) {
        // Starts the provider and stores the choice at once. The general loop further down then
        // finds the list running and skips it.
        EnableFilterList(entry.uuid, true);
      }
    }
    // Set even when no list matched the language or the user's choice was respected, so this step
    // is not repeated with the next catalogue.
    local_state_->SetBoolean(prefs::kAdBlockCheckedAllDefaultRegions, true);
  }

  // A copy, because the defaults added below are meant for this pass only. They are not written to
  // the settings, so a list that is on just through its feature goes off again when the feature
  // does.
  base::Value::Dict regional = local_state_->GetDict(prefs::kAdBlockRegionalFilters).Clone();
  for (const DefaultEnabledList& list : kDefaultEnabledLists) {
    // Once a list has been touched, its stored entry decides, even if that entry says off and the
    // feature is on.
    if (!local_state_->GetBoolean(list.setting_touched_pref) &&
        base::FeatureList::IsEnabled(*list.feature)) {
      regional.Set(list.uuid, base::Value::Dict().Set("enabled", true));
    }
  }
  for (const auto [uuid, value] : regional) {
    // The second test matters when a catalogue is applied again: lists that already have a
    // provider must not get another.
    if (!IsEnabledEntry(&value) || providers_.contains(uuid)) {
      continue;
    }
    auto entry = FindAdBlockFilterListByUUID(catalog_, uuid);
    // An enabled list that the catalogue lacks is passed over, but its setting stays, so it can
    // start when a later catalogue contains it.
    if (entry != catalog_.end()) {
      StartList(*entry);
    }
  }
  RecordCookieListPrefMetric();
}

// Callers check first that the list is not running. With a key already present the emplace would
// keep the old provider, but the new one would still be constructed and then destroyed.
void AdBlockComponentServiceManager::StartList(const FilterListCatalogEntry& entry) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  providers_.emplace(entry.uuid, std::make_unique<AdBlockComponentFiltersProvider>(
                                     filters_provider_manager_, cus_, entry,
                                     EngineRole::kAdditional));
}

// Answers from features and settings, not from the running providers, so a list missing from the
// catalogue can be reported as enabled. The default rule matches the one in ApplyCatalog; the two
// must be changed together.
bool AdBlockComponentServiceManager::IsFilterListEnabled(std::string_view uuid) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (const DefaultEnabledList& list : kDefaultEnabledLists) {
    if (uuid == list.uuid && base::FeatureList::IsEnabled(*list.feature) &&
        !local_state_->GetBoolean(list.setting_touched_pref)) {
      return true;
    }
  }
  return IsEnabledEntry(local_state_->GetDict(prefs::kAdBlockRegionalFilters).Find(uuid));
}

// An unknown list is ignored, and a request for the state a list is already in returns before
// anything is written. Turning off a list that was on by default erases its provider, stores
// "enabled" as false and marks it touched, so its feature does not bring it back.
void AdBlockComponentServiceManager::EnableFilterList(std::string_view uuid, bool enabled) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto entry = FindAdBlockFilterListByUUID(catalog_, uuid);
  if (entry == catalog_.end()) {
    return;
  }
  auto running = providers_.find(entry->uuid);
  if (enabled) {
    if (running != providers_.end()) {
      return;
    }
    StartList(*entry);
  } else {
    if (running == providers_.end()) {
      return;
    }
    // Without this the updater would go on fetching versions of a list that is switched off. There
    // may be no update service at all.
    if (cus_) {
      cus_->UnregisterComponent(entry->component_id);
    }
    // Its removal rebuilds both engines.
    providers_.erase(running);
  }

  // Only this list's entry is replaced; the others in the dictionary stay. The temporary ends with
  // the statement, which is when observers of the setting are told.
  ScopedDictPrefUpdate(local_state_, prefs::kAdBlockRegionalFilters)
      ->Set(entry->uuid, base::Value::Dict().Set("enabled", enabled));
  for (const DefaultEnabledList& list : kDefaultEnabledLists) {
    if (entry->uuid == list.uuid) {
      // From now on the stored entry written above decides for this list, and its feature no
      // longer does.
      local_state_->SetBoolean(list.setting_touched_pref, true);
    }
  }
  RecordCookieListPrefMetric();
}

// Follows the order of the catalogue, so the built-in list comes first. The enabled state is
// worked out at the time of the call, and before a catalogue has been applied the result is empty.
base::Value::List AdBlockComponentServiceManager::GetRegionalLists() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  base::Value::List lists;
  for (const FilterListCatalogEntry& entry : catalog_) {
    lists.Append(base::Value::Dict()
                     .Set("uuid", entry.uuid)
                     .Set("url", entry.url)
                     .Set("title", entry.title)
                     .Set("desc", entry.desc)
                     .Set("support_url", entry.support_url)
                     .Set("component_id", entry.component_id)
                     .Set("base64_public_key", entry.base64_public_key)
                     .Set("enabled", IsFilterListEnabled(entry.uuid)));
  }
  return lists;
}

// Recorded after each applied catalogue and after each change of any list, so the samples count
// those events and not distinct users.
void AdBlockComponentServiceManager::RecordCookieListPrefMetric() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  base::UmaHistogramBoolean("Zelko.Shields.CookieListEnabled",
                            IsFilterListEnabled(kCookieListUuid));
}

// Looks at the running providers, in contrast to IsFilterListEnabled, which looks at the settings.
bool AdBlockComponentServiceManager::HasProviderForTesting(std::string_view uuid) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return providers_.find(uuid) != providers_.end();
}

}  // namespace talvex_shields
