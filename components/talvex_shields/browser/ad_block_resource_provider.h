// The library of redirect resources and scriptlets the filters name: the
// "resources.json" of an installed component, handed to the engine loaders.
//
// Main thread.
#ifndef COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_RESOURCE_PROVIDER_H_
#define COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_RESOURCE_PROVIDER_H_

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

class AdBlockResourceProviderObserver {
 public:
  virtual ~AdBlockResourceProviderObserver() = default;
  virtual void OnResourcesLoaded(const std::string& resources_json) = 0;
};

class AdBlockResourceProvider {
 public:
  AdBlockResourceProvider();
  AdBlockResourceProvider(const AdBlockResourceProvider&) = delete;
  AdBlockResourceProvider& operator=(const AdBlockResourceProvider&) = delete;
  virtual ~AdBlockResourceProvider();

  virtual void LoadResources(base::OnceCallback<void(const std::string&)> callback) = 0;

  void AddObserver(AdBlockResourceProviderObserver* observer);
  void RemoveObserver(AdBlockResourceProviderObserver* observer);
  bool HasObserver(const AdBlockResourceProviderObserver* observer) const;

 protected:
  void NotifyResourcesLoaded(const std::string& resources_json);

 private:
  base::ObserverList<AdBlockResourceProviderObserver> observers_;
  SEQUENCE_CHECKER(sequence_checker_);
};

class AdBlockDefaultResourceProvider : public AdBlockResourceProvider {
 public:
  static constexpr char kResourcesFile[] = "resources.json";

  // Registers the resources component when `cus` is given.
  explicit AdBlockDefaultResourceProvider(
      component_updater::ComponentUpdateService* cus = nullptr);
  ~AdBlockDefaultResourceProvider() override;

  // "[]" until the component is ready; then the file's text (empty when it
  // cannot be read).
  void LoadResources(base::OnceCallback<void(const std::string&)> callback) override;
  // A new version of the component is installed in `install_dir`.
  void OnComponentReady(const base::FilePath& install_dir);

 private:
  base::FilePath install_dir_;
  base::WeakPtrFactory<AdBlockDefaultResourceProvider> weak_factory_{this};
};

}  // namespace talvex_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_RESOURCE_PROVIDER_H_
