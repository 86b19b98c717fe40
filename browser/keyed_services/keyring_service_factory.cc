#include "browser/keyed_services/keyring_service_factory.h"

#include <memory>
#include <utility>

#include "base/functional/bind.h"

#include "redoze/browser/browser_process.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/signin_view_controller.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "browser/keyed_services/wallet_auth_service_factory.h"
#include "components/talvex_wallet/common/wallet_identifiers.h"

namespace zelko {
namespace {

constexpr char kKeyringServiceName[] = "KeyringService";

// What the wallet's sign-in request tells the sign-in flow of its origin.
constexpr auto kWalletSignInAccessPoint = static_cast<signin_metrics::AccessPoint>(3);
constexpr auto kWalletSignInPromoAction = static_cast<signin_metrics::PromoAction>(3);

// The wallet's sign-in: the sign-in page in the profile's last active
// tabbed window, made first when the profile has none open.
void ShowWalletSignIn(content::BrowserContext* context) {
  Profile* profile = Profile::FromBrowserContext(context);
  if (!profile) {
    return;
  }
  if (Browser* browser = FindOrCreateTabbedBrowser(profile->GetOriginalProfile())) {
    browser->signin_view_controller()->ShowSignin(kWalletSignInAccessPoint,
                                                  kWalletSignInPromoAction, /*email_hint=*/"");
  }
}

std::unique_ptr<KeyedService> BuildKeyringService(content::BrowserContext* context) {
  Profile* profile = Profile::FromBrowserContext(context);
  PrefService* prefs = profile->GetPrefs();
  if (!talvex_wallet::IsZelkoWalletAllowedByPolicy(prefs)) {
    return nullptr;
  }
  return std::make_unique<talvex_wallet::KeyringService>(
      prefs, g_browser_process ? g_browser_process->local_state() : nullptr,
      GetTalvexWalletAuthServiceForContext(context),
      // The service goes with its context, so the context outlives the opener.
      base::BindRepeating(&ShowWalletSignIn, context));
}

void RegisterKeyringProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {
  talvex_wallet::RegisterKeyringServiceProfilePrefs(registry);
}

}  // namespace

const ProductServiceSpec& KeyringServiceSpec() {
  static const ProductServiceSpec spec{
      kKeyringServiceName, false, OffTheRecordRule::kRedirected, nullptr, {},
      // The keyring service follows the account service's signed-in account.
      {&TalvexWalletAuthServiceFactory::GetInstance}, &BuildKeyringService, &RegisterKeyringProfilePrefs};
  return spec;
}

talvex_wallet::KeyringService* GetKeyringServiceForContext(
    content::BrowserContext* context) {
  ProductServiceFactory::GetInstance(KeyringServiceSpec());
  // Every service this factory makes is a KeyringService (the builder above
  // is its only maker).
  return static_cast<talvex_wallet::KeyringService*>(
      ProductServiceFactory::GetServiceForContext(kKeyringServiceName, context));
}

void BindKeyringServiceForContext(
    content::BrowserContext* context,
    mojo::PendingReceiver<zelko_wallet::mojom::KeyringService> receiver) {
  if (talvex_wallet::KeyringService* service = GetKeyringServiceForContext(context)) {
    service->Bind(std::move(receiver));
  }
}

}  // namespace zelko
