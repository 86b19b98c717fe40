// Keeps every renderer of a profile (its off-the-record profiles' included)
// told the renderer configuration: at a renderer's launch `ConfigureProcess`
// (whether it serves the Tor profile) and then `UpdateConfiguration` with the
// record of the preferences behind it; afterwards a fresh record to every
// renderer of the profile whenever one of those preferences changes.
//
// One per regular profile (a keyed service made with the profile); lives on
// the UI thread.
#ifndef BROWSER_ZELKO_RENDERER_UPDATER_H_
#define BROWSER_ZELKO_RENDERER_UPDATER_H_

#include <memory>

#include "base/feature_list.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "common/zelko_renderer_configuration.mojom.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/prefs/pref_change_registrar.h"
#include "mojo/public/cpp/bindings/remote.h"

// AMP bypass (its renderer-side part reads the configuration's field).
BASE_DECLARE_FEATURE(kZelkoDeAMP);

class PrefService;
class Profile;

namespace content {
class BrowserContext;
class RenderProcessHost;
}  // namespace content

namespace talvex_wallet {
class KeyringService;
}

class ZelkoRendererUpdater;

namespace zelko {
class ProductServiceFactory;
struct ProductServiceSpec;
}  // namespace zelko

// "ZelkoRendererUpdater": made with each profile, after the wallet's
// keyring service it reads; an off-the-record profile uses its regular
// profile's updater.
class ZelkoRendererUpdaterFactory {
 public:
  // The description the core list builds the factory from.
  static const zelko::ProductServiceSpec& Spec();
  // The factory, made (and registered) on the first call.
  static zelko::ProductServiceFactory* GetInstance();
  static ZelkoRendererUpdater* GetForBrowserContext(content::BrowserContext* context);
};

class ZelkoRendererUpdater : public KeyedService {
 public:
  // What the record is made of, besides the preferences.
  struct Inputs {
    bool wallet_allowed = false;
    bool auth_info_synced = false;
    // The outside Ethereum wallet extension is enabled in the profile.
    bool ethereum_extension_enabled = false;
  };

  // The builder of the keyed service for `context` (its regular profile).
  static std::unique_ptr<KeyedService> Build(content::BrowserContext* context);
  // The updater serving `context` (a regular or off-the-record profile), or
  // null when it has none.
  static ZelkoRendererUpdater* GetForBrowserContext(content::BrowserContext* context);

  // The record for the current preferences; preferences that are not
  // registered count as unset.
  static zelko::mojom::RendererConfigurationFlagsPtr ComputeFlags(PrefService* profile_prefs,
                                                                  PrefService* local_state,
                                                                  const Inputs& inputs);

  ZelkoRendererUpdater(Profile* profile, talvex_wallet::KeyringService* keyring_service,
                       PrefService* local_state);
  ZelkoRendererUpdater(const ZelkoRendererUpdater&) = delete;
  ZelkoRendererUpdater& operator=(const ZelkoRendererUpdater&) = delete;
  ~ZelkoRendererUpdater() override;

  // `host` (of this profile or one of its off-the-record profiles) is about
  // to launch.
  void InitializeRenderer(content::RenderProcessHost* host);
  // A fresh record to every launched renderer of the profile.
  void UpdateAllRenderers();

  // What the next record carries as the account's synced marker.
  bool auth_info_synced_for_testing() const { return auth_info_synced_; }

 private:
  void UpdateRenderer(mojo::Remote<zelko::mojom::ZelkoRendererConfiguration>& remote);
  void OnKeyringsChanged();
  void OnAuthInfoSynced(bool synced);
  bool IsEthereumExtensionEnabled() const;

  const raw_ptr<Profile> profile_;
  const raw_ptr<talvex_wallet::KeyringService> keyring_service_;
  const raw_ptr<PrefService> local_state_;
  PrefChangeRegistrar profile_registrar_;
  PrefChangeRegistrar local_state_registrar_;
  // Whether the wallet serves the renderer initialised last; every later
  // push to any renderer of the profile uses it.
  bool wallet_allowed_ = false;
  bool auth_info_synced_ = false;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<ZelkoRendererUpdater> weak_factory_{this};
};

#endif  // BROWSER_ZELKO_RENDERER_UPDATER_H_
