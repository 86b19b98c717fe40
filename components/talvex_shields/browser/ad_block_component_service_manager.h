// Decides which lists of the filter-list catalogue run: the user's choices
// (local state), the lists of the browser's language on first start, and
// the lists a feature switches on until the user touches them. Runs one
// component filters provider per enabled list, for the additional engine.
//
// Main thread.
#ifndef COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_COMPONENT_SERVICE_MANAGER_H_
#define COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_COMPONENT_SERVICE_MANAGER_H_

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/feature_list.h"
#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "base/sequence_checker.h"
#include "base/values.h"
#include "components/talvex_shields/browser/ad_block_filter_list_catalog_provider.h"
#include "components/talvex_shields/browser/filter_list_catalog_entry.h"

class PrefService;

namespace component_updater {
class ComponentUpdateService;
}

namespace talvex_shields {

class AdBlockComponentFiltersProvider;
class AdBlockFiltersProviderManager;

inline constexpr char kCookieListUuid[] = "AC023D22-AE88-4060-A978-4FEEEC4221693";
inline constexpr char kTalvexListUuid[] = "BB2755FE-785B-11EE-B962-0242AC120002";
inline constexpr char kMobileNotificationsListUuid[] = "2F3DCE16-A19A-493C-A88F-2E110FBD37D6";

class AdBlockComponentServiceManager : public AdBlockFilterListCatalogObserver {
 public:
  // A catalogue list that `feature` switches on until the user touches
  // `setting_touched_pref`.
  struct DefaultEnabledList {
    const char* uuid;
    const base::Feature* feature;
    const char* setting_touched_pref;
  };
  static const DefaultEnabledList kDefaultEnabledLists[3];
  // The product's own list, in front of every catalogue.
  static FilterListCatalogEntry BuiltInListEntry();

  // `local_state`, `catalog_provider` and `filters_provider_manager` (which
  // the lists' providers register with) outlive the manager; `cus` may be
  // null.
  AdBlockComponentServiceManager(PrefService* local_state, std::string locale,
                                 component_updater::ComponentUpdateService* cus,
                                 AdBlockFilterListCatalogProvider* catalog_provider,
                                 AdBlockFiltersProviderManager* filters_provider_manager);
  AdBlockComponentServiceManager(const AdBlockComponentServiceManager&) = delete;
  AdBlockComponentServiceManager& operator=(const AdBlockComponentServiceManager&) = delete;
  ~AdBlockComponentServiceManager() override;

  bool IsFilterListEnabled(std::string_view uuid) const;
  // Starts or stops the list and stores the choice; an unknown uuid does
  // nothing.
  void EnableFilterList(std::string_view uuid, bool enabled);
  // For the settings pages: every catalogue list with its state.
  base::Value::List GetRegionalLists() const;
  const FilterListCatalog& GetFilterListCatalog() const { return catalog_; }
  void RecordCookieListPrefMetric() const;

  // AdBlockFilterListCatalogObserver:
  void OnFilterListCatalogLoaded(const std::string& catalog_json) override;

  bool HasProviderForTesting(std::string_view uuid) const;

 private:
  void ApplyCatalog(FilterListCatalog catalog);
  void StartList(const FilterListCatalogEntry& entry);

  PrefService* const local_state_;
  const std::string locale_;
  std::map<std::string, std::unique_ptr<AdBlockComponentFiltersProvider>, std::less<>>
      providers_;
  FilterListCatalog catalog_;
  component_updater::ComponentUpdateService* const cus_;
  AdBlockFilterListCatalogProvider* const catalog_provider_;
  base::ScopedObservation<AdBlockFilterListCatalogProvider, AdBlockFilterListCatalogObserver>
      catalog_observation_{this};
  AdBlockFiltersProviderManager* const filters_provider_manager_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<AdBlockComponentServiceManager> weak_factory_{this};
};

}  // namespace talvex_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_COMPONENT_SERVICE_MANAGER_H_
