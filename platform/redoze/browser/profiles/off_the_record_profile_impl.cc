/*
 * Implements a profile that borrows its identity from an original one: path, kind and the handling
 * of sibling off-the-record profiles all forward to it. Only the id and the preference service are
 * its own. Create constructs the object first and its keyed services second, and the destructor
 * takes the services down while the preferences still exist. The original must outlive this
 * object, because it is held by raw pointer.
 */
#include "redoze/browser/profiles/off_the_record_profile_impl.h"

#include "base/logging.h"
#include "components/user_prefs/user_prefs.h"
#include "components/keyed_service/content/browser_context_dependency_manager.h"
#include "components/prefs/overlay_user_pref_store.h"
#include "components/prefs/pref_registry.h"
#include "components/prefs/pref_service.h"

std::unique_ptr<OffTheRecordProfileImpl> OffTheRecordProfileImpl::Create(
    Profile* original, const OTRProfileID& otr_profile_id) {
  // The constructor is private, so std::make_unique cannot reach it. Services are made only after
  // construction has finished, when the preferences are attached and virtual calls reach this
  // class.
  std::unique_ptr<OffTheRecordProfileImpl> profile(
      new OffTheRecordProfileImpl(original, otr_profile_id));
  BrowserContextDependencyManager::GetInstance()->CreateBrowserContextServices(
      profile.get());
  return profile;
}

// Shares the original's key registry, so every key declared there works here with the same
// default, and lays an overlay over the original's user store to catch changes.
OffTheRecordProfileImpl::OffTheRecordProfileImpl(
    Profile* original, const OTRProfileID& otr_profile_id)
    : original_(original),
      otr_profile_id_(otr_profile_id),
      prefs_(std::make_unique<PrefService>(
          original->GetPrefs()->registry(),
          std::make_unique<OverlayUserPrefStore>(
              original->GetPrefs()->user_pref_store()))) {
  user_prefs::UserPrefs::Set(this, prefs_.get());
}

OffTheRecordProfileImpl::~OffTheRecordProfileImpl() {
  // Observers go first, while services and preferences still work. Services go next, before prefs_
  // is destroyed as a member, since they may read it while shutting down.
  NotifyProfileWillBeDestroyed();
  BrowserContextDependencyManager::GetInstance()->DestroyBrowserContextServices(
      this);
}

// The same directory as the original, so a path cannot tell the two profiles apart.
base::FilePath OffTheRecordProfileImpl::GetPath() const {
  return original_->GetPath();
}

bool OffTheRecordProfileImpl::IsOffTheRecord() const {
  return true;
}

PrefService* OffTheRecordProfileImpl::GetPrefs() {
  return prefs_.get();
}

const PrefService* OffTheRecordProfileImpl::GetPrefs() const {
  return prefs_.get();
}

Profile* OffTheRecordProfileImpl::GetOriginalProfile() {
  return original_;
}

const Profile* OffTheRecordProfileImpl::GetOriginalProfile() const {
  return original_;
}

Profile* OffTheRecordProfileImpl::GetOffTheRecordProfile(
    const OTRProfileID& otr_profile_id, bool create_if_needed) {
  return original_->GetOffTheRecordProfile(otr_profile_id, create_if_needed);
}

bool OffTheRecordProfileImpl::HasOffTheRecordProfile(
    const OTRProfileID& otr_profile_id) {
  return original_->HasOffTheRecordProfile(otr_profile_id);
}

std::vector<Profile*> OffTheRecordProfileImpl::GetAllOffTheRecordProfiles() {
  return original_->GetAllOffTheRecordProfiles();
}

void OffTheRecordProfileImpl::DestroyOffTheRecordProfile(Profile* otr_profile) {
  original_->DestroyOffTheRecordProfile(otr_profile);
}

const Profile::OTRProfileID& OffTheRecordProfileImpl::GetOTRProfileID() const {
  return otr_profile_id_;
}

Profile::Kind OffTheRecordProfileImpl::GetKind() const {
  // Off the record is not a kind of its own: one under a guest profile reports kGuest, and
  // IsOffTheRecord tells it from its original.
  return original_->GetKind();
}

bool OffTheRecordProfileImpl::IsNewProfile() const {
  return original_->IsNewProfile();
}
