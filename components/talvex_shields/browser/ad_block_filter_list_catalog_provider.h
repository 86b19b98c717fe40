// The filter-list catalogue component: hands "regional_catalog.json" to its
// observers whenever a version is installed, and to callers that ask once
// it is.
//
// Main thread.
#ifndef COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_FILTER_LIST_CATALOG_PROVIDER_H_
#define COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_FILTER_LIST_CATALOG_PROVIDER_H_

#include <string>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/sequence_checker.h"

namespace component_updater {
class ComponentUpdateService;
}

namespace talvex_shields {

class AdBlockFilterListCatalogObserver {
 public:
  virtual ~AdBlockFilterListCatalogObserver() = default;
  virtual void OnFilterListCatalogLoaded(const std::string& catalog_json) = 0;
};

class AdBlockFilterListCatalogProvider {
 public:
  static constexpr char kCatalogFile[] = "regional_catalog.json";

  // Registers the catalogue component when `cus` is given.
  explicit AdBlockFilterListCatalogProvider(component_updater::ComponentUpdateService* cus);
  AdBlockFilterListCatalogProvider(const AdBlockFilterListCatalogProvider&) = delete;
  AdBlockFilterListCatalogProvider& operator=(const AdBlockFilterListCatalogProvider&) = delete;
  ~AdBlockFilterListCatalogProvider();

  void AddObserver(AdBlockFilterListCatalogObserver* observer);
  void RemoveObserver(AdBlockFilterListCatalogObserver* observer);

  // Runs `callback` with the catalogue text once read; dropped unrun while
  // no version is installed (the observers hear of the first one).
  void LoadFilterListCatalog(base::OnceCallback<void(const std::string&)> callback);

  // A version of the catalogue is installed in `install_dir`.
  void OnComponentReady(const base::FilePath& install_dir);

 private:
  void NotifyObservers(const std::string& catalog_json);

  base::FilePath install_dir_;
  base::ObserverList<AdBlockFilterListCatalogObserver> observers_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<AdBlockFilterListCatalogProvider> weak_factory_{this};
};

}  // namespace talvex_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_FILTER_LIST_CATALOG_PROVIDER_H_
