// The software-update status the update glues publish and the About page
// reads: one notification name, a numeric status and optional texts.
#ifndef BROWSER_MAC_AUTOUPDATE_STATUS_H_
#define BROWSER_MAC_AUTOUPDATE_STATUS_H_

namespace zelko_update {

inline constexpr char kAutoupdateStatusNotification[] = "AutoupdateStatusNotification";
inline constexpr char kAutoupdateStatusStatus[] = "status";
inline constexpr char kAutoupdateStatusVersion[] = "version";
inline constexpr char kAutoupdateStatusErrorMessages[] = "errormessages";
// True on an "installed" status whose update is critical (the relaunch
// should not wait).
inline constexpr char kAutoupdateStatusCritical[] = "critical";

enum AutoupdateStatus {
  kAutoupdateNone = 0,
  kAutoupdateRegistering = 1,
  kAutoupdateRegistered = 2,
  kAutoupdateChecking = 3,
  kAutoupdateCurrent = 4,
  kAutoupdateAvailable = 5,
  kAutoupdateInstalling = 6,
  kAutoupdateInstalled = 7,
  kAutoupdatePromoting = 8,
  kAutoupdatePromoted = 9,
  kAutoupdateRegisterFailed = 10,
  kAutoupdateCheckFailed = 11,
  kAutoupdateInstallFailed = 12,
  kAutoupdatePromoteFailed = 13,
  kAutoupdateNeedsPromotion = 14,
};

}  // namespace zelko_update

#endif  // BROWSER_MAC_AUTOUPDATE_STATUS_H_
