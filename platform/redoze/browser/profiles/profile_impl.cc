/*
 * Builds a profile backed by a directory and answers for its preferences and its off-the-record
 * profiles. Create is the only way in: it makes the directory, constructs the object and runs
 * InitPrefs, so a caller receives a profile whose preferences are already loaded. Off-the-record
 * requests pass to otr_profiles_, and a newly made one is announced from here. Destruction takes
 * these parts down in a fixed order, with the preferences last because the others may still use
 * them.
 */
#include "redoze/browser/profiles/profile_impl.h"

#include "base/files/file_util.h"
#include "base/logging.h"
#include "components/user_prefs/user_prefs.h"
#include "base/task/thread_pool.h"
#include "base/task/thread_pool/thread_pool_instance.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/profiles/off_the_record_profile_impl.h"
#include "components/keyed_service/content/browser_context_dependency_manager.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/json_pref_store.h"
#include "components/prefs/pref_service.h"

namespace {

const Profile::OTRProfileID& NoOTRProfileID() {
  // Allocated once and not deleted, so the returned reference stays valid even during process
  // exit.
  static const Profile::OTRProfileID* id = new Profile::OTRProfileID("");
  return *id;
}

}  // namespace

std::unique_ptr<ProfileImpl> ProfileImpl::Create(const base::FilePath& path,
                                                 Kind kind) {
  // A failure is logged but does not stop the load; the profile then works from memory.
  if (!base::DirectoryExists(path) && !base::CreateDirectory(path)) {
    LOG(ERROR) << "ProfileImpl::Create cannot make " << path.value()
               << "; the profile's changes will not be kept";
  }
  // The constructor is private, so std::make_unique cannot be used here.
  std::unique_ptr<ProfileImpl> profile(new ProfileImpl(path, kind));
  profile->InitPrefs();
  return profile;
}

ProfileImpl::ProfileImpl(const base::FilePath& path, Kind kind)
    : path_(path), kind_(kind) {}

// Observers are told while everything still works. Services go before prefs_ because they may read
// or write preferences while shutting down, and the final commit comes after them to include those
// last changes.
ProfileImpl::~ProfileImpl() {
  NotifyProfileWillBeDestroyed();
  // Off-the-record profiles read this profile's preferences: they go first.
  otr_profiles_.Clear();
  BrowserContextDependencyManager::GetInstance()->DestroyBrowserContextServices(
      this);
  if (prefs_) {
    prefs_->CommitPendingWrite();
  }
}

void ProfileImpl::InitPrefs() {
  // 1. Every key, before the file is read.
  auto registry = base::MakeRefCounted<user_prefs::PrefRegistrySyncable>();
  RegisterUserProfilePrefs(registry.get());

  // 2. The file; writes go to the thread pool when there is one.
  scoped_refptr<base::SequencedTaskRunner> file_task_runner;
  if (base::ThreadPoolInstance::Get()) {
    // BLOCK_SHUTDOWN makes the process wait at exit for writes already posted, so a late save is
    // not dropped. The sequenced runner keeps writes in order.
    file_task_runner = base::ThreadPool::CreateSequencedTaskRunner(
        {base::MayBlock(), base::TaskShutdownBehavior::BLOCK_SHUTDOWN});
  }
  auto store = std::make_unique<JsonPrefStore>(
      path_.Append(kPreferencesFilename), std::move(file_task_runner));
  const PersistentPrefStore::PrefReadError error = store->ReadPrefs();
  // Only a missing file counts as a new profile. A file that exists but cannot be read also leads
  // to defaults, yet leaves this false.
  is_new_profile_ = error == PersistentPrefStore::PREF_READ_ERROR_NO_FILE;
  if (error != PersistentPrefStore::PREF_READ_ERROR_NONE &&
      error != PersistentPrefStore::PREF_READ_ERROR_NO_FILE) {
    LOG(ERROR) << "ProfileImpl::InitPrefs the preferences of " << path_.value()
               << " could not be read (error " << error
               << "); the profile starts from its defaults";
  }
  prefs_ = std::make_unique<PrefService>(std::move(registry), std::move(store));
  // Links the preferences to this context before any keyed service is made, so services can find
  // them through UserPrefs::Get. The link is a plain pointer; prefs_ keeps ownership.
  user_prefs::UserPrefs::Set(this, prefs_.get());

  // 3. Obsolete keys, at every load.
  MigrateObsoleteProfilePrefs(prefs_.get(), path_);
}

base::FilePath ProfileImpl::GetPath() const {
  return path_;
}

bool ProfileImpl::IsOffTheRecord() const {
  return false;
}

PrefService* ProfileImpl::GetPrefs() {
  return prefs_.get();
}

const PrefService* ProfileImpl::GetPrefs() const {
  return prefs_.get();
}

Profile* ProfileImpl::GetOriginalProfile() {
  return this;
}

const Profile* ProfileImpl::GetOriginalProfile() const {
  return this;
}

Profile* ProfileImpl::GetOffTheRecordProfile(const OTRProfileID& otr_profile_id,
                                             bool create_if_needed) {
  OffTheRecordProfileMap::Lookup lookup =
      otr_profiles_.Get(this, otr_profile_id, create_if_needed);
  // The notification goes out once per off-the-record profile, when it is made, and not on later
  // lookups of the same id.
  if (lookup.created) {
    NotifyOffTheRecordProfileCreated(lookup.profile);
  }
  return lookup.profile;
}

bool ProfileImpl::HasOffTheRecordProfile(const OTRProfileID& otr_profile_id) {
  return otr_profiles_.Has(otr_profile_id);
}

std::vector<Profile*> ProfileImpl::GetAllOffTheRecordProfiles() {
  return otr_profiles_.GetAll();
}

void ProfileImpl::DestroyOffTheRecordProfile(Profile* otr_profile) {
  otr_profiles_.Destroy(otr_profile);
}

// Call this only on off-the-record profiles: the CHECK ends the process, and the return merely
// satisfies the signature.
const Profile::OTRProfileID& ProfileImpl::GetOTRProfileID() const {
  CHECK(false) << "a regular profile has no off-the-record profile id";
  return NoOTRProfileID();
}

Profile::Kind ProfileImpl::GetKind() const {
  return kind_;
}

bool ProfileImpl::IsNewProfile() const {
  return is_new_profile_;
}
