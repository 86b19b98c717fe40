/*
 * Prepares local state before the browser-process object exists, then holds it with the other
 * browser-wide objects. StartupData reads the file into a pref service; the constructor takes that
 * service over and publishes the object in g_browser_process. The profile manager, time tracker,
 * loader factory and resolver reader are built on first request. Teardown drops the profiles first
 * and writes local state after them.
 */
#include "redoze/browser/browser_process_impl.h"

#include "redoze/browser/net/stub_resolver_config_reader.h"

#include "base/files/file_util.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"
#include "redoze/browser/net/extra_request_callback.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/profiles/profile_manager.h"
#include "base/time/default_clock.h"
#include "components/network_time/network_time_tracker.h"
#include "components/prefs/json_pref_store.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "services/network/network_url_loader_factory.h"

StartupData::StartupData() = default;
StartupData::StartupData(StartupData&&) = default;
StartupData::~StartupData() = default;

StartupData StartupData::CreateForUserDataDir(
    const base::FilePath& user_data_dir) {
  StartupData data;
  data.user_data_dir = user_data_dir;
  if (!base::DirectoryExists(user_data_dir) &&
      !base::CreateDirectory(user_data_dir)) {
    LOG(ERROR) << "StartupData: cannot make the user-data directory "
               << user_data_dir.value();
  }
  auto registry = base::MakeRefCounted<PrefRegistrySimple>();
  // The keys are declared before the service is built over the registry, because a pref service
  // finds only registered keys.
  RegisterLocalState(registry.get());
  // Local state is small and written from the UI thread, so that the last
  // write of a run is never left to a thread pool that has gone.
  auto store = std::make_unique<JsonPrefStore>(
      user_data_dir.Append(BrowserProcessImpl::kLocalStateFilename));
  const PersistentPrefStore::PrefReadError error = store->ReadPrefs();
  // A missing file is the ordinary first run and is not logged. Any other read error is logged,
  // and start-up still goes on.
  if (error != PersistentPrefStore::PREF_READ_ERROR_NONE &&
      error != PersistentPrefStore::PREF_READ_ERROR_NO_FILE) {
    LOG(ERROR) << "StartupData: local state could not be read (error " << error
               << "); starting from defaults";
  }
  data.local_state =
      std::make_unique<PrefService>(std::move(registry), std::move(store));
  MigrateObsoleteLocalStatePrefs(data.local_state.get());
  return data;
}

// Moves local state out of `startup_data`, which is left with a null pointer and cannot start a
// second process object.
BrowserProcessImpl::BrowserProcessImpl(StartupData* startup_data)
    : user_data_dir_(startup_data->user_data_dir),
      local_state_(std::move(startup_data->local_state)) {
  CHECK(local_state_) << "the browser process needs local state";
  g_browser_process = this;
}

BrowserProcessImpl::~BrowserProcessImpl() {
  // After StartTearDown this reset finds nothing to do. The tracker holds a pointer to local
  // state, so it goes while local state is still alive.
  profile_manager_.reset();
  network_time_tracker_.reset();
  if (local_state_) {
    local_state_->CommitPendingWrite();
  }
  g_browser_process = nullptr;
}

void BrowserProcessImpl::Init() {
  VLOG(1) << "BrowserProcessImpl::Init";
}

void BrowserProcessImpl::StartTearDown() {
  // Set before the profiles go, so that code run by their destruction already sees
  // IsShuttingDown() as true.
  tearing_down_ = true;
  // Profiles and their keyed services go before the browser-wide state.
  profile_manager_.reset();
  local_state_->CommitPendingWrite();
}

void BrowserProcessImpl::PostDestroyThreads() {}

network_time::NetworkTimeTracker* BrowserProcessImpl::network_time_tracker() {
  if (!network_time_tracker_) {
    network_time_tracker_ = std::make_unique<network_time::NetworkTimeTracker>(
        base::DefaultClock::GetInstance(), local_state_.get());
  }
  return network_time_tracker_.get();
}

scoped_refptr<network::SharedURLLoaderFactory>
BrowserProcessImpl::system_shared_url_loader_factory() {
  if (!system_url_loader_factory_) {
    // The browser's own requests pass the embedder's rewriting first.
    system_url_loader_factory_ =
        durezevi::WrapWithExtraRequestCallback(network::NetworkURLLoaderFactory::Create());
  }
  return system_url_loader_factory_;
}

PrefService* BrowserProcessImpl::local_state() {
  return local_state_.get();
}

ProfileManager* BrowserProcessImpl::profile_manager() {
  // The flag decides, not the pointer: once StartTearDown has dropped the manager, a late caller
  // gets null instead of a second manager.
  if (!created_profile_manager_) {
    created_profile_manager_ = true;
    profile_manager_ = std::make_unique<ProfileManager>(user_data_dir_);
  }
  return profile_manager_.get();
}

const std::string& BrowserProcessImpl::GetApplicationLocale() {
  return locale_;
}

void BrowserProcessImpl::SetApplicationLocale(const std::string& locale) {
  locale_ = locale;
}

bool BrowserProcessImpl::IsShuttingDown() {
  return tearing_down_;
}

StubResolverConfigReader* BrowserProcessImpl::stub_resolver_config_reader() {
  if (!stub_resolver_config_reader_) {
    // Given a raw pointer to local state; the reader is declared after local_state_ and so is
    // destroyed before it.
    stub_resolver_config_reader_ = std::make_unique<StubResolverConfigReader>(local_state_.get());
  }
  return stub_resolver_config_reader_.get();
}
