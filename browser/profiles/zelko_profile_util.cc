#include "browser/profiles/zelko_profile_util.h"

#include "components/prefs/pref_service.h"
#include "components/talvex_wallet/common/wallet_identifiers.h"

namespace zelko {

bool IsWalletAllowedForContext(content::BrowserContext* context) {
  const Profile* profile = context ? Profile::FromBrowserContext(context) : nullptr;
  if (!profile || profile->IsSystemProfile() || profile->IsGuestSession()) {
    return false;
  }
  const PrefService* prefs = profile->GetPrefs();
  if (!talvex_wallet::IsZelkoWalletAllowedByPolicy(prefs)) {
    return false;
  }
  if (!profile->IsOffTheRecord()) {
    return true;
  }
  // Tor windows never: a wallet there would tie the user's addresses to
  // the circuit, whatever the private-window setting says.
  if (IsTorProfile(profile)) {
    return false;
  }
  // Private windows (the regular profile's primary off-the-record one)
  // only when the user lets the wallet in; no other off-the-record profile.
  if (!profile->IsIncognitoProfile()) {
    return false;
  }
  const PrefService::Preference* private_windows =
      prefs->FindPreference(kWalletPrivateWindowsEnabled);
  return private_windows && private_windows->GetValue()->is_bool() &&
         private_windows->GetValue()->GetBool();
}

}  // namespace zelko
