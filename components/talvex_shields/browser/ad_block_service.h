// The process-wide ad-block service: the one place the browser asks whether
// a request is blocked, excepted, redirected or rewritten, which CSP
// directives apply to it and which cosmetic resources apply to a page. It
// owns two engines: the default one (the product's default lists) and the
// additional one (everything the user or the catalogue adds), and merges
// their answers.
//
// Engines are touched only on the service's own sequence (task_runner());
// list and resource changes arrive on the main thread and rebuild both
// engines there without blocking the caller. A request checked while a
// rebuild runs is answered by the engine it replaces.
#ifndef COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_SERVICE_H_
#define COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_SERVICE_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/feature_list.h"
#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "base/values.h"
#include "components/talvex_shields/browser/ad_block_request.h"
#include "components/talvex_shields/engine/bridge.h"

class GURL;
class PrefService;

namespace component_updater {
class ComponentUpdateService;
}

namespace talvex_shields {

class AdBlockComponentFiltersProvider;
class AdBlockComponentServiceManager;
class AdBlockCustomFiltersProvider;
class AdBlockDefaultResourceProvider;
class AdBlockEngine;
class AdBlockFilterListCatalogProvider;
class AdBlockFiltersProviderManager;
class AdBlockLocalhostFiltersProvider;
class AdBlockResourceProvider;
class AdBlockSubscriptionDownloadManager;
class AdBlockSubscriptionServiceManager;

BASE_DECLARE_FEATURE(kAdblockOverrideRegexDiscardPolicy);
BASE_DECLARE_FEATURE(kZelkoAdblockDefault1pBlocking);

// `from`'s directives first, then `into`'s; either may be absent.
void MergeCspDirectives(std::optional<std::string> from, std::optional<std::string>* into);
void MergeCosmeticResources(base::Value::Dict& from, base::Value::Dict& into,
                            bool force_hide);

class AdBlockService {
 public:
  // Runs its callback once the list-subscription download manager exists.
  using SubscriptionDownloadManagerGetter = base::RepeatingCallback<void(
      base::OnceCallback<void(base::WeakPtr<AdBlockSubscriptionDownloadManager>)>)>;

  // The browser's service: registers the ad-block components with `cus`
  // (may be null), and feeds both engines from every list source (default
  // and first-party list components, the catalogue lists, custom filters,
  // subscriptions stored below `profile_dir`, localhost rules). The first
  // loads start at once. `local_state` outlives the service; `locale`
  // chooses the regional lists on first start. Each engine built from list
  // text is kept as an image in `engine_image_dir` (when given), and loaded
  // from there instead of built when the same lists come again.
  AdBlockService(PrefService* local_state, std::string locale,
                 component_updater::ComponentUpdateService* cus,
                 scoped_refptr<base::SequencedTaskRunner> task_runner,
                 SubscriptionDownloadManagerGetter subscription_download_manager_getter,
                 const base::FilePath& profile_dir,
                 const base::FilePath& engine_image_dir = base::FilePath());
  // A service without list sources, whose lists are set by hand
  // (SetFilterListText) or through StartEngineLoaders. `task_runner` is the
  // engines' sequence: it may block and never runs on the main thread.
  explicit AdBlockService(scoped_refptr<base::SequencedTaskRunner> task_runner);
  AdBlockService(const AdBlockService&) = delete;
  AdBlockService& operator=(const AdBlockService&) = delete;
  ~AdBlockService();

  const scoped_refptr<base::SequencedTaskRunner>& task_runner() const {
    return task_runner_;
  }

  // Engine queries: on task_runner() only.
  //
  // The default engine is asked about third-party requests, and about every
  // request in aggressive mode (or with default first-party blocking on);
  // an important match there decides. Otherwise the additional engine is
  // asked (about the default engine's rewritten URL, when it gave one), and
  // the answers are merged: blocked or excepted by either, the additional
  // engine's redirect and rewrite before the default engine's.
  adblock::AdBlockMatchResult ShouldStartRequest(const AdBlockRequest& request);

  // What a query posted to task_runner() holds instead of the service: the
  // service goes on the main thread, while the engines go on task_runner()
  // after every query queued before them. A query that runs once the
  // engines are gone matches nothing and finds nothing.
  class RequestChecker {
   public:
    // On task_runner() only; the same answers as the service's queries of
    // the same names.
    adblock::AdBlockMatchResult ShouldStartRequest(const AdBlockRequest& request) const;
    std::optional<std::string> GetCspDirectives(const AdBlockRequest& request) const;
    base::Value::Dict UrlCosmeticResources(std::string_view url, BlockingMode mode) const;
    std::optional<std::string> DecidingRuleForDebugging(const AdBlockRequest& request) const;
    // On task_runner() only: the engines themselves; null once they are
    // gone.
    AdBlockEngine* default_engine() const { return default_engine_.get(); }
    AdBlockEngine* additional_engine() const { return additional_engine_.get(); }

   private:
    friend class AdBlockService;
    base::WeakPtr<AdBlockEngine> default_engine_;
    base::WeakPtr<AdBlockEngine> additional_engine_;
  };
  // Any sequence (the engines live as long as the service).
  RequestChecker request_checker() const;
  // Both engines' directives, the additional engine's first; the request's
  // mode and previous match do not matter.
  std::optional<std::string> GetCspDirectives(const AdBlockRequest& request);
  // Standard mode leaves out the default engine's procedural (":has(")
  // hiding rules.
  base::Value::Dict UrlCosmeticResources(std::string_view url, BlockingMode mode);
  // The deciding filter's text from the default, else the additional
  // engine; for diagnostics.
  std::optional<std::string> DecidingRuleForDebugging(const AdBlockRequest& request);

  // Main thread. The manager every list source registers with; providers
  // made elsewhere register with it too, and must not outlive the service.
  AdBlockFiltersProviderManager* filters_provider_manager() {
    return filters_provider_manager_.get();
  }

  // Main thread; null for a service without list sources.
  AdBlockCustomFiltersProvider* custom_filters_provider() {
    return custom_filters_provider_.get();
  }
  AdBlockComponentServiceManager* component_service_manager() {
    return component_service_manager_.get();
  }
  AdBlockSubscriptionServiceManager* subscription_service_manager() {
    return subscription_service_manager_.get();
  }
  AdBlockDefaultResourceProvider* resource_provider() { return resource_provider_.get(); }
  AdBlockFilterListCatalogProvider* catalog_provider() { return catalog_provider_.get(); }
  AdBlockComponentFiltersProvider* default_filters_provider() {
    return default_filters_provider_.get();
  }
  AdBlockComponentFiltersProvider* first_party_filters_provider() {
    return first_party_filters_provider_.get();
  }
  bool has_localhost_filters_provider() const { return !!localhost_filters_provider_; }
  base::WeakPtr<AdBlockService> AsWeakPtr() { return weak_factory_.GetWeakPtr(); }

  // On task_runner() only: the engines themselves, for the queries that go
  // to each engine on its own.
  AdBlockEngine* default_engine() { return default_engine_.get(); }
  AdBlockEngine* additional_engine() { return additional_engine_.get(); }

  // Main thread. From now on both engines follow the providers registered
  // with filters_provider_manager() and `resource_provider` (which must
  // outlive the service): a change of any list source rebuilds both engines.
  void StartEngineLoaders(AdBlockResourceProvider* resource_provider);

  // Main thread. Replaces one engine's list text directly (no providers);
  // both engines are rebuilt.
  void SetFilterListText(EngineRole engine, std::string list_text);
  void SetResourcesJson(std::string resources_json);
  // Main thread. Runs `callback` on the main thread once every list change
  // seen so far (by hand or from a list source) has been built and installed
  // on task_runner(), or has failed and left the previous engine in place.
  void RunWhenEnginesBuilt(base::OnceClosure callback);
  // Engines built from now on keep their filters' lines for
  // DecidingRuleForDebugging().
  // (Those engines are never kept as images: images hold no filter lines.)
  void set_keep_filter_texts_for_debugging(bool keep) { keep_filter_texts_ = keep; }
  // Main thread: how many engines so far were loaded from a kept image, and
  // how many were built from list text.
  int engines_loaded_from_image() const {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    return engines_loaded_from_image_;
  }
  int engines_built_from_text() const {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    return engines_built_from_text_;
  }
  // How many serialized engines a component delivered were handed to an
  // engine (each loads, or leaves the engine as it was when it is damaged).
  int engines_loaded_serialized() const {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    return engines_loaded_serialized_;
  }
  // Tags go to the default engine only.
  void EnableTag(const std::string& tag, bool enabled);
  void DiscardRegex(uint64_t regex_id);
  // Receives the default engine's and then the additional engine's regex
  // debug information.
  void GetDebugInfoAsync(
      base::OnceCallback<void(base::Value::Dict, base::Value::Dict)> callback);

 private:
  using EnginePtr = std::unique_ptr<AdBlockEngine, base::OnTaskRunnerDeleter>;

  class EngineLoader;

  AdBlockService(PrefService* local_state, std::string locale, const base::FilePath& profile_dir,
                 const base::FilePath& engine_image_dir,
                 component_updater::ComponentUpdateService* cus,
                 scoped_refptr<base::SequencedTaskRunner> task_runner);

  static adblock::AdBlockMatchResult ShouldStartRequestOn(AdBlockEngine& default_engine,
                                                          AdBlockEngine& additional_engine,
                                                          const AdBlockRequest& request);

  void RebuildEngines();
  // Builds `engine` from `list_text` on the thread pool and installs it on
  // task_runner(); checks meanwhile keep the current engine.
  void BuildEngine(AdBlockEngine* engine, std::string list_text);
  // Hands `engine` a serialized engine to load (AdBlockEngine::
  // LoadFromSource) on task_runner(); list-text builds still running for it
  // are superseded.
  void LoadSerializedEngine(AdBlockEngine* engine, std::vector<uint8_t> bytes,
                            std::string resources_json);
  void UseResourcesOn(AdBlockEngine* engine, std::string resources_json);
  // A build's install has been posted to task_runner().
  void OnEngineInstallPosted(bool from_image);
  // An engine loader asked for its lists; the load ends when its build
  // starts or a newer list replaces it.
  void AddPendingListLoad();
  void RemovePendingListLoad();
  void MaybeRunEnginesBuiltCallbacks();
  void RunEnginesBuiltCallbacks(std::vector<base::OnceClosure> callbacks);
  void OnGetDebugInfoFromDefaultEngine(
      base::OnceCallback<void(base::Value::Dict, base::Value::Dict)> callback,
      base::Value::Dict default_info);

  PrefService* const local_state_ = nullptr;
  const std::string locale_;
  const base::FilePath profile_dir_;
  // Empty: engines are not kept.
  const base::FilePath engine_image_dir_;
  // Writes the images one after another, in the background; made with the
  // first image to keep.
  scoped_refptr<base::SequencedTaskRunner> image_write_runner_;
  int engines_loaded_from_image_ = 0;
  int engines_built_from_text_ = 0;
  int engines_loaded_serialized_ = 0;
  component_updater::ComponentUpdateService* const cus_ = nullptr;
  scoped_refptr<base::SequencedTaskRunner> task_runner_;
  EnginePtr default_engine_;
  EnginePtr additional_engine_;
  std::string default_list_text_;
  std::string additional_list_text_;
  std::string resources_json_ = "[]";
  uint64_t rebuild_generation_ = 0;
  // The build started last for an engine, on its way or already installed.
  // Two list sources that change together (the default and first-party list
  // components at first start) ask for the same lists twice, and a change to
  // one engine's lists asks for both engines: a request for the lists an
  // engine is built or being built from starts nothing.
  struct PendingBuild {
    std::shared_ptr<const std::string> list_text;
    bool keep_filter_texts = false;
    uint64_t generation = 0;
  };
  PendingBuild& pending_build(EngineRole role) {
    return pending_builds_[role == EngineRole::kDefault ? 0 : 1];
  }
  PendingBuild pending_builds_[2];
  int builds_in_flight_ = 0;
  int list_loads_in_flight_ = 0;
  std::vector<base::OnceClosure> engines_built_callbacks_;
  bool keep_filter_texts_ = false;
  // Destroyed after every list source registered with it.
  std::unique_ptr<AdBlockFiltersProviderManager> filters_provider_manager_;
  // The list sources (services made with them only).
  std::unique_ptr<AdBlockDefaultResourceProvider> resource_provider_;
  std::unique_ptr<AdBlockCustomFiltersProvider> custom_filters_provider_;
  std::unique_ptr<AdBlockLocalhostFiltersProvider> localhost_filters_provider_;
  std::unique_ptr<AdBlockComponentFiltersProvider> default_filters_provider_;
  std::unique_ptr<AdBlockComponentFiltersProvider> first_party_filters_provider_;
  std::unique_ptr<AdBlockFilterListCatalogProvider> catalog_provider_;
  std::unique_ptr<AdBlockSubscriptionServiceManager> subscription_service_manager_;
  std::unique_ptr<AdBlockComponentServiceManager> component_service_manager_;
  std::unique_ptr<EngineLoader> default_engine_loader_;
  std::unique_ptr<EngineLoader> additional_engine_loader_;
  // The main thread; the engine queries check task_runner() instead.
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<AdBlockService> weak_factory_{this};
};

}  // namespace talvex_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_SERVICE_H_
