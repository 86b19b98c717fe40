/*
 * Provides a profile with test prefs and, unless a path is given, a temporary directory. The
 * Builder gathers path, kind and migration flag for one constructor, which prepares the directory,
 * then the prefs, then the keyed services. Destruction announces itself first, then drops the
 * off-the-record profiles, then this profile's services. otr_profiles_ finds, creates and destroys
 * the off-the-record profiles on request.
 */
#include "redoze/browser/test/base/testing_profile.h"

#include "base/logging.h"
#include "components/user_prefs/user_prefs.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/profiles/off_the_record_profile_impl.h"
#include "components/keyed_service/content/browser_context_dependency_manager.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/testing_pref_service.h"

TestingProfile::Builder::Builder() = default;

TestingProfile::Builder& TestingProfile::Builder::SetPath(
    const base::FilePath& path) {
  path_ = path;
  return *this;
}

TestingProfile::Builder& TestingProfile::Builder::SetKind(Kind kind) {
  kind_ = kind;
  return *this;
}

TestingProfile::Builder& TestingProfile::Builder::SetRunMigrations(bool run) {
  run_migrations_ = run;
  return *this;
}

std::unique_ptr<TestingProfile> TestingProfile::Builder::Build() {
  return std::unique_ptr<TestingProfile>(
      new TestingProfile(path_, kind_, run_migrations_));
}

TestingProfile::TestingProfile()
    : TestingProfile(base::FilePath(), Kind::kRegular, false) {}

TestingProfile::TestingProfile(const base::FilePath& path, Kind kind,
                               bool run_migrations)
    : path_(path), kind_(kind) {
  // The temporary directory belongs to temp_dir_ and is deleted with the profile. A path passed in
  // is used as it stands.
  if (path_.empty()) {
    CHECK(temp_dir_.CreateUniqueTempDir());
    path_ = temp_dir_.GetPath();
  }
  auto registry = base::MakeRefCounted<user_prefs::PrefRegistrySyncable>();
  RegisterUserProfilePrefs(registry.get());
  prefs_ = std::make_unique<TestingPrefServiceSimple>(registry);
  // Must precede service creation below, as services look up their prefs through UserPrefs while
  // being built.
  user_prefs::UserPrefs::Set(this, prefs_.get());
  if (run_migrations) {
    // Runs after registration, because prefs must be registered before use, and before the
    // services, so they see migrated values.
    MigrateObsoleteProfilePrefs(prefs_.get(), path_);
  }
  BrowserContextDependencyManager::GetInstance()
      ->CreateBrowserContextServicesForTest(this);
}

TestingProfile::~TestingProfile() {
  NotifyProfileWillBeDestroyed();
  // Off-the-record profiles go while this profile's services and prefs still exist, since they may
  // depend on them.
  otr_profiles_.Clear();
  BrowserContextDependencyManager::GetInstance()->DestroyBrowserContextServices(
      this);
}

TestingPrefServiceSimple* TestingProfile::GetTestingPrefService() {
  return prefs_.get();
}

base::FilePath TestingProfile::GetPath() const {
  return path_;
}

bool TestingProfile::IsOffTheRecord() const {
  return false;
}

PrefService* TestingProfile::GetPrefs() {
  return prefs_.get();
}

const PrefService* TestingProfile::GetPrefs() const {
  return prefs_.get();
}

Profile* TestingProfile::GetOriginalProfile() {
  return this;
}

const Profile* TestingProfile::GetOriginalProfile() const {
  return this;
}

Profile* TestingProfile::GetOffTheRecordProfile(
    const OTRProfileID& otr_profile_id,
    bool create_if_needed) {
  OffTheRecordProfileMap::Lookup lookup =
      otr_profiles_.Get(this, otr_profile_id, create_if_needed);
  // Observers hear of a profile once, when it is created, not on later lookups.
  if (lookup.created) {
    NotifyOffTheRecordProfileCreated(lookup.profile);
  }
  return lookup.profile;
}

bool TestingProfile::HasOffTheRecordProfile(const OTRProfileID& otr_profile_id) {
  return otr_profiles_.Has(otr_profile_id);
}

std::vector<Profile*> TestingProfile::GetAllOffTheRecordProfiles() {
  return otr_profiles_.GetAll();
}

void TestingProfile::DestroyOffTheRecordProfile(Profile* otr_profile) {
  otr_profiles_.Destroy(otr_profile);
}

const Profile::OTRProfileID& TestingProfile::GetOTRProfileID() const {
  CHECK(false) << "a regular profile has no off-the-record profile id";
  // Not reached, as CHECK(false) ends the process; it only satisfies the return type.
  return OTRProfileID::PrimaryID();
}

Profile::Kind TestingProfile::GetKind() const {
  return kind_;
}

bool TestingProfile::IsNewProfile() const {
  return true;
}
