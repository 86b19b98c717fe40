/*
 * Keeps two filter engines current and answers request checks from both. List text reaches
 * BuildEngine through an EngineLoader or SetFilterListText; the thread pool then builds an engine
 * or loads its stored image, and the result is installed on the engines' task runner, where the
 * checks run too. Counters, pending texts and callbacks stay on the service's own sequence.
 * Changes to an engine are posted to its runner, so they take effect in the order of posting, and
 * a generation number tells an older build from newer content.
 */
#include "components/talvex_shields/browser/ad_block_service.h"

#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/location.h"
#include "base/metrics/field_trial_params.h"
#include "base/scoped_observation.h"
#include "base/sequence_checker.h"
#include "base/task/thread_pool.h"
#include "base/time/time.h"
#include "components/talvex_shields/browser/ad_block_component_installer.h"
#include "components/talvex_shields/browser/ad_block_component_service_manager.h"
#include "components/talvex_shields/browser/ad_block_engine.h"
#include "components/talvex_shields/browser/ad_block_engine_image_store.h"
#include "components/talvex_shields/browser/ad_block_filter_list_catalog_provider.h"
#include "components/talvex_shields/browser/ad_block_filters_provider.h"
#include "components/talvex_shields/browser/ad_block_resource_provider.h"
#include "components/talvex_shields/browser/ad_block_subscription_service_manager.h"
#include "components/talvex_shields/browser/features.h"
#include "components/talvex_shields/engine/filter_engine.h"
#include "components/talvex_shields/engine/serialization/engine_deserialize.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace talvex_shields {

// Its parameters are read once, in the constructor. While the feature is off, no policy task is
// posted and the engines keep the policy they were created with.
BASE_FEATURE(kAdblockOverrideRegexDiscardPolicy, "AdblockOverrideRegexDiscardPolicy",
             base::FEATURE_DISABLED_BY_DEFAULT);
// When on, standard blocking asks the default engine about first-party requests as well;
// ShouldStartRequestOn reads it for each request that nothing else has already decided.
BASE_FEATURE(kZelkoAdblockDefault1pBlocking, "ZelkoAdblockDefault1pBlocking",
             base::FEATURE_DISABLED_BY_DEFAULT);

namespace {

namespace rcd = net::registry_controlled_domains;

// Where an engine built from list text is kept once it is installed.
struct ImageKeeping {
  AdBlockEngineImageStore store;
  // Shared by both engines, so that two image writes never overlap.
  scoped_refptr<base::SequencedTaskRunner> write_runner;
};

struct BuiltEngine {
  adblock::EngineResult result;
  // Decides which counter OnEngineInstallPosted raises; the install itself does not depend on it.
  bool from_image = false;
  // Set for an engine built from text that is to be kept.
  std::optional<AdBlockEngineImageStore::ListDigest> digest_to_keep;
};

// Loads the engine kept for exactly `list_text` from `store`, else builds it
// from the text. Runs on the thread pool so that the engine sequence keeps
// answering from the current engine meanwhile.
BuiltEngine BuildOrLoadEngine(std::optional<AdBlockEngineImageStore> store, EngineRole role,
                              std::shared_ptr<const std::string> list, bool keep_texts) {
  // The shared pointer held by this task keeps the text alive even if a newer build replaces the
  // service's PendingBuild meanwhile.
  const std::string& list_text = *list;
  BuiltEngine built;
  // Without a store no image is read, and none is kept either, since digest_to_keep stays empty.
  if (!store) {
    built.result = BuildEngineFromListText(list_text, keep_texts);
    return built;
  }
  const base::TimeTicks start = base::TimeTicks::Now();
  // Images are looked up by role and digest, so one kept for an earlier version of a list does not
  // answer for this text.
  const AdBlockEngineImageStore::ListDigest digest =
      AdBlockEngineImageStore::DigestListText(list_text);
  if (std::unique_ptr<adblock::FilterEngine> engine = store->Load(role, digest)) {
    VLOG(1) << "Ad-block engine loaded from its image in "
            << (base::TimeTicks::Now() - start).InMilliseconds() << " ms";
    built.result.engine = std::move(engine);
    built.from_image = true;
    return built;
  }
  built.result = BuildEngineFromListText(list_text, keep_texts);
  VLOG(1) << "Ad-block engine built from list text in "
          << (base::TimeTicks::Now() - start).InMilliseconds() << " ms";
  // A failed build is not kept: its image would be found again for the same text, and the text
  // would not be parsed anew.
  if (built.result.result_kind == adblock::BridgeStatus::kSuccess) {
    built.digest_to_keep = digest;
  }
  return built;
}

// On the writer: serializes an engine nobody uses any more, then stores the
// image.
void StoreImage(const AdBlockEngineImageStore& store, EngineRole role,
                const AdBlockEngineImageStore::ListDigest& digest,
                AdBlockEngine::ImageSource source) {
  // The source holds either an engine or bytes that are already serialized. For an engine the
  // bytes are made first; assigning them to `source` then destroys the engine, so `engine` must
  // not be used after that.
  if (auto* engine = std::get_if<std::unique_ptr<adblock::FilterEngine>>(&source)) {
    std::vector<uint8_t> image = adblock::ffi_engine_serialize(**engine);
    source = std::move(image);
  }
  (void)store.Store(role, digest, std::get<std::vector<uint8_t>>(source));
}

// Hands what an engine's image is made of to the writer.
void WriteImage(ImageKeeping keeping, EngineRole role, AdBlockEngineImageStore::ListDigest digest,
                AdBlockEngine::ImageSource source) {
  // Everything the task needs is moved or copied into it, so it can run after both the service and
  // the engine are gone.
  keeping.write_runner->PostTask(FROM_HERE, base::BindOnce(&StoreImage, std::move(keeping.store),
                                                           role, digest, std::move(source)));
}

// On the engine sequence: installs a built engine first, and only then makes
// its image to keep (a task of its own, behind the checks that waited for the
// install), so that neither waits for the serialization.
void InstallBuiltEngine(scoped_refptr<base::SequencedTaskRunner> task_runner,
                        base::WeakPtr<AdBlockEngine> engine, uint64_t generation,
                        std::optional<ImageKeeping> keeping, BuiltEngine built) {
  // The engine may have been deleted while the pool was building; the result is then dropped and
  // no image is made.
  if (!engine) {
    return;
  }
  AdBlockEngine::ImageCallback keep_image;
  // Keeping needs a place to store and a digest. An engine that came from an image has no digest,
  // so it is not written back.
  if (keeping && built.digest_to_keep) {
    keep_image = base::BindOnce(&WriteImage, std::move(*keeping), engine->role(),
                                *built.digest_to_keep);
  }
  // Read now, because moving the callback into OnEngineBuilt leaves it null here.
  const bool keeps_image = !keep_image.is_null();
  engine->OnEngineBuilt(generation, std::move(built.result), std::move(keep_image));
  if (keeps_image) {
    task_runner->PostTask(FROM_HERE, base::BindOnce(&AdBlockEngine::KeepImage, engine));
  }
}

}  // namespace

// Joins with a comma, which separates whole policies in a CSP header, so both stay in force. The
// newcomer goes in front: merging "b" into "a" gives "b, a". A missing value on either side leaves
// the other unchanged.
void MergeCspDirectives(std::optional<std::string> from, std::optional<std::string>* into) {
  if (!from) {
    return;
  }
  if (!*into) {
    *into = std::move(from);
    return;
  }
  *into = *from + ", " + **into;
}

// Adds the results of one engine to those of another. Only force_hide_selectors is created when
// absent; the other lists, the styles and the script are merged just where `into` already has the
// key. Values are cloned, so `from` keeps its contents.
void MergeCosmeticResources(base::Value::Dict& from, base::Value::Dict& into,
                            bool force_hide) {
  base::Value::List* target = nullptr;
  if (force_hide) {
    // The selectors are read from "hide_selectors" in either case; the flag picks only the list
    // they end up in.
    target = into.FindList("force_hide_selectors");
    if (!target) {
      target = into.Set("force_hide_selectors", base::Value::List())->GetIfList();
    }
  } else {
    target = into.FindList("hide_selectors");
  }
  if (const base::Value::List* hide = from.FindList("hide_selectors"); hide && target) {
    for (const base::Value& selector : *hide) {
      target->Append(selector.Clone());
    }
  }

  base::Value::Dict* from_styles = from.FindDict("style_selectors");
  base::Value::Dict* into_styles = into.FindDict("style_selectors");
  if (from_styles && into_styles) {
    // Styles of a shared selector are put together: ".x" with ["top:0"] merged into ".x" with
    // ["color:red"] gives ["color:red", "top:0"]. A selector new to `into` is copied whole, and a
    // value that is not a list never replaces an existing list.
    for (auto [selector, styles] : *from_styles) {
      base::Value::List* existing = into_styles->FindList(selector);
      if (existing && styles.is_list()) {
        for (const base::Value& style : styles.GetList()) {
          existing->Append(style.Clone());
        }
      } else if (!existing) {
        into_styles->Set(selector, styles.Clone());
      }
    }
  }

  const base::Value::List* from_exceptions = from.FindList("exceptions");
  base::Value::List* into_exceptions = into.FindList("exceptions");
  if (from_exceptions && into_exceptions) {
    for (const base::Value& exception : *from_exceptions) {
      into_exceptions->Append(exception.Clone());
    }
  }

  // The script of `into` runs first. The newline between them keeps a line comment at the end of
  // the first script from swallowing the start of the second.
  const std::string* from_script = from.FindString("injected_script");
  std::string* into_script = into.FindString("injected_script");
  if (from_script && into_script) {
    *into_script = *into_script + "\n" + *from_script;
  }

  // One engine asking for it is enough; a false value in `from` never clears a true one in `into`.
  if (from.FindBool("generichide").value_or(false)) {
    into.Set("generichide", true);
  }
}

// Keeps one engine current: any provider change asks the manager for the
// engine's combined list, then the resources, then rebuilds.
class AdBlockService::EngineLoader : public AdBlockFiltersProviderObserver,
                                     public AdBlockResourceProviderObserver {
 public:
  // Starts the first load itself, as the manager reports only changes. The service's filters
  // provider manager must therefore exist before a loader is made.
  EngineLoader(AdBlockService* service, AdBlockEngine* engine,
               AdBlockResourceProvider* resource_provider)
      : service_(service), engine_(engine), resource_provider_(resource_provider) {
    filters_observation_.Observe(service_->filters_provider_manager());
    OnFiltersChanged();
  }

  ~EngineLoader() override { DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_); }

  // Each call adds one pending load, and each is taken off once: when its text is handed on, or
  // when a newer text replaces it. Two quick changes count 2; the second text to arrive brings
  // that to 1, and the resources bring it to 0.
  void OnFiltersChanged() override {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    // Counted until its build starts, so that RunWhenEnginesBuilt waits for it.
    service_->AddPendingListLoad();
    service_->filters_provider_manager()->LoadDATBufferForEngine(
        engine_->role(),
        base::BindOnce(&EngineLoader::OnListTextReady, weak_factory_.GetWeakPtr()));
  }

  // Serves both as the reply to LoadResources and as the observer call for a new component
  // version. Whichever comes first uses up the waiting list; a later one finds nothing pending and
  // only refreshes the engine's resources, without a rebuild.
  void OnResourcesLoaded(const std::string& resources_json) override {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    if (pending_serialized_) {
      // The engine comes whole, with these resources.
      std::vector<uint8_t> engine = std::move(*pending_serialized_);
      pending_serialized_.reset();
      service_->LoadSerializedEngine(engine_, std::move(engine), resources_json);
      service_->RemovePendingListLoad();
      return;
    }
    // Posted before the build begins, so the engine's sequence has the resources before it gets
    // the new engine's install.
    service_->UseResourcesOn(engine_, resources_json);
    if (pending_list_) {
      std::string list = std::move(*pending_list_);
      pending_list_.reset();
      // The build is counted before the list load is taken off. In the other order both counters
      // could touch zero in between, and the RunWhenEnginesBuilt callbacks would go out too early.
      service_->BuildEngine(engine_, std::move(list));
      service_->RemovePendingListLoad();
    }
  }

 private:
  void OnListTextReady(bool is_serialized, const std::vector<uint8_t>& bytes) {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    // At most one of the two pending values is set. The load being replaced is taken off while the
    // newer one is still counted, so this cannot release waiting callbacks.
    if (pending_list_ || pending_serialized_) {
      // A newer list replaces one that was never built.
      service_->RemovePendingListLoad();
      pending_list_.reset();
      pending_serialized_.reset();
    }
    if (is_serialized) {
      pending_serialized_.emplace(bytes);
    } else {
      pending_list_.emplace(bytes.begin(), bytes.end());
    }
    // Observing starts with the first list: before that there is nothing to build, and the
    // LoadResources call below fetches the resources anyway.
    if (!resources_observation_.IsObserving()) {
      resources_observation_.Observe(resource_provider_);
    }
    // The reply may come before this call returns, so the pending value has to be in place by now.
    resource_provider_->LoadResources(
        base::BindOnce(&EngineLoader::OnResourcesLoaded, weak_factory_.GetWeakPtr()));
  }

  // These plain pointers hold because the service owns the loader and deletes it before the
  // engines and the resource provider.
  AdBlockService* const service_;
  AdBlockEngine* const engine_;
  AdBlockResourceProvider* const resource_provider_;
  std::optional<std::string> pending_list_;
  // Or, from a component that delivers its engine serialized, that engine.
  std::optional<std::vector<uint8_t>> pending_serialized_;
  base::ScopedObservation<AdBlockFiltersProvider, AdBlockFiltersProviderObserver>
      filters_observation_{this};
  base::ScopedObservation<AdBlockResourceProvider, AdBlockResourceProviderObserver>
      resources_observation_{this};
  SEQUENCE_CHECKER(sequence_checker_);
  // Declared last, so that it is destroyed first and late replies find no loader.
  base::WeakPtrFactory<EngineLoader> weak_factory_{this};
};

// The full service: the delegated constructor makes the engines and the manager, then this body
// adds the sources of lists and resources. The order matters, since the providers are handed the
// manager, and the component service manager also takes the catalog provider.
AdBlockService::AdBlockService(
    PrefService* local_state, std::string locale, component_updater::ComponentUpdateService* cus,
    scoped_refptr<base::SequencedTaskRunner> task_runner,
    SubscriptionDownloadManagerGetter subscription_download_manager_getter,
    const base::FilePath& profile_dir, const base::FilePath& engine_image_dir)
    : AdBlockService(local_state, std::move(locale), profile_dir, engine_image_dir, cus,
                     std::move(task_runner)) {
  resource_provider_ = std::make_unique<AdBlockDefaultResourceProvider>(cus_);
  catalog_provider_ = std::make_unique<AdBlockFilterListCatalogProvider>(cus_);
  AdBlockFiltersProviderManager* manager = filters_provider_manager_.get();
  default_filters_provider_ = std::make_unique<AdBlockComponentFiltersProvider>(
      manager, cus_, kAdBlockDefaultComponentId, kAdBlockDefaultComponentBase64PublicKey,
      kAdBlockDefaultComponentName, EngineRole::kDefault);
  // Shares the default engine with the provider above; the manager is asked for one combined list
  // per engine role.
  first_party_filters_provider_ = std::make_unique<AdBlockComponentFiltersProvider>(
      manager, cus_, kAdBlockFirstPartyFiltersComponentId,
      kAdBlockFirstPartyFiltersComponentBase64PublicKey, kAdBlockFirstPartyFiltersComponentName,
      EngineRole::kDefault);
  component_service_manager_ = std::make_unique<AdBlockComponentServiceManager>(
      local_state_, locale_, cus_, catalog_provider_.get(), manager);
  subscription_service_manager_ = std::make_unique<AdBlockSubscriptionServiceManager>(
      local_state_, std::move(subscription_download_manager_getter), profile_dir_, manager);
  custom_filters_provider_ = std::make_unique<AdBlockCustomFiltersProvider>(manager, local_state_);
  if (base::FeatureList::IsEnabled(zelko_shields::features::kZelkoLocalhostAccessPermission)) {
    localhost_filters_provider_ = std::make_unique<AdBlockLocalhostFiltersProvider>(manager);
  }
  // Comes last, because each loader asks for its engine's combined list at once and the providers
  // should exist by then.
  StartEngineLoaders(resource_provider_.get());
}

// A service without preferences, components or an image directory. No loader starts by itself:
// lists come through SetFilterListText, or through StartEngineLoaders with a provider of the
// caller's.
AdBlockService::AdBlockService(scoped_refptr<base::SequencedTaskRunner> task_runner)
    : AdBlockService(nullptr, std::string(), base::FilePath(), base::FilePath(), nullptr,
                     std::move(task_runner)) {}

// Both engines get a deleter that posts their deletion to the task runner, as that is where they
// are used. Tasks already queued for an engine therefore still find it alive.
AdBlockService::AdBlockService(PrefService* local_state, std::string locale,
                               const base::FilePath& profile_dir,
                               const base::FilePath& engine_image_dir,
                               component_updater::ComponentUpdateService* cus,
                               scoped_refptr<base::SequencedTaskRunner> task_runner)
    : local_state_(local_state),
      locale_(std::move(locale)),
      profile_dir_(profile_dir),
      engine_image_dir_(engine_image_dir),
      cus_(cus),
      task_runner_(std::move(task_runner)),
      default_engine_(new AdBlockEngine(EngineRole::kDefault),
                      base::OnTaskRunnerDeleter(task_runner_)),
      additional_engine_(new AdBlockEngine(EngineRole::kAdditional),
                         base::OnTaskRunnerDeleter(task_runner_)),
      filters_provider_manager_(std::make_unique<AdBlockFiltersProviderManager>()) {
  InstallEngineModuleHooks();
  // Without the parameters the fallbacks apply: 0 for the cleanup interval and 180 for the discard
  // time, both in seconds. The policy is posted before the constructor returns, so it precedes any
  // build's install.
  if (base::FeatureList::IsEnabled(kAdblockOverrideRegexDiscardPolicy)) {
    const int cleanup = base::GetFieldTrialParamByFeatureAsInt(
        kAdblockOverrideRegexDiscardPolicy, "cleanup_interval_sec", 0);
    const int discard = base::GetFieldTrialParamByFeatureAsInt(
        kAdblockOverrideRegexDiscardPolicy, "discard_unused_sec", 180);
    for (AdBlockEngine* engine : {default_engine_.get(), additional_engine_.get()}) {
      task_runner_->PostTask(FROM_HERE, base::BindOnce(&AdBlockEngine::SetupDiscardPolicy,
                                                       engine->AsWeakPtr(), cleanup, discard));
    }
  }
}

// The order of the resets follows who points at whom: loaders first, then the engines they refer
// to, then the providers. The filters provider manager is not reset here and so outlives the
// providers that were given it.
AdBlockService::~AdBlockService() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Replies still on their way, such as finished builds or debug information, no longer reach the
  // service from here on.
  weak_factory_.InvalidateWeakPtrs();
  additional_engine_loader_.reset();
  default_engine_loader_.reset();
  // At the end of the browser the sequence takes no more tasks: the engines
  // go here, and the loads queued for them are dropped unrun.
  if (!task_runner_->PostTask(FROM_HERE, base::DoNothing())) {
    for (AdBlockEngine* engine : {default_engine_.get(), additional_engine_.get()}) {
      if (engine) {
        engine->DetachFromStoppedSequence();
      }
    }
  }
  // Goes through the posting deleter, so the deletion queues behind earlier tasks. EnableTag and
  // DiscardRegex rely on that for their unretained engine pointers.
  additional_engine_.reset();
  default_engine_.reset();
  // Released before the catalog provider, which it was given as a plain pointer.
  component_service_manager_.reset();
  subscription_service_manager_.reset();
  catalog_provider_.reset();
  first_party_filters_provider_.reset();
  default_filters_provider_.reset();
  localhost_filters_provider_.reset();
  custom_filters_provider_.reset();
  resource_provider_.reset();
}

adblock::AdBlockMatchResult AdBlockService::ShouldStartRequest(const AdBlockRequest& request) {
  DCHECK(task_runner_->RunsTasksInCurrentSequence());
  return ShouldStartRequestOn(*default_engine_, *additional_engine_, request);
}

// The checker holds weak pointers only, so it can be kept longer than the service. Once an engine
// is gone its methods return empty results.
AdBlockService::RequestChecker AdBlockService::request_checker() const {
  RequestChecker checker;
  checker.default_engine_ = default_engine_->AsWeakPtr();
  checker.additional_engine_ = additional_engine_->AsWeakPtr();
  return checker;
}

adblock::AdBlockMatchResult AdBlockService::RequestChecker::ShouldStartRequest(
    const AdBlockRequest& request) const {
  // Both engines are required: with one missing, the answer is an empty result and not that of the
  // remaining engine.
  if (!default_engine_ || !additional_engine_) {
    return adblock::AdBlockMatchResult();
  }
  return ShouldStartRequestOn(*default_engine_, *additional_engine_, request);
}

// static
adblock::AdBlockMatchResult AdBlockService::ShouldStartRequestOn(
    AdBlockEngine& default_engine, AdBlockEngine& additional_engine,
    const AdBlockRequest& request) {
  const GURL& url = request.url;
  // Worked out once for both engines; a list rewrite keeps the host.
  const adblock::Party party =
      IsThirdPartyRequest(url, request.tab_host) ? adblock::Party::kThird : adblock::Party::kFirst;
  adblock::AdBlockMatchResult default_result;
  // Without a rewrite by the default engine, the additional engine sees the original address.
  GURL next_url = url;
  // A first-party request in standard mode skips the default engine while the feature is off; the
  // additional engine is asked in every mode.
  const bool ask_default = request.mode == BlockingMode::kAggressive ||
                           party == adblock::Party::kThird ||
                           base::FeatureList::IsEnabled(kZelkoAdblockDefault1pBlocking);
  if (ask_default) {
    default_result = default_engine.ShouldStartRequestForParty(request, party);
    // An important match is final: the additional engine is not asked, so none of its exceptions
    // can lift the block.
    if (default_result.important) {
      return default_result;
    }
    if (default_result.rewritten_url.has_value) {
      next_url = GURL(default_result.rewritten_url.value);
    }
  }
  // Refers to `next_url` by reference, so that local has to live until the second engine has
  // answered. The earlier findings in `previous` are passed on unchanged.
  AdBlockRequest next_request = {.url = next_url,
                                 .resource_type = request.resource_type,
                                 .tab_host = request.tab_host,
                                 .mode = request.mode,
                                 .previous = request.previous};
  // The party is worked out again only if the host differs, which saves a domain lookup in the
  // usual case.
  const adblock::Party next_party =
      next_url.host_piece() == url.host_piece() ? party
      : IsThirdPartyRequest(next_url, request.tab_host) ? adblock::Party::kThird
                                                        : adblock::Party::kFirst;
  adblock::AdBlockMatchResult result =
      additional_engine.ShouldStartRequestForParty(next_request, next_party);
  // Both facts are combined and neither cancels the other: a match in one engine and an exception
  // in the other leave both flags set for the caller to weigh.
  result.matched = result.matched || default_result.matched;
  result.has_exception = result.has_exception || default_result.has_exception;
  // The additional engine's redirect wins; the default engine's fills the gap.
  if (!result.redirect.has_value) {
    result.redirect = std::move(default_result.redirect);
  }
  // The additional engine's rewrite wins because it started from the default engine's. If the
  // default turns "?a=1&b=2" into "?b=2" and the additional one then removes b, its result lacks
  // both, while the default's would bring b back.
  if (!result.rewritten_url.has_value) {
    result.rewritten_url = std::move(default_result.rewritten_url);
  }
  return result;
}

std::optional<std::string> AdBlockService::GetCspDirectives(const AdBlockRequest& request) {
  DCHECK(task_runner_->RunsTasksInCurrentSequence());
  return request_checker().GetCspDirectives(request);
}

std::optional<std::string> AdBlockService::RequestChecker::GetCspDirectives(
    const AdBlockRequest& request) const {
  if (!default_engine_ || !additional_engine_) {
    return std::nullopt;
  }
  std::optional<std::string> directives = default_engine_->GetCspDirectives(request);
  // The additional engine's directives end up in front of the default engine's; with neither
  // present the result stays empty.
  MergeCspDirectives(additional_engine_->GetCspDirectives(request), &directives);
  return directives;
}

std::optional<std::string> AdBlockService::DecidingRuleForDebugging(
    const AdBlockRequest& request) {
  DCHECK(task_runner_->RunsTasksInCurrentSequence());
  return request_checker().DecidingRuleForDebugging(request);
}

std::optional<std::string> AdBlockService::RequestChecker::DecidingRuleForDebugging(
    const AdBlockRequest& request) const {
  if (!default_engine_ || !additional_engine_) {
    return std::nullopt;
  }
  // The default engine's rule is preferred, and the additional engine is asked only when there is
  // none. Unlike ShouldStartRequestOn, this asks the default engine whatever the mode or party.
  std::optional<std::string> rule = default_engine_->DecidingRuleForDebugging(request);
  return rule ? rule : additional_engine_->DecidingRuleForDebugging(request);
}

base::Value::Dict AdBlockService::UrlCosmeticResources(std::string_view url,
                                                       BlockingMode mode) {
  DCHECK(task_runner_->RunsTasksInCurrentSequence());
  return request_checker().UrlCosmeticResources(url, mode);
}

base::Value::Dict AdBlockService::RequestChecker::UrlCosmeticResources(std::string_view url,
                                                                       BlockingMode mode) const {
  if (!default_engine_ || !additional_engine_) {
    return base::Value::Dict();
  }
  base::Value::Dict resources = default_engine_->UrlCosmeticResources(url);
  // Standard mode leaves out the default engine's hide selectors that contain ":has(". This
  // happens before the merge and touches no selector of the additional engine.
  if (mode == BlockingMode::kStandard) {
    if (base::Value::List* hide = resources.FindList("hide_selectors")) {
      hide->EraseIf([](const base::Value& selector) {
        return selector.is_string() &&
               selector.GetString().find(":has(") != std::string::npos;
      });
    }
  }
  base::Value::Dict additional = additional_engine_->UrlCosmeticResources(url);
  // The additional engine's hide selectors go to force_hide_selectors, apart from the default
  // engine's, so a caller can treat the two groups differently.
  MergeCosmeticResources(additional, resources, /*force_hide=*/true);
  return resources;
}

// Asks for both engines, but BuildEngine skips the one whose text is unchanged. The first call
// builds both, since neither has a pending text yet; a later change to one list builds only that
// engine.
void AdBlockService::SetFilterListText(EngineRole engine, std::string list_text) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  (engine == EngineRole::kDefault ? default_list_text_ : additional_list_text_) =
      std::move(list_text);
  RebuildEngines();
}

// Replacing a loader deletes the old one, which ends its observations and drops its late replies.
// The resource provider must outlive the loaders.
void AdBlockService::StartEngineLoaders(AdBlockResourceProvider* resource_provider) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  default_engine_loader_ =
      std::make_unique<EngineLoader>(this, default_engine_.get(), resource_provider);
  additional_engine_loader_ =
      std::make_unique<EngineLoader>(this, additional_engine_.get(), resource_provider);
}

void AdBlockService::SetResourcesJson(std::string resources_json) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  resources_json_ = std::move(resources_json);
  UseResourcesOn(default_engine_.get(), resources_json_);
  UseResourcesOn(additional_engine_.get(), resources_json_);
}

// Takes the text by value because the task needs a copy of its own. The engine is held weakly, and
// the task does nothing if it is gone by then.
void AdBlockService::UseResourcesOn(AdBlockEngine* engine, std::string resources_json) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  task_runner_->PostTask(FROM_HERE, base::BindOnce(
                                        [](base::WeakPtr<AdBlockEngine> engine,
                                           std::string json) {
                                          if (engine) {
                                            engine->UseResources(json);
                                          }
                                        },
                                        engine->AsWeakPtr(), std::move(resources_json)));
}

void AdBlockService::RebuildEngines() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  BuildEngine(default_engine_.get(), default_list_text_);
  BuildEngine(additional_engine_.get(), additional_list_text_);
}

// Starts a build on the pool unless the same text is already built or being built. The reply comes
// back to this sequence, which posts the install to the engines' runner and then updates the
// counters.
void AdBlockService::BuildEngine(AdBlockEngine* engine, std::string list_text) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  PendingBuild& pending = pending_build(engine->role());
  // The entry stays after the build has ended, so it stands for the engine's current text too. A
  // changed keep_filter_texts_ forces a build even for equal text.
  if (pending.list_text && pending.keep_filter_texts == keep_filter_texts_ &&
      *pending.list_text == list_text) {
    return;
  }
  // Both engines draw from one counter, so numbers grow over time but are not consecutive for one
  // engine. Pool builds can end in another order than they began, which is why the number travels
  // on to OnEngineBuilt.
  pending = {std::make_shared<const std::string>(std::move(list_text)), keep_filter_texts_,
             ++rebuild_generation_};
  // The build runs on the pool; only the install waits on the engine
  // sequence, so checks keep going to the current engine meanwhile.
  std::optional<ImageKeeping> keeping;
  // Images are used only when filter texts are not kept: loading from an image takes no keep_texts
  // setting, so it could not honour a request for them.
  if (!engine_image_dir_.empty() && !keep_filter_texts_) {
    if (!image_write_runner_) {
      // Writes the images one after another, in the background.
      image_write_runner_ = base::ThreadPool::CreateSequencedTaskRunner(
          {base::MayBlock(), base::TaskPriority::BEST_EFFORT,
           base::TaskShutdownBehavior::SKIP_ON_SHUTDOWN});
    }
    keeping = ImageKeeping{AdBlockEngineImageStore(engine_image_dir_), image_write_runner_};
  }
  std::optional<AdBlockEngineImageStore> store;
  // A copy, because the original moves into the reply for the later write while this one goes to
  // the pool for the lookup.
  if (keeping) {
    store = keeping->store;
  }
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock(), base::TaskPriority::USER_BLOCKING},
      base::BindOnce(&BuildOrLoadEngine, std::move(store), engine->role(), pending.list_text,
                     keep_filter_texts_),
      base::BindOnce(
          [](scoped_refptr<base::SequencedTaskRunner> task_runner,
             base::WeakPtr<AdBlockEngine> engine, uint64_t generation,
             std::optional<ImageKeeping> keeping, base::WeakPtr<AdBlockService> service,
             BuiltEngine built) {
            // Read before `built` is moved into the install task.
            const bool from_image = built.from_image;
            task_runner->PostTask(FROM_HERE,
                                  base::BindOnce(&InstallBuiltEngine, task_runner, engine,
                                                 generation, std::move(keeping),
                                                 std::move(built)));
            // The install is posted even if the service is gone, and the engine's own weak pointer
            // then decides. The service is told only after that post, so the task that
            // MaybeRunEnginesBuiltCallbacks adds lands behind the install.
            if (service) {
              service->OnEngineInstallPosted(from_image);
            }
          },
          task_runner_, engine->AsWeakPtr(), pending.generation, std::move(keeping),
          weak_factory_.GetWeakPtr()));
  // Raising the counter after the post is fine: the reply runs on this same sequence and cannot
  // start before this method returns.
  ++builds_in_flight_;
}

// Skips the pool: the bytes are loaded directly on the engines' sequence, together with their
// resources.
void AdBlockService::LoadSerializedEngine(AdBlockEngine* engine, std::vector<uint8_t> bytes,
                                          std::string resources_json) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Builds from earlier list text that are still running would replace it
  // when they end: they are superseded.
  PendingBuild& pending = pending_build(engine->role());
  // Forgets the last list text as well. Otherwise the same text arriving later would count as
  // already built, and the serialized engine would stay.
  pending = PendingBuild();
  const uint64_t generation = ++rebuild_generation_;
  task_runner_->PostTask(
      FROM_HERE, base::BindOnce(
                     [](base::WeakPtr<AdBlockEngine> engine, uint64_t generation,
                        std::vector<uint8_t> bytes, std::string resources_json) {
                       if (!engine) {
                         return;
                       }
                       // Comes before the load, so that an older build whose install is still to
                       // come is already outdated when it arrives.
                       engine->SupersedeBuildsBefore(generation);
                       engine->LoadFromSource(/*is_serialized=*/true, std::move(bytes),
                                              resources_json);
                     },
                     engine->AsWeakPtr(), generation, std::move(bytes),
                     std::move(resources_json)));
  // No build is counted as in flight here, because the load is already queued on the engines'
  // sequence and any later task there waits for it.
  ++engines_loaded_serialized_;
}

// The callback never runs inside this call. Even with nothing to wait for, it first makes a round
// trip through the engines' sequence.
void AdBlockService::RunWhenEnginesBuilt(base::OnceClosure callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  engines_built_callbacks_.push_back(std::move(callback));
  MaybeRunEnginesBuiltCallbacks();
}

void AdBlockService::AddPendingListLoad() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ++list_loads_in_flight_;
}

// Pairs with one AddPendingListLoad. Callers start the build or queue the serialized load first,
// so that a count of zero really means no work is left.
void AdBlockService::RemovePendingListLoad() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  --list_loads_in_flight_;
  MaybeRunEnginesBuiltCallbacks();
}

void AdBlockService::OnEngineInstallPosted(bool from_image) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ++(from_image ? engines_loaded_from_image_ : engines_built_from_text_);
  --builds_in_flight_;
  MaybeRunEnginesBuiltCallbacks();
}

void AdBlockService::MaybeRunEnginesBuiltCallbacks() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Both counters must be zero: a list may still be loading while no build runs, and a build may
  // run after its list load was taken off.
  if (builds_in_flight_ > 0 || list_loads_in_flight_ > 0 || engines_built_callbacks_.empty()) {
    return;
  }
  // The installs are queued on the engines' sequence: a task behind them
  // replies once they have run.
  task_runner_->PostTaskAndReply(
      FROM_HERE, base::DoNothing(),
      base::BindOnce(&AdBlockService::RunEnginesBuiltCallbacks, weak_factory_.GetWeakPtr(),
                     std::move(engines_built_callbacks_)));
  // The vector was moved from; clearing it gives it a known empty state, so these callbacks are
  // not posted twice.
  engines_built_callbacks_.clear();
}

// Works on its own vector, so a callback may call RunWhenEnginesBuilt again without disturbing the
// loop.
void AdBlockService::RunEnginesBuiltCallbacks(std::vector<base::OnceClosure> callbacks) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (base::OnceClosure& callback : callbacks) {
    std::move(callback).Run();
  }
}

// Only the default engine gets the tag; filters in the additional engine are not switched by it.
void AdBlockService::EnableTag(const std::string& tag, bool enabled) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The engine's deletion is posted to the same sequence after this task.
  task_runner_->PostTask(FROM_HERE, base::BindOnce(&AdBlockEngine::EnableTag,
                                                   base::Unretained(default_engine_.get()),
                                                   tag, enabled));
}

// The id is sent to both engines, as the caller does not say which one it came from. The
// unretained pointers hold for the same reason as in EnableTag.
void AdBlockService::DiscardRegex(uint64_t regex_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (AdBlockEngine* engine : {default_engine_.get(), additional_engine_.get()}) {
    task_runner_->PostTask(FROM_HERE, base::BindOnce(&AdBlockEngine::DiscardRegex,
                                                     base::Unretained(engine), regex_id));
  }
}

// Asks the engines one after the other, the default one first. If the service is destroyed before
// the first answer returns, the callback is dropped without being run.
void AdBlockService::GetDebugInfoAsync(
    base::OnceCallback<void(base::Value::Dict, base::Value::Dict)> callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(&AdBlockEngine::GetRegexDebugInfo,
                     base::Unretained(default_engine_.get())),
      base::BindOnce(&AdBlockService::OnGetDebugInfoFromDefaultEngine,
                     weak_factory_.GetWeakPtr(), std::move(callback)));
}

void AdBlockService::OnGetDebugInfoFromDefaultEngine(
    base::OnceCallback<void(base::Value::Dict, base::Value::Dict)> callback,
    base::Value::Dict default_info) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The final reply is not bound to the service, so from this point the callback can still run
  // after the service has gone. The default engine's answer waits inside the reply until the
  // second one joins it.
  task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(&AdBlockEngine::GetRegexDebugInfo,
                     base::Unretained(additional_engine_.get())),
      base::BindOnce(
          [](base::OnceCallback<void(base::Value::Dict, base::Value::Dict)> callback,
             base::Value::Dict default_info, base::Value::Dict additional_info) {
            std::move(callback).Run(std::move(default_info), std::move(additional_info));
          },
          std::move(callback), std::move(default_info)));
}

}  // namespace talvex_shields
