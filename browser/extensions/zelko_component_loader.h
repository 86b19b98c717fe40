// Which built-in extensions a profile loads beyond the platform's: the
// legacy wallet extension, which the program does not contain. It comes as
// a downloadable component; once a version is on disk its manifest is
// checked and the extension is loaded as an ordinary external extension
// (with file access), not as a component.
//
// One per regular profile (a product keyed service); lives on the UI
// thread.
#ifndef BROWSER_EXTENSIONS_ZELKO_COMPONENT_LOADER_H_
#define BROWSER_EXTENSIONS_ZELKO_COMPONENT_LOADER_H_

#include <memory>
#include <string>

#include "base/files/file_path.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "components/keyed_service/core/keyed_service.h"
#include "redoze/browser/extensions/component_loader.h"
#include "redoze/browser/profiles/profile_manager_observer.h"

class Profile;
class ProfileManager;

namespace component_updater {
class ComponentUpdateService;
}

namespace content {
class BrowserContext;
}

namespace extensions {
class ExtensionUpdater;
}

namespace zelko_extensions {

// The legacy wallet component's name and public key (base64 DER, RSA
// 2048); the key derives to kLegacyWalletExtensionId.
inline constexpr char kLegacyWalletComponentName[] = "Crypto Wallets";
extern const char kLegacyWalletComponentPublicKey[];

// A manifest longer than this is refused unread.
inline constexpr size_t kMaxManifestSize = 1 << 20;

// Switch: do not load the core component extension.
inline constexpr char kDisableZelkoExtensionSwitch[] = "disable-zelko-extension";
// Where the core component extension's files are, in the resources
// directory.
inline constexpr char kZelkoExtensionRootDirectory[] = "zelko_extension";

class BuiltInExtensionInstaller;

class ZelkoComponentLoader : public KeyedService, public extensions::ComponentLoader {
 public:
  // The profile's extension updater, checking on its schedule; null before
  // InitForProfile.
  extensions::ExtensionUpdater* extension_updater() const { return extension_updater_.get(); }

  // The profile's loader; null for a context without one.
  static ZelkoComponentLoader* GetForBrowserContext(content::BrowserContext* context);

  // `updater`: the browser's component updater, null where there is none
  // (the component is then never registered); outlives the loader.
  ZelkoComponentLoader(Profile* profile, component_updater::ComponentUpdateService* updater);
  ZelkoComponentLoader(const ZelkoComponentLoader&) = delete;
  ZelkoComponentLoader& operator=(const ZelkoComponentLoader&) = delete;
  ~ZelkoComponentLoader() override;

  // What a profile loads once it is initialised: the default component
  // extensions, and the legacy wallet when the profile uses it.
  static void InitForProfile(Profile* profile);

  // extensions::ComponentLoader: the platform's defaults and, unless the
  // browser runs with kDisableZelkoExtensionSwitch, the core component
  // extension from its manifest resource.
  void AddDefaultComponentExtensions(bool skip_session_components) override;

  // Registers the legacy wallet component with the browser's component
  // updater (none: nothing happens); each ready version is loaded.
  void RegisterLegacyWalletExtensionComponent();
  // Registers it when the profile chose the legacy wallet for web pages,
  // opted in, and a project identifier exists.
  void MaybeLoadLegacyWalletExtension();
  // Unloads (disables) it; an extension that is not loaded is left alone.
  void UnloadLegacyWalletExtension();
  // A version of the component with `id` is in `install_dir`, its
  // manifest text `manifest`. False (nothing loaded) when the manifest is
  // too long, no JSON dictionary, names a key of another identifier or is
  // no valid extension manifest.
  bool OnLegacyWalletComponentReady(const std::string& id, bool allow_file_access,
                                    const base::FilePath& install_dir,
                                    const std::string& manifest);

  // Tests serve the component signed by a key of their own (base64 DER);
  // empty restores the built-in key.
  static void SetLegacyWalletComponentKeyForTesting(std::string base64_public_key);
  // The component updater's identifier of the legacy wallet component.
  static std::string LegacyWalletComponentId();

 protected:
  // extensions::ComponentLoader: only while "zelko.hangouts_enabled" is
  // true or unregistered.
  void AddHangoutServicesExtension() override;

 private:
  // Once registered, the component is asked for at once, in the
  // foreground, when the updater knows it.
  void RequestLegacyWalletUpdate();

  Profile* const profile_;
  component_updater::ComponentUpdateService* const updater_;
  std::unique_ptr<BuiltInExtensionInstaller> built_in_installer_;
  // The profile's extensions' updates, on the browser's schedule (from
  // InitForProfile on).
  std::unique_ptr<extensions::ExtensionUpdater> extension_updater_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<ZelkoComponentLoader> weak_factory_{this};
};

// Runs ZelkoComponentLoader::InitForProfile for every profile the profile
// manager adds after it started watching (the start-up profile is the main
// parts' own call). Lives while the manager does, or shorter.
class ZelkoComponentLoaderProfileWatcher : public ProfileManagerObserver {
 public:
  explicit ZelkoComponentLoaderProfileWatcher(ProfileManager* manager);
  ZelkoComponentLoaderProfileWatcher(const ZelkoComponentLoaderProfileWatcher&) = delete;
  ZelkoComponentLoaderProfileWatcher& operator=(const ZelkoComponentLoaderProfileWatcher&) =
      delete;
  ~ZelkoComponentLoaderProfileWatcher() override;

  // ProfileManagerObserver:
  void OnProfileAdded(Profile* profile) override;
  void OnProfileManagerDestroying() override;

 private:
  ProfileManager* manager_;
};

}  // namespace zelko_extensions

#endif  // BROWSER_EXTENSIONS_ZELKO_COMPONENT_LOADER_H_
