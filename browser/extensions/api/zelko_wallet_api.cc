/*
 * Answers the page-side wallet calls from four sources: the profile's EthereumRemoteClientService,
 * the profile's prefs, the browser's local state and the feature flags. Most functions respond
 * before Run returns. loadUI may instead record the opt-in, leave a callback with the service,
 * have the component loader register the extension, and answer later. ready takes that callback
 * back out and runs it, so the two functions meet only through the service. A null service is an
 * expected state, and each function that uses it has its own answer for it.
 */
#include "browser/extensions/api/zelko_wallet_api.h"

#include <string>

#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "base/json/json_writer.h"
#include "base/memory/scoped_refptr.h"
#include "browser/ethereum_remote_client/ethereum_remote_client_service.h"
#include "browser/extensions/zelko_component_loader.h"
#include "browser/extensions/zelko_extension_ids.h"
#include "browser/zelko_features.h"
#include "components/l10n/common/locale_util.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"
#include "browser/ethereum_remote_client/legacy_wallet_keys.h"
#include "browser/keyed_services/product_service_factory.h"
#include "browser/profiles/zelko_profile_util.h"
#include "components/talvex_wallet/browser/wallet_settings.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/extensions/extension_prefs.h"
#include "redoze/browser/extensions/extension_prefs_factory.h"
#include "redoze/browser/profiles/profile.h"
#include "ui/base/resource/resource_bundle.h"

namespace extensions::api {
namespace {

// Set to true by loadUI and read by shouldPromptForSetup, which answers its negation: once this is
// true, the page is told not to prompt.
constexpr char kOptedInPref[] = "zelko.wallet.opted_in";

// The page-facing wallets' names in the locale packs.
constexpr int kNativePreferExtensionNameId = 47240;
constexpr int kNativeNameId = 47241;
constexpr int kLegacyWalletExtensionNameId = 47242;
constexpr int kNoWalletNameId = 47243;

using zelko_wallet::mojom::DefaultWallet;

// A null context gives null without asking the factory, and callers test the result. The cast is
// unchecked, so the class registered under this name must stay EthereumRemoteClientService.
EthereumRemoteClientService* GetService(content::BrowserContext* context) {
  return context ? static_cast<EthereumRemoteClientService*>(
                       zelko::ProductServiceFactory::GetServiceForContext(
                           "EthereumRemoteClientService", context))
                 : nullptr;
}

// Unlike GetService this has no null case: the profile is dereferenced at once, so the context
// must belong to one.
PrefService* GetPrefs(content::BrowserContext* context) {
  return Profile::FromBrowserContext(context)->GetPrefs();
}

}  // namespace

// The Tor test comes first, so a refused call leaves a waiting loadUI call as it was. With no
// service or nobody waiting, the call still succeeds.
ExtensionFunction::ResponseAction ZelkoWalletReadyFunction::Run() {
  // 1.
  if (zelko::IsTorProfile(Profile::FromBrowserContext(browser_context()))) {
    return RespondNow(Error(kNotAvailableInTorError));
  }
  // 2.
  if (EthereumRemoteClientService* service = GetService(browser_context())) {
    // The callback is taken out before it runs, so a second ready finds nothing to run. It is
    // loadUI's OnExtensionReady, so the waiting page is answered before this call is.
    if (base::OnceClosure pending = service->TakePendingLoadCallback()) {
      std::move(pending).Run();
    }
  }
  // 3.
  return RespondNow(NoArguments());
}

// The time of unlocking goes to the browser's local state, not to the profile's prefs, so profiles
// share one record. The Tor test has to stay ahead of that write.
ExtensionFunction::ResponseAction ZelkoWalletNotifyWalletUnlockFunction::Run() {
  if (zelko::IsTorProfile(Profile::FromBrowserContext(browser_context()))) {
    return RespondNow(Error(kNotAvailableInTorError));
  }
  talvex_wallet::UpdateLastUnlockPref(g_browser_process->local_state());
  return RespondNow(NoArguments());
}

// Arguments of the wrong shape fail validation. A blob of the wrong length gets its own message
// before the service is asked: 32 bytes go through, 16 do not.
ExtensionFunction::ResponseAction ZelkoWalletGetWalletSeedFunction::Run() {
  EXTENSION_FUNCTION_VALIDATE(args().size() == 1 && args()[0].is_blob());
  const base::Value::BlobStorage& key = args()[0].GetBlob();
  if (key.size() != EthereumRemoteClientService::kKeySize) {
    return RespondNow(Error("Invalid input key size"));
  }
  EthereumRemoteClientService* service = GetService(browser_context());
  // A missing service and a service that returns nothing both end as an empty vector, so the page
  // sees one error for the two cases.
  talvex_wallet::SecureByteVector seed =
      service ? service->GetLegacyWalletSeed(key) : talvex_wallet::SecureByteVector();
  if (seed.empty()) {
    return RespondNow(Error("Error getting wallet seed"));
  }
  return RespondNow(WithArguments(base::Value(base::Value::BlobStorage(seed.begin(), seed.end()))));
}

ExtensionFunction::ResponseAction ZelkoWalletGetProjectIDFunction::Run() {
  return RespondNow(WithArguments(legacy_wallet::GetInfuraProjectID()));
}

ExtensionFunction::ResponseAction ZelkoWalletGetZelkoKeyFunction::Run() {
  return RespondNow(WithArguments(legacy_wallet::GetZelkoServicesKey()));
}

ExtensionFunction::ResponseAction ZelkoWalletShouldPromptForSetupFunction::Run() {
  return RespondNow(WithArguments(!GetPrefs(browser_context())->GetBoolean(kOptedInPref)));
}

// With no service nothing is cleared, and the call still answers without an error.
ExtensionFunction::ResponseAction ZelkoWalletResetWalletFunction::Run() {
  // The opt-in stays as it is: only what the extension stored goes.
  if (EthereumRemoteClientService* service = GetService(browser_context())) {
    service->ResetLegacyWalletExtensionPrefs();
  }
  return RespondNow(NoArguments());
}

// Answers with an extension id or an empty string. The two native settings map to the legacy
// wallet's id just as the extension's own setting does; kNone gives the empty string.
ExtensionFunction::ResponseAction ZelkoWalletGetWeb3ProviderFunction::Run() {
  const auto wallet =
      static_cast<DefaultWallet>(talvex_wallet::GetDefaultEthereumWallet(GetPrefs(browser_context())));
  const bool extension_answers = wallet == DefaultWallet::kLegacyWalletExtension ||
                                 wallet == DefaultWallet::kNativePreferExtension ||
                                 wallet == DefaultWallet::kNative;
  return RespondNow(WithArguments(
      extension_answers ? std::string(zelko_extensions::kLegacyWalletExtensionId) : std::string()));
}

// The answer is one string of JSON, which the caller has to parse. It holds three entries, or four
// when the extension is offered, and that one then stands between kNative and kNone.
ExtensionFunction::ResponseAction ZelkoWalletGetWeb3ProviderListFunction::Run() {
  // The extension wallet is offered only where it could still be wanted:
  // new installs with the feature on, or profiles that once had it (it then
  // has an entry among the profile's extension settings).
  ExtensionPrefs* extension_prefs = ExtensionPrefsFactory::GetForBrowserContext(browser_context());
  const bool offer_extension =
      base::FeatureList::IsEnabled(zelko::features::kQuorvantForNewInstallsFeature) ||
      (extension_prefs && extension_prefs->HasEntry(zelko_extensions::kLegacyWalletExtensionId));
  base::Value::List list;
  // A process without the product's resources (some tests) names none.
  const bool localized = ui::ResourceBundle::HasSharedInstance();
  // The value is the enum's number, the same numbering that getWeb3Provider casts the stored
  // setting to, so the two must change together.
  auto add = [&list, localized](DefaultWallet value, int name_id) {
    list.Append(base::Value::Dict()
                    .Set("name", localized ? zelko_l10n::GetLocalizedStringUTF8(name_id) : "")
                    .Set("value", static_cast<int>(value)));
  };
  add(DefaultWallet::kNativePreferExtension, kNativePreferExtensionNameId);
  add(DefaultWallet::kNative, kNativeNameId);
  if (offer_extension) {
    add(DefaultWallet::kLegacyWalletExtension, kLegacyWalletExtensionNameId);
  }
  add(DefaultWallet::kNone, kNoWalletNameId);
  std::string json;
  if (!base::JSONWriter::Write(list, &json)) {
    return RespondNow(Error("Cannot write the wallet list"));
  }
  return RespondNow(WithArguments(std::move(json)));
}

// Reports the feature flag alone: the profile's chosen default wallet plays no part.
ExtensionFunction::ResponseAction ZelkoWalletIsNativeWalletEnabledFunction::Run() {
  return RespondNow(WithArguments(base::FeatureList::IsEnabled(zelko::features::kNativeZelkoWallet)));
}

// The callback must be stored before the extension is registered, because a ready that came first
// would find nothing to run and this call would go on waiting. When there is no service, or the
// extension already runs, the call answers at once and the opt-in pref is not written.
ExtensionFunction::ResponseAction ZelkoWalletLoadUIFunction::Run() {
  EthereumRemoteClientService* service = GetService(browser_context());
  // 1.
  if (!service || service->IsLegacyWalletExtensionReady()) {
    return RespondNow(NoArguments());
  }
  // 2.
  GetPrefs(browser_context())->SetBoolean(kOptedInPref, true);
  // 3. An earlier page still waiting is let go first; the stored callback
  // keeps this function alive until it answers.
  if (base::OnceClosure earlier = service->TakePendingLoadCallback()) {
    std::move(earlier).Run();
  }
  service->SetPendingLoadCallback(
      base::BindOnce(&ZelkoWalletLoadUIFunction::OnExtensionReady, base::WrapRefCounted(this)));
  // 4. The extension answers with zelkoWallet.ready once it runs.
  if (auto* loader = zelko_extensions::ZelkoComponentLoader::GetForBrowserContext(browser_context())) {
    loader->RegisterLegacyWalletExtensionComponent();
  }
  // 5.
  return RespondLater();
}

// Runs from ready, but also from a later loadUI that takes this call's place, so the answer alone
// does not prove that the extension has started.
void ZelkoWalletLoadUIFunction::OnExtensionReady() {
  Respond(NoArguments());
}

}  // namespace extensions::api
