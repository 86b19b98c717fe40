/*
 * Answers a request for one engine's filters by fanning it out to the registered providers and
 * merging their replies, and passes change notices the other way. LoadDATBufferForEngine posts one
 * LoadDATBuffer per provider of the engine, a shared ListCollector holds the answers until the
 * last one arrives, and CombineListTexts turns them into a single reply. Providers enter and leave
 * the manager's two sets in the base constructor and destructor. A provider's NotifyObservers
 * reaches the manager's OnFiltersChanged, which tells the manager's own observers; the notice
 * carries no data, so a listener has to ask for the lists again.
 */
#include "components/talvex_shields/browser/ad_block_filters_provider.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_shields/browser/ad_block_component_installer.h"
#include "components/talvex_shields/browser/filter_list_catalog_entry.h"
#include "components/talvex_shields/common/pref_names.h"
#include "components/zelko_component_updater/dat_file_util.h"

namespace talvex_shields {
namespace {

std::vector<uint8_t> ToBytes(std::string_view text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

// Defers the reply to a later task on the current sequence, so the callback does not run inside
// the LoadDATBuffer call that asked for it. The bytes move into the task, which needs nothing from
// the provider when it runs.
void PostReply(AdBlockFiltersProvider::DATCallback callback, std::vector<uint8_t> bytes) {
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](AdBlockFiltersProvider::DATCallback callback,
                        std::vector<uint8_t> bytes) { std::move(callback).Run(false, bytes); },
                     std::move(callback), std::move(bytes)));
}

// One provider's answer: list text, or a serialized engine.
struct ProviderList {
  bool serialized = false;
  std::vector<uint8_t> bytes;
};

// Gathers the lists of one combined request; the last arrival combines.
class ListCollector {
 public:
  using Done = base::OnceCallback<void(std::vector<ProviderList>)>;
  // `expected` must be at least 1: completion is noticed only inside Add, so
  // LoadDATBufferForEngine handles an engine with no providers before it makes a collector.
  ListCollector(size_t expected, Done done) : expected_(expected), done_(std::move(done)) {}

  void Add(ProviderList list) {
    std::vector<ProviderList> lists;
    {
      std::lock_guard<std::mutex> hold(lock_);
      lists_.push_back(std::move(list));
      // With three lists expected, the first two arrivals return here and the third takes all
      // three.
      if (lists_.size() != expected_) {
        return;
      }
      lists = std::move(lists_);
    }
    // Runs after the lock is released, so neither the combining nor the requester's callback holds
    // it.
    std::move(done_).Run(std::move(lists));
  }

 private:
  std::mutex lock_;
  const size_t expected_;
  std::vector<ProviderList> lists_;
  Done done_;
};

// A list that is empty or holds only blanks and line breaks adds no rules. Any other byte counts,
// comment lines included: " \n\t" gives false, "! note" gives true.
bool HasFilterText(const std::vector<uint8_t>& list) {
  return std::any_of(list.begin(), list.end(),
                     [](uint8_t byte) { return byte != ' ' && byte != '\t' && byte != '\r' &&
                                               byte != '\n'; });
}

// One serialized engine beside a list of "\n" replies (true, engine); the same engine beside
// "||a.test^" replies (false, "\n||a.test^"); two serialized engines and no text reply (false,
// "\n").
void CombineListTexts(AdBlockFiltersProvider::DATCallback callback,
                      std::vector<ProviderList> lists) {
  // A serialized engine is an engine whole; nothing can be added to it.
  const ProviderList* serialized = nullptr;
  size_t serialized_count = 0;
  bool any_text = false;
  for (const ProviderList& list : lists) {
    if (list.serialized) {
      serialized = &list;
      ++serialized_count;
    } else {
      any_text |= HasFilterText(list.bytes);
    }
  }
  if (serialized_count == 1 && !any_text) {
    // `serialized` points into `lists`, which this function owns, so the bytes stay valid while
    // the callback runs.
    std::move(callback).Run(true, serialized->bytes);
    return;
  }
  if (serialized_count > 0) {
    LOG(WARNING) << "AdBlockFiltersProviderManager: " << serialized_count
                 << " serialized engine(s) left out beside list text";
  }
  // An upper bound, so the appends below do not reallocate: one byte for the lone newline of an
  // empty result, then a separator and the bytes of each list. Two 9-byte lists reserve 21 and use
  // 20.
  size_t size = 1;
  for (const ProviderList& list : lists) {
    size += 1 + list.bytes.size();
  }
  std::vector<uint8_t> combined;
  combined.reserve(size);
  for (const ProviderList& list : lists) {
    if (list.serialized) {
      continue;
    }
    // The separator goes in front, so a list that ends without a line break cannot run into the
    // next list's first rule.
    combined.push_back('\n');
    combined.insert(combined.end(), list.bytes.begin(), list.bytes.end());
  }
  if (combined.empty()) {
    combined.push_back('\n');
  }
  std::move(callback).Run(false, combined);
}

}  // namespace

// --- AdBlockFiltersProvider ---

AdBlockFiltersProvider::AdBlockFiltersProvider(AdBlockFiltersProviderManager* manager,
                                               EngineRole engine)
    : engine_(engine), manager_(manager) {
  // The derived part is not built yet, so RegisterProvider may use only base members; a virtual
  // call from there would not reach the derived override.
  if (manager_) {
    manager_->RegisterProvider(this);
  }
}

AdBlockFiltersProvider::~AdBlockFiltersProvider() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Must happen in the destructor body, while `observers_` and `engine_` are still alive:
  // unregistering removes the manager from the one and picks the set by the other.
  if (manager_) {
    manager_->UnregisterProvider(this);
  }
}

void AdBlockFiltersProvider::AddObserver(AdBlockFiltersProviderObserver* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!observers_.HasObserver(observer)) {
    observers_.AddObserver(observer);
  }
}

void AdBlockFiltersProvider::RemoveObserver(AdBlockFiltersProviderObserver* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.RemoveObserver(observer);
}

bool AdBlockFiltersProvider::HasObserver(const AdBlockFiltersProviderObserver* observer) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return observers_.HasObserver(observer);
}

// static
void AdBlockFiltersProvider::ReadListFileOnPool(
    const base::FilePath& path, base::OnceCallback<void(std::vector<uint8_t>)> reply) {
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()},
      base::BindOnce(
          [](base::FilePath path) -> std::vector<uint8_t> {
            return zelko_component_updater::GetDATFileData(path);
          },
          path),
      std::move(reply));
}

void AdBlockFiltersProvider::NotifyObservers() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (AdBlockFiltersProviderObserver& observer : observers_) {
    observer.OnFiltersChanged();
  }
}

// --- AdBlockFiltersProviderManager ---

AdBlockFiltersProviderManager::AdBlockFiltersProviderManager()
    : AdBlockFiltersProvider(/*manager=*/nullptr, EngineRole::kAdditional) {}

AdBlockFiltersProviderManager::~AdBlockFiltersProviderManager() = default;

// Sends no notice, so the new provider's list comes in with the next load that something else sets
// off.
void AdBlockFiltersProviderManager::RegisterProvider(AdBlockFiltersProvider* provider) {
  (provider->engine() == EngineRole::kDefault ? default_providers_ : additional_providers_)
      .insert(provider);
  provider_observations_.AddObservation(provider);
}

// The provider leaves its set before the notice goes out, so a load started by an observer no
// longer asks it. engine() is fixed for life, so this is the set it was put in.
void AdBlockFiltersProviderManager::UnregisterProvider(AdBlockFiltersProvider* provider) {
  (provider->engine() == EngineRole::kDefault ? default_providers_ : additional_providers_)
      .erase(provider);
  provider_observations_.RemoveObservation(provider);
  NotifyObservers();
}

void AdBlockFiltersProviderManager::LoadDATBufferForEngine(EngineRole engine,
                                                           DATCallback callback) {
  const std::set<AdBlockFiltersProvider*>& providers =
      engine == EngineRole::kDefault ? default_providers_ : additional_providers_;
  auto combine = base::BindOnce(&CombineListTexts, std::move(callback));
  if (providers.empty()) {
    std::move(combine).Run({});
    return;
  }
  // The count comes from the same set the loop walks, so a provider registered later belongs to
  // the next request. Each task holds a reference to the collector, which keeps it alive after
  // this method returns.
  auto collector = std::make_shared<ListCollector>(providers.size(), std::move(combine));
  for (AdBlockFiltersProvider* provider : providers) {
    // Posted rather than called, so no provider code runs while the set is being walked.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE,
        base::BindOnce(&AdBlockFiltersProvider::LoadDATBuffer, provider->AsWeakPtr(),
                       base::BindOnce(
                           [](std::shared_ptr<ListCollector> collector, bool serialized,
                              const std::vector<uint8_t>& bytes) {
                             collector->Add(ProviderList{serialized, bytes});
                           },
                           collector)));
  }
}

std::string AdBlockFiltersProviderManager::GetNameForDebugging() {
  return "AdBlockFiltersProviderManager";
}

void AdBlockFiltersProviderManager::LoadDATBuffer(DATCallback callback) {
  std::move(callback).Run(false, {});
}

void AdBlockFiltersProviderManager::OnFiltersChanged() {
  NotifyObservers();
}

// --- AdBlockCustomFiltersProvider ---

AdBlockCustomFiltersProvider::AdBlockCustomFiltersProvider(
    AdBlockFiltersProviderManager* manager, PrefService* local_state)
    : AdBlockFiltersProvider(manager, EngineRole::kAdditional), local_state_(local_state) {}

AdBlockCustomFiltersProvider::~AdBlockCustomFiltersProvider() = default;

std::string AdBlockCustomFiltersProvider::GetCustomFilters() const {
  return local_state_ ? local_state_->GetString(prefs::kAdBlockCustomFilters) : std::string();
}

bool AdBlockCustomFiltersProvider::UpdateCustomFilters(const std::string& custom_filters) {
  if (!local_state_) {
    return false;
  }
  // Stored before the notice, since a listener that loads again reads the text back from the pref.
  local_state_->SetString(prefs::kAdBlockCustomFilters, custom_filters);
  NotifyObservers();
  return true;
}

bool AdBlockCustomFiltersProvider::HideElementOnHost(const std::string& css_selector,
                                                     const std::string& host) {
  // The leading newline guards against stored text that does not end in one. From empty text,
  // ".ad" and "site.test" give "\nsite.test##.ad\n".
  return UpdateCustomFilters(GetCustomFilters() + "\n" + host + "##" + css_selector + "\n");
}

bool AdBlockCustomFiltersProvider::CreateSiteExemption(const std::string& host) {
  // Appends an exception rule (`@@`) tied to the host. Nothing looks for an existing one, so a
  // second call adds the same line again.
  return UpdateCustomFilters(GetCustomFilters() + "\n@@||" + host + "^$first-party\n");
}

std::string AdBlockCustomFiltersProvider::GetNameForDebugging() {
  return "AdBlockCustomFiltersProvider";
}

void AdBlockCustomFiltersProvider::LoadDATBuffer(DATCallback callback) {
  PostReply(std::move(callback), ToBytes(GetCustomFilters()));
}

// --- AdBlockLocalhostFiltersProvider ---

const char AdBlockLocalhostFiltersProvider::kRules[] =
    "\n"
    "   ||0.0.0.0^$third-party,domain=~[::]|~[::ffff:0:0],badfilter\n"
    "   ||[::]^$third-party,domain=~0.0.0.0|~[::ffff:0:0],badfilter\n"
    "   ||[::ffff:0:0]^$third-party,domain=~0.0.0.0|~[::],badfilter\n"
    "   ||localhost^$third-party,domain=~127.0.0.1|~[::1]|~[::ffff:7f00:1],badfilter\n"
    "   ||127.0.0.1^$third-party,domain=~localhost|~[::1]|~[::ffff:7f00:1],badfilter\n"
    "   ||[::1]^$third-party,domain=~localhost|~127.0.0.1|~[::ffff:7f00:1],badfilter\n"
    "   ||[::ffff:7f00:1]^$third-party,domain=~localhost|~127.0.0.1|~[::1],badfilter\n"
    "  ";

// The badfilter rules cancel matching rules of the engine they are loaded into, so they have to
// sit beside the default lists.
AdBlockLocalhostFiltersProvider::AdBlockLocalhostFiltersProvider(
    AdBlockFiltersProviderManager* manager)
    : AdBlockFiltersProvider(manager, EngineRole::kDefault) {}

AdBlockLocalhostFiltersProvider::~AdBlockLocalhostFiltersProvider() = default;

std::string AdBlockLocalhostFiltersProvider::GetNameForDebugging() {
  return "AdBlockLocalhostFiltersProvider";
}

void AdBlockLocalhostFiltersProvider::LoadDATBuffer(DATCallback callback) {
  // The string view made from kRules ends before the terminating zero, so no zero byte gets into
  // the list.
  PostReply(std::move(callback), ToBytes(kRules));
}

// --- AdBlockComponentFiltersProvider ---

AdBlockComponentFiltersProvider::AdBlockComponentFiltersProvider(
    AdBlockFiltersProviderManager* manager, component_updater::ComponentUpdateService* cus,
    const std::string& component_id, const std::string& base64_public_key,
    const std::string& title, EngineRole engine)
    : AdBlockFiltersProvider(manager, engine), component_id_(component_id) {
  // The callback is repeating because it can announce one version after another, and weak so that
  // an announcement after the provider is gone does nothing.
  if (cus) {
    RegisterFilterListComponent(
        cus, base64_public_key, component_id, title,
        base::BindRepeating(&AdBlockComponentFiltersProvider::OnComponentReady,
                            weak_factory_.GetWeakPtr()));
  }
}

AdBlockComponentFiltersProvider::AdBlockComponentFiltersProvider(
    AdBlockFiltersProviderManager* manager, component_updater::ComponentUpdateService* cus,
    const FilterListCatalogEntry& catalog_entry, EngineRole engine)
    : AdBlockComponentFiltersProvider(manager, cus, catalog_entry.component_id,
                                      catalog_entry.base64_public_key, catalog_entry.title,
                                      engine) {}

AdBlockComponentFiltersProvider::~AdBlockComponentFiltersProvider() = default;

void AdBlockComponentFiltersProvider::OnComponentReady(const base::FilePath& install_dir) {
  // Set before notifying, because a listener may load at once and LoadDATBuffer reads from this
  // directory.
  install_dir_ = install_dir;
  NotifyObservers();
}

std::string AdBlockComponentFiltersProvider::GetNameForDebugging() {
  return "AdBlockComponentFiltersProvider";
}

void AdBlockComponentFiltersProvider::LoadDATBuffer(DATCallback callback) {
  // Replies with empty text rather than waiting for an install, so the engine's other lists are
  // not held up.
  if (install_dir_.empty()) {
    std::move(callback).Run(false, {});
    return;
  }
  // A component that delivers its engine serialized has it read whole; the
  // engine decides whether the bytes are one.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()},
      base::BindOnce(
          [](base::FilePath dir) -> ProviderList {
            // Works on its own copy of the directory, so a version that becomes ready meanwhile
            // does not redirect this read. The engine file's presence alone sets the flag;
            // list.txt is then not read.
            const base::FilePath engine = dir.Append(kSerializedEngineFile);
            if (base::PathExists(engine)) {
              return {true, zelko_component_updater::GetDATFileData(engine)};
            }
            return {false, zelko_component_updater::GetDATFileData(dir.Append(kListFile))};
          },
          install_dir_),
      base::BindOnce(
          [](DATCallback callback, ProviderList list) {
            // Bound to the callback and not to the provider, so the reply arrives even if the
            // provider is destroyed during the read.
            std::move(callback).Run(list.serialized, list.bytes);
          },
          std::move(callback)));
}

}  // namespace talvex_shields
