#include "browser/zelko_renderer_updater.h"

#include <optional>
#include <string_view>

#include "base/feature_list.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/render_process_host.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/profiles/profile.h"

BASE_FEATURE(kZelkoDeAMP, "ZelkoDeAMP", base::FEATURE_ENABLED_BY_DEFAULT);

namespace {

constexpr char kDefaultWallet[] = "zelko.wallet.default_wallet2";
constexpr char kDefaultSolanaWallet[] = "zelko.wallet.default_solana_wallet";
constexpr char kDeAmpEnabled[] = "zelko.de_amp.enabled";
constexpr char kWidevineOptedIn[] = "talvex.widevine_opted_in";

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

}  // namespace

// static
zelko::mojom::RendererConfigurationFlagsPtr ZelkoRendererUpdater::ComputeFlags(
    PrefService* profile_prefs, PrefService* local_state) {
  const bool wallet_allowed = false;
  const std::optional<int> ethereum = IntegerPref(profile_prefs, kDefaultWallet);
  const std::optional<int> solana = IntegerPref(profile_prefs, kDefaultSolanaWallet);
  auto flags = zelko::mojom::RendererConfigurationFlags::New();
  flags->install_wallet_ethereum_provider = wallet_allowed && ethereum != 1;
  flags->install_window_ethereum = wallet_allowed && ethereum == 4;
  flags->allow_ethereum_overwrite = ethereum == 3;
  flags->install_wallet_solana_provider = wallet_allowed && (solana == 3 || solana == 4);
  flags->allow_solana_overwrite = solana == 3;
  // With the feature off the preference is not read.
  flags->de_amp_enabled = base::FeatureList::IsEnabled(kZelkoDeAMP) &&
                          BooleanPref(profile_prefs, kDeAmpEnabled).value_or(true);
  flags->always_set_flag = true;
  flags->widevine_opted_in = BooleanPref(local_state, kWidevineOptedIn).value_or(false);
  return flags;
}

// static
void ZelkoRendererUpdater::InitializeRenderer(content::RenderProcessHost* host,
                                              Profile* profile) {
  mojo::Remote<zelko::mojom::ZelkoRendererConfiguration> configuration;
  host->GetRemoteAssociatedInterface(configuration.BindNewPipeAndPassReceiver());
  // No Tor windows in this browser yet.
  configuration->ConfigureProcess(false);
  configuration->UpdateConfiguration(ComputeFlags(
      profile ? profile->GetPrefs() : nullptr,
      g_browser_process ? g_browser_process->local_state() : nullptr));
  // Queued messages are delivered after the remote goes.
}
