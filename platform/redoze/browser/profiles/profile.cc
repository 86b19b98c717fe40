/*
 * Holds what all profile kinds share: kind tests built on the virtual GetKind and IsOffTheRecord,
 * observer notices, and two helpers made on first use and kept for the profile's life. Derived
 * classes supply storage and call the protected notify methods at the right moments.
 */
#include "redoze/browser/profiles/profile.h"

#include "redoze/browser/browsing_data/durezevi_browsing_data_remover_delegate.h"
#include "base/functional/bind.h"
#include "components/permissions/permission_manager.h"
#include "redoze/browser/permissions/permission_manager_factory.h"
#include "content/public/browser/permission_controller.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"

#include <atomic>

#include "base/files/file_path.h"

namespace {
constexpr char kPrimaryOTRProfileID[] = "profile::primary_otr";
}  // namespace

Profile::OTRProfileID::OTRProfileID(std::string profile_id)
    : profile_id_(std::move(profile_id)) {}

const Profile::OTRProfileID& Profile::OTRProfileID::PrimaryID() {
  // Allocated once and never freed, so the returned reference stays valid until the process ends.
  static const OTRProfileID* id = new OTRProfileID(kPrimaryOTRProfileID);
  return *id;
}

Profile::OTRProfileID Profile::OTRProfileID::CreateUniqueForTesting() {
  static std::atomic<int> next{0};
  // The counter is shared by the whole process: the first call gives "Test::OTR-0", the next
  // "Test::OTR-1".
  return OTRProfileID("Test::OTR-" + std::to_string(next++));
}

bool Profile::OTRProfileID::IsPrimaryOTRProfileID() const {
  return profile_id_ == kPrimaryOTRProfileID;
}

Profile::Profile() = default;

// Derived parts are already gone here, so Shutdown must not lead back to methods they override.
Profile::~Profile() {
  observers_.Clear();
  if (permission_manager_) {
    permission_manager_->Shutdown();
  }
}

Profile* Profile::FromBrowserContext(content::BrowserContext* context) {
  // Every browser context of the browser layer is a Profile.
  return static_cast<Profile*>(context);
}

std::string Profile::GetProfileUserName() const {
  return GetPath().BaseName().value();
}

Profile* Profile::GetPrimaryOTRProfile(bool create_if_needed) {
  return GetOffTheRecordProfile(OTRProfileID::PrimaryID(), create_if_needed);
}

bool Profile::IsGuestSession() const {
  return GetKind() == Kind::kGuest;
}

bool Profile::IsSystemProfile() const {
  return GetKind() == Kind::kSystem;
}

bool Profile::IsRegularProfile() const {
  return !IsOffTheRecord() && GetKind() == Kind::kRegular;
}

bool Profile::IsPrimaryOTRProfile() const {
  // The off-the-record test comes first because only such a profile may be asked for its id.
  return IsOffTheRecord() && GetOTRProfileID().IsPrimaryOTRProfileID();
}

bool Profile::IsIncognitoProfile() const {
  return IsPrimaryOTRProfile() && GetKind() == Kind::kRegular;
}

void Profile::AddObserver(ProfileObserver* observer) {
  observers_.AddObserver(observer);
}

void Profile::RemoveObserver(ProfileObserver* observer) {
  observers_.RemoveObserver(observer);
}

void Profile::NotifyOffTheRecordProfileCreated(Profile* off_the_record) {
  for (ProfileObserver& observer : observers_) {
    observer.OnOffTheRecordProfileCreated(off_the_record);
  }
}

// Call this from the derived destructor before its services are destroyed: downloads must stop
// while the proxies they load through still exist.
void Profile::NotifyProfileWillBeDestroyed() {
  // Downloads load through the proxies the profile's services own.
  ShutdownDownloadManager();
  for (ProfileObserver& observer : observers_) {
    observer.OnProfileWillBeDestroyed(this);
  }
}

content::BrowsingDataRemoverDelegate* Profile::GetBrowsingDataRemoverDelegate() {
  if (!browsing_data_remover_delegate_) {
    browsing_data_remover_delegate_ =
        DurezeviBrowsingDataRemoverDelegateFactory::BuildForProfile(this);
  }
  return browsing_data_remover_delegate_.get();
}

content::PermissionControllerDelegate* Profile::GetPermissionControllerDelegate() {
  return GetPermissionManager();
}

permissions::PermissionManager* Profile::GetPermissionManager() {
  // Built once, so a builder set after this point has no effect on this profile.
  if (!permission_manager_) {
    permission_manager_ = PermissionManagerFactory::BuildForProfile(this);
  }
  return permission_manager_.get();
}

namespace profile_metrics {

// Order matters: an off-the-record profile takes its original's kind, so one under a guest profile
// counts as kGuest, not kIncognito. Only profiles of regular kind reach the later tests, where the
// primary id gives kIncognito and any other id kOtherOffTheRecordProfile.
BrowserProfileType GetBrowserProfileType(const Profile* profile) {
  if (profile->IsSystemProfile()) {
    return BrowserProfileType::kSystem;
  }
  if (profile->IsGuestSession()) {
    return BrowserProfileType::kGuest;
  }
  if (!profile->IsOffTheRecord()) {
    return BrowserProfileType::kRegular;
  }
  return profile->IsPrimaryOTRProfile()
             ? BrowserProfileType::kIncognito
             : BrowserProfileType::kOtherOffTheRecordProfile;
}

}  // namespace profile_metrics
