/*
 * Turns preferences, wallet state and an extension check into one flags record and sends it to
 * renderer processes over mojo. A launching renderer gets its process setup and then its first
 * record; later, the observers set up in the constructor push fresh records to the profile's
 * launched renderers. Both paths end in UpdateRenderer, which combines the stored wallet and
 * synced fields with the current preferences. The synced field is filled by replies from the
 * keyring service, so it can change between two records.
 */
#include "browser/zelko_renderer_updater.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "browser/keyed_services/keyring_service_factory.h"
#include "browser/keyed_services/product_service_factory.h"
#include "browser/profiles/zelko_profile_util.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/common/pref_names.h"
#include "content/public/browser/render_process_host.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/extensions/extension_registry_factory.h"
#include "redoze/browser/profiles/profile.h"

BASE_FEATURE(kZelkoDeAMP, "ZelkoDeAMP", base::FEATURE_ENABLED_BY_DEFAULT);

namespace {

// Used both to describe the service and to look it up by name, so the two can't drift apart.
constexpr char kServiceName[] = "ZelkoRendererUpdater";
constexpr char kDefaultWallet[] = "zelko.wallet.default_wallet2";
constexpr char kDefaultSolanaWallet[] = "zelko.wallet.default_solana_wallet";
constexpr char kDeAmpEnabled[] = "zelko.de_amp.enabled";
// Read and watched in the browser-wide local state; the three keys above belong to the profile.
constexpr char kWidevineOptedIn[] = "talvex.widevine_opted_in";
// An outside party's Ethereum wallet extension, which the product's
// provider yields to when the user asked for that.
constexpr char kEthereumWalletExtensionId[] = "nkbihfbeogaeaoehlefnkodbefgpgknn";

// Default-wallet values.
constexpr int kNoWallet = 1;
constexpr int kProductWalletPreferExtension = 3;
constexpr int kProductWallet = 4;

// Empty for a missing service or an unregistered key, since reading an unregistered preference is
// a fatal error. An empty result differs from every number, which ComputeFlags relies on when it
// compares it with the wallet values.
std::optional<int> IntegerPref(PrefService* prefs, std::string_view name) {
  if (!prefs || !prefs->FindPreference(name)) {
    return std::nullopt;
  }
  return prefs->GetInteger(name);
}

std::optional<bool> BooleanPref(PrefService* prefs, std::string_view name) {
  if (!prefs || !prefs->FindPreference(name)) {
    return std::nullopt;
  }
  return prefs->GetBoolean(name);
}

// The renderer's configuration interface, over the host's channel.
mojo::Remote<zelko::mojom::ZelkoRendererConfiguration> ConfigurationOf(
    content::RenderProcessHost* host) {
  mojo::Remote<zelko::mojom::ZelkoRendererConfiguration> remote;
  host->GetRemoteAssociatedInterface(remote.BindNewPipeAndPassReceiver());
  return remote;
}

}  // namespace

// static
std::unique_ptr<KeyedService> ZelkoRendererUpdater::Build(content::BrowserContext* context) {
  Profile* profile = Profile::FromBrowserContext(context);
  if (!profile) {
    return nullptr;
  }
  // Without a permitted wallet the updater gets no keyring service, never asks for the synced
  // marker and keeps it false.
  talvex_wallet::KeyringService* keyring_service =
      zelko::IsWalletAllowedForContext(profile) ? zelko::GetKeyringServiceForContext(context)
                                                : nullptr;
  return std::make_unique<ZelkoRendererUpdater>(
      profile, keyring_service, g_browser_process ? g_browser_process->local_state() : nullptr);
}

namespace {

// Listed as a dependency in the spec, so that the keyring service is built before the updater,
// which holds a plain pointer to it.
KeyedServiceBaseFactory* KeyringServiceFactoryInstance() {
  return zelko::ProductServiceFactory::GetInstance(zelko::KeyringServiceSpec());
}

}  // namespace

// static
const zelko::ProductServiceSpec& ZelkoRendererUpdaterFactory::Spec() {
  static const zelko::ProductServiceSpec spec{
      kServiceName, true, zelko::OffTheRecordRule::kRedirected, nullptr, {},
      {&KeyringServiceFactoryInstance}, &ZelkoRendererUpdater::Build};
  return spec;
}

// static
zelko::ProductServiceFactory* ZelkoRendererUpdaterFactory::GetInstance() {
  return zelko::ProductServiceFactory::GetInstance(Spec());
}

// static
ZelkoRendererUpdater* ZelkoRendererUpdaterFactory::GetForBrowserContext(
    content::BrowserContext* context) {
  // Build() is the factory's only maker. Asked before the lists ran (tests
  // without start-up), there is no updater.
  return static_cast<ZelkoRendererUpdater*>(
      zelko::ProductServiceFactory::GetServiceForContext(kServiceName, context));
}

// static
ZelkoRendererUpdater* ZelkoRendererUpdater::GetForBrowserContext(
    content::BrowserContext* context) {
  return ZelkoRendererUpdaterFactory::GetForBrowserContext(context);
}

// static
zelko::mojom::RendererConfigurationFlagsPtr ZelkoRendererUpdater::ComputeFlags(
    PrefService* profile_prefs, PrefService* local_state, const Inputs& inputs) {
  const std::optional<int> ethereum = IntegerPref(profile_prefs, kDefaultWallet);
  const std::optional<int> solana = IntegerPref(profile_prefs, kDefaultSolanaWallet);
  const bool allowed = inputs.wallet_allowed;
  auto flags = zelko::mojom::RendererConfigurationFlags::New();
  // Unset counts as wanted here: an empty value is not 1, so the provider is installed wherever
  // the wallet is allowed. Solana below is the opposite, as unset matches neither 3 nor 4.
  flags->install_wallet_ethereum_provider = allowed && ethereum != kNoWallet;
  // With the wallet allowed, 4 installs it outright, while 3 also needs the extension off and the
  // account synced. For example, 3 with synced true and the extension disabled gives true;
  // enabling the extension gives false, and allow_ethereum_overwrite is true in both cases.
  flags->install_window_ethereum =
      allowed && (ethereum == kProductWallet ||
                  (ethereum == kProductWalletPreferExtension &&
                   !inputs.ethereum_extension_enabled && inputs.auth_info_synced));
  flags->allow_ethereum_overwrite = ethereum == kProductWalletPreferExtension;
  flags->install_wallet_solana_provider =
      allowed && (solana == kProductWalletPreferExtension || solana == kProductWallet);
  flags->allow_solana_overwrite = solana == kProductWalletPreferExtension;
  // With the feature off the preference is not read.
  flags->de_amp_enabled = base::FeatureList::IsEnabled(kZelkoDeAMP) &&
                          BooleanPref(profile_prefs, kDeAmpEnabled).value_or(true);
  flags->always_set_flag = true;
  // Off unless local state exists, has the key and holds true; the AMP switch above falls back to
  // on instead.
  flags->widevine_opted_in = BooleanPref(local_state, kWidevineOptedIn).value_or(false);
  return flags;
}

ZelkoRendererUpdater::ZelkoRendererUpdater(Profile* profile,
                                           talvex_wallet::KeyringService* keyring_service,
                                           PrefService* local_state)
    : profile_(profile), keyring_service_(keyring_service), local_state_(local_state) {
  if (keyring_service_) {
    // The reply may come after the updater is gone, hence the weak pointer. This first answer is
    // only stored, for the next record to use, whereas later answers go through OnAuthInfoSynced
    // and can push.
    keyring_service_->IsAuthInfoSynced(base::BindOnce(
        [](base::WeakPtr<ZelkoRendererUpdater> self, bool synced) {
          if (self) {
            self->auth_info_synced_ = synced;
          }
        },
        weak_factory_.GetWeakPtr()));
  }
  // Unretained fits because the registrars are members and drop their observers when they are
  // destroyed with the updater.
  const auto update = base::BindRepeating(&ZelkoRendererUpdater::UpdateAllRenderers,
                                          base::Unretained(this));
  profile_registrar_.Init(profile_->GetPrefs());
  profile_registrar_.Add(kDefaultWallet, update);
  profile_registrar_.Add(kDefaultSolanaWallet, update);
  profile_registrar_.Add(kDeAmpEnabled, update);
  // The synced marker is written only under the account's keyrings, the
  // ordinary entries under both: watching both lets a change of the marker
  // alone reach running renderers.
  for (const char* keyrings :
       {talvex_wallet::prefs::kZelkoWalletKeyrings, talvex_wallet::prefs::kTalvexWalletKeyrings}) {
    // A keyring write doesn't show whether the marker changed, so the callback asks the keyring
    // service again instead of pushing at once.
    profile_registrar_.Add(keyrings, base::BindRepeating(&ZelkoRendererUpdater::OnKeyringsChanged,
                                                         base::Unretained(this)));
  }
  if (local_state_) {
    local_state_registrar_.Init(local_state_);
    local_state_registrar_.Add(kWidevineOptedIn, update);
  }
}

ZelkoRendererUpdater::~ZelkoRendererUpdater() = default;

void ZelkoRendererUpdater::InitializeRenderer(content::RenderProcessHost* host) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  mojo::Remote<zelko::mojom::ZelkoRendererConfiguration> remote = ConfigurationOf(host);
  Profile* host_profile = Profile::FromBrowserContext(host->GetBrowserContext());
  // Must be set before UpdateRenderer, which copies it into the record. It comes from the host's
  // own profile, which may be off the record, while the preferences are read from the regular one.
  wallet_allowed_ = zelko::IsWalletAllowedForContext(host_profile);
  // Both calls use one remote, and mojo keeps the order within a pipe, so the renderer has its
  // process setup before its first flags.
  remote->ConfigureProcess(zelko::IsTorProfile(host_profile));
  UpdateRenderer(remote);
  // Queued messages are still delivered after the remote goes.
}

void ZelkoRendererUpdater::UpdateAllRenderers() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::vector<mojo::Remote<zelko::mojom::ZelkoRendererConfiguration>> remotes;
  for (content::RenderProcessHost* host : content::RenderProcessHost::AllHosts()) {
    Profile* host_profile = Profile::FromBrowserContext(host->GetBrowserContext());
    // An off-the-record profile's original is its regular profile, so its renderers match too;
    // hosts of other profiles are left out.
    if (!host_profile || host_profile->GetOriginalProfile() != profile_) {
      continue;
    }
    // A renderer that has not launched gets its record at its launch.
    if (!host->IsInitialized()) {
      continue;
    }
    remotes.push_back(ConfigurationOf(host));
  }
  for (auto& remote : remotes) {
    UpdateRenderer(remote);
  }
}

void ZelkoRendererUpdater::UpdateRenderer(
    mojo::Remote<zelko::mojom::ZelkoRendererConfiguration>& remote) {
  Inputs inputs;
  inputs.wallet_allowed = wallet_allowed_;
  inputs.auth_info_synced = auth_info_synced_;
  // Looked up anew for each record, not stored like the two fields above.
  inputs.ethereum_extension_enabled = IsEthereumExtensionEnabled();
  remote->UpdateConfiguration(ComputeFlags(
      profile_->GetPrefs(), local_state_, inputs));
}

bool ZelkoRendererUpdater::IsEthereumExtensionEnabled() const {
  const extensions::ExtensionRegistry* registry =
      extensions::ExtensionRegistryFactory::GetForBrowserContext(profile_);
  return registry && registry->IsEnabled(kEthereumWalletExtensionId);
}

void ZelkoRendererUpdater::OnKeyringsChanged() {
  if (!keyring_service_) {
    return;
  }
  keyring_service_->IsAuthInfoSynced(
      base::BindOnce(&ZelkoRendererUpdater::OnAuthInfoSynced, weak_factory_.GetWeakPtr()));
}

void ZelkoRendererUpdater::OnAuthInfoSynced(bool synced) {
  // An unchanged marker, such as true after true, ends here with no message sent; false to true
  // goes on. The field is assigned before the push because UpdateRenderer reads it.
  if (synced == auth_info_synced_) {
    return;
  }
  auth_info_synced_ = synced;
  UpdateAllRenderers();
}
