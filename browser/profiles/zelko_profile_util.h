// The product's kinds of off-the-record profile.
#ifndef BROWSER_PROFILES_ZELKO_PROFILE_UTIL_H_
#define BROWSER_PROFILES_ZELKO_PROFILE_UTIL_H_

#include "redoze/browser/profiles/profile.h"

namespace zelko {

// The off-the-record profile of Tor windows.
inline constexpr char kTorProfileID[] = "Tor::Profile";

inline Profile::OTRProfileID GetTorProfileID() {
  return Profile::OTRProfileID(kTorProfileID);
}

inline constexpr char kWalletPrivateWindowsEnabled[] =
    "zelko.wallet.private_windows_enabled";

// Whether the wallet serves `context`: not for missing, guest or system
// profiles, nor when policy turns it off, nor in Tor windows; regular
// profiles always; private windows only while
// "zelko.wallet.private_windows_enabled" is on.
bool IsWalletAllowedForContext(content::BrowserContext* context);

inline bool IsTorProfile(const Profile* profile) {
  return profile && profile->IsOffTheRecord() &&
         profile->GetOTRProfileID().ToString() == kTorProfileID;
}

}  // namespace zelko

#endif  // BROWSER_PROFILES_ZELKO_PROFILE_UTIL_H_
