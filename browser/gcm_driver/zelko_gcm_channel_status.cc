/*
 * Keeps a profile's push-messaging choice in an object attached to the profile and applies it to
 * the GCM driver on request. GetForProfile reads the preference while making the object;
 * UpdateGCMDriverStatus works from that copy and does not read the preference again.
 */
#include "browser/gcm_driver/zelko_gcm_channel_status.h"

#include <memory>

#include "components/gcm_driver/gcm_driver.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/gcm/gcm_profile_service_factory.h"
#include "redoze/browser/profiles/profile.h"

namespace gcm {

ZelkoGCMChannelStatus::ZelkoGCMChannelStatus(Profile* profile, bool enabled)
    : profile_(profile), gcm_enabled_(enabled) {}

ZelkoGCMChannelStatus::~ZelkoGCMChannelStatus() = default;

// static
ZelkoGCMChannelStatus* ZelkoGCMChannelStatus::GetForProfile(Profile* profile) {
  if (auto* status = static_cast<ZelkoGCMChannelStatus*>(profile->GetUserData(kZelkoGCMStatusKey))) {
    return status;
  }
  // The preference must be registered on the profile before the first call gets here.
  auto status = std::make_unique<ZelkoGCMChannelStatus>(
      profile, profile->GetPrefs()->GetBoolean(kZelkoGCMChannelStatus));
  ZelkoGCMChannelStatus* raw = status.get();
  // The profile takes ownership; raw was fetched beforehand because the move leaves status null.
  profile->SetUserData(kZelkoGCMStatusKey, std::move(status));
  return raw;
}

void ZelkoGCMChannelStatus::UpdateGCMDriverStatus() {
  if (!profile_) {
    return;
  }
  GCMProfileService* service = GCMProfileServiceFactory::GetForProfile(profile_);
  GCMDriver* driver = service ? service->driver() : nullptr;
  if (!driver) {
    return;
  }
  if (gcm_enabled_) {
    driver->Enable();
  } else {
    driver->Disable();
  }
}

}  // namespace gcm
