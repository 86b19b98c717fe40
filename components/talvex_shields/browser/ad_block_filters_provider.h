// Sources of filter-list text. Each provider feeds either the default
// engine or the additional one, hands over its current list on request and
// tells its observers when the list changed. The ad-block service owns one
// manager, hands it to every provider it makes (providers register with it
// for their lifetime), and its engine loaders ask the manager for one
// engine's lists combined into one text.
//
// Main thread.
#ifndef COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_FILTERS_PROVIDER_H_
#define COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_FILTERS_PROVIDER_H_

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/scoped_observation.h"
#include "base/sequence_checker.h"
#include "components/talvex_shields/browser/ad_block_request.h"

class PrefService;

namespace component_updater {
class ComponentUpdateService;
}

namespace talvex_shields {

class AdBlockFiltersProviderManager;
struct FilterListCatalogEntry;

class AdBlockFiltersProviderObserver {
 public:
  virtual ~AdBlockFiltersProviderObserver() = default;
  virtual void OnFiltersChanged() = 0;
};

class AdBlockFiltersProvider {
 public:
  // (serialized flag, bytes): list text when the flag is false.
  using DATCallback = base::OnceCallback<void(bool, const std::vector<uint8_t>&)>;

  AdBlockFiltersProvider(const AdBlockFiltersProvider&) = delete;
  AdBlockFiltersProvider& operator=(const AdBlockFiltersProvider&) = delete;
  virtual ~AdBlockFiltersProvider();

  virtual std::string GetNameForDebugging() = 0;
  virtual void LoadDATBuffer(DATCallback callback) = 0;

  void AddObserver(AdBlockFiltersProviderObserver* observer);
  void RemoveObserver(AdBlockFiltersProviderObserver* observer);
  bool HasObserver(const AdBlockFiltersProviderObserver* observer) const;
  void NotifyObservers();

  EngineRole engine() const { return engine_; }
  base::WeakPtr<AdBlockFiltersProvider> AsWeakPtr() { return weak_factory_.GetWeakPtr(); }

 protected:
  // Registers with `manager` until destroyed; a null manager (the manager
  // itself, or a provider used on its own) registers nowhere. `manager`
  // outlives the provider.
  AdBlockFiltersProvider(AdBlockFiltersProviderManager* manager, EngineRole engine);

  // Reads a list file on the pool; `reply` gets its bytes (none when the
  // file cannot be read) on the calling sequence.
  static void ReadListFileOnPool(const base::FilePath& path,
                                 base::OnceCallback<void(std::vector<uint8_t>)> reply);

 private:
  const EngineRole engine_;
  AdBlockFiltersProviderManager* const manager_;
  base::ObserverList<AdBlockFiltersProviderObserver> observers_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<AdBlockFiltersProvider> weak_factory_{this};
};

// Owned by the ad-block service; outlives every provider registered with it.
class AdBlockFiltersProviderManager : public AdBlockFiltersProvider,
                                      public AdBlockFiltersProviderObserver {
 public:
  AdBlockFiltersProviderManager();
  ~AdBlockFiltersProviderManager() override;

  void RegisterProvider(AdBlockFiltersProvider* provider);
  void UnregisterProvider(AdBlockFiltersProvider* provider);

  // Replies with (false, a newline before each provider's list, in arrival
  // order; one newline when the engine has no provider). A provider that
  // answers with a serialized engine stands for the whole engine: the reply
  // is (true, that engine) when it is the engine's only one and no other
  // provider of the engine has list text, which could not be added to it;
  // otherwise it is left out (and logged) and the lists are combined.
  void LoadDATBufferForEngine(EngineRole engine, DATCallback callback);

  // AdBlockFiltersProvider: the manager is asked per engine instead.
  std::string GetNameForDebugging() override;
  void LoadDATBuffer(DATCallback callback) override;
  // AdBlockFiltersProviderObserver:
  void OnFiltersChanged() override;

 private:
  std::set<AdBlockFiltersProvider*> default_providers_;
  std::set<AdBlockFiltersProvider*> additional_providers_;
  base::ScopedMultiSourceObservation<AdBlockFiltersProvider, AdBlockFiltersProviderObserver>
      provider_observations_{this};
  base::WeakPtrFactory<AdBlockFiltersProviderManager> weak_factory_{this};
};

// The user's own filters, in local state (additional engine).
class AdBlockCustomFiltersProvider : public AdBlockFiltersProvider {
 public:
  AdBlockCustomFiltersProvider(AdBlockFiltersProviderManager* manager,
                               PrefService* local_state);
  ~AdBlockCustomFiltersProvider() override;

  std::string GetCustomFilters() const;
  [[nodiscard]] bool UpdateCustomFilters(const std::string& custom_filters);
  [[nodiscard]] bool HideElementOnHost(const std::string& css_selector,
                                       const std::string& host);
  [[nodiscard]] bool CreateSiteExemption(const std::string& host);

  std::string GetNameForDebugging() override;
  void LoadDATBuffer(DATCallback callback) override;

 private:
  PrefService* const local_state_;
};

// Lifts the default lists' blocking of local addresses from other sites, so
// that the localhost-access permission decides them (default engine).
class AdBlockLocalhostFiltersProvider : public AdBlockFiltersProvider {
 public:
  static const char kRules[];

  explicit AdBlockLocalhostFiltersProvider(AdBlockFiltersProviderManager* manager);
  ~AdBlockLocalhostFiltersProvider() override;

  std::string GetNameForDebugging() override;
  void LoadDATBuffer(DATCallback callback) override;
};

// The list of an installed list component: its serialized engine
// ("engine.dat") when the component delivers one, else its "list.txt";
// empty until it is ready. Registers its component when a component update
// service is given.
class AdBlockComponentFiltersProvider : public AdBlockFiltersProvider {
 public:
  AdBlockComponentFiltersProvider(AdBlockFiltersProviderManager* manager,
                                  component_updater::ComponentUpdateService* cus,
                                  const std::string& component_id,
                                  const std::string& base64_public_key,
                                  const std::string& title, EngineRole engine);
  AdBlockComponentFiltersProvider(AdBlockFiltersProviderManager* manager,
                                  component_updater::ComponentUpdateService* cus,
                                  const FilterListCatalogEntry& catalog_entry,
                                  EngineRole engine);
  ~AdBlockComponentFiltersProvider() override;

  // A new version of the component is installed in `install_dir`.
  void OnComponentReady(const base::FilePath& install_dir);

  const std::string& component_id() const { return component_id_; }

  static constexpr char kListFile[] = "list.txt";
  static constexpr char kSerializedEngineFile[] = "engine.dat";

  std::string GetNameForDebugging() override;
  void LoadDATBuffer(DATCallback callback) override;

 private:
  base::FilePath install_dir_;
  const std::string component_id_;
  base::WeakPtrFactory<AdBlockComponentFiltersProvider> weak_factory_{this};
};

}  // namespace talvex_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_FILTERS_PROVIDER_H_
