// Whether a profile's push-messaging channel (GCM) may run: off unless the
// user switched it on ("zelko.gcm.channel_status"). Read once, when the
// object is made with the profile's services, and pushed to the profile's
// GCM driver then; a later change of the choice reaches the driver at the
// next profile start.
//
// User data of its profile; lives on the UI thread.
#ifndef BROWSER_GCM_DRIVER_ZELKO_GCM_CHANNEL_STATUS_H_
#define BROWSER_GCM_DRIVER_ZELKO_GCM_CHANNEL_STATUS_H_

#include "base/supports_user_data.h"

class Profile;
class PrefService;

namespace user_prefs {
class PrefRegistrySyncable;
}

namespace gcm {

inline constexpr char kZelkoGCMStatusKey[] = "zelko_gcm_channel_status";
// The older key, kept declared so that its value can be moved and cleared.
inline constexpr char kObsoleteGCMChannelStatus[] = "gcm.channel_status";
inline constexpr char kZelkoGCMChannelStatus[] = "zelko.gcm.channel_status";

class ZelkoGCMChannelStatus : public base::SupportsUserData::Data {
 public:
  ZelkoGCMChannelStatus(Profile* profile, bool enabled);
  ZelkoGCMChannelStatus(const ZelkoGCMChannelStatus&) = delete;
  ZelkoGCMChannelStatus& operator=(const ZelkoGCMChannelStatus&) = delete;
  ~ZelkoGCMChannelStatus() override;

  // The profile's object, made and attached on the first call.
  static ZelkoGCMChannelStatus* GetForProfile(Profile* profile);

  bool IsGCMEnabled() const { return gcm_enabled_; }
  // Tells the profile's GCM driver whether it may run; nothing when the
  // profile has no GCM service or driver.
  void UpdateGCMDriverStatus();

 private:
  Profile* const profile_;
  const bool gcm_enabled_;
};

}  // namespace gcm

#endif  // BROWSER_GCM_DRIVER_ZELKO_GCM_CHANNEL_STATUS_H_
