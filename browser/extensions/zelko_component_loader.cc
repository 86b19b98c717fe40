/*
 * Brings up the extensions of each profile: the component extensions, those installed earlier, the
 * built-in packages and the legacy wallet. The watcher observes the ProfileManager and calls
 * InitForProfile for each added profile, which runs these steps on that profile's loader and then
 * starts the update checks. The legacy wallet arrives later: registering it with the component
 * updater leads to OnLegacyWalletComponentReady, which checks the manifest and adds the extension
 * to the registry. A loader works on one sequence, and the updater's callbacks hold it weakly.
 */
#include "browser/extensions/zelko_component_loader.h"

#include "components/zelko_component_updater/zelko_configurator.h"
#include "redoze/browser/extensions/updater/extension_updater.h"

#include <algorithm>
#include <optional>
#include <vector>
#include <utility>

#include "base/base64.h"
#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/json/json_reader.h"
#include "base/logging.h"
#include "browser/ethereum_remote_client/legacy_wallet_keys.h"
#include "browser/extensions/talvex_built_in_extensions.h"
#include "browser/extensions/zelko_extension_ids.h"
#include "browser/extensions/zelko_extension_resources.h"
#include "browser/keyed_services/product_service_factory.h"
#include "components/component_updater/component_updater_service.h"
#include "components/crx_file/id_util.h"
#include "components/prefs/pref_service.h"
#include "components/zelko_component_updater/zelko_component_installer.h"
#include "extensions/common/extension.h"
#include "redoze/browser/extensions/extension_installer.h"
#include "redoze/browser/extensions/extension_prefs.h"
#include "redoze/browser/extensions/extension_prefs_factory.h"
#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/extensions/extension_registry_factory.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/profiles/profile_manager.h"
#include "ui/base/resource/resource_bundle.h"

namespace zelko_extensions {

// Base64 of the public key the component is registered with. The component identifier is computed
// from it, so a different key means a different component.
const char kLegacyWalletComponentPublicKey[] =
    "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEAzC/eFokb1hshBZqvf6fHYqcLRvn6g8hvfrT8ej2F4W+tTBS/Ql3Np9NQkiMFouRoPtPZ0UdDdK8gFq8SDfd2vXQZwXeOCDR519YHQEObi3tJGPN85kKRwKLwWWfNgDHrSlxeo4VewHhUyUYA11OV6kMc0DRzqejDdB1tOAWqXDTWNTKQuY9TUJJT0ipnzgJumA5pEza0QvLlSjEQCzTQk5gzA1gM6HCEk4ev7t0FF2gI9H9m15N+02kBAHtHJBicxeWg24SeAA80ZJHQTVLnkQq0prQwxvN0LxHNTmnQnA4omTMi/k4M06+Rnps+7ZDbDpR1GtUMBS9YD+Oi6wniPwIDAQAB";

namespace {

constexpr char kDefaultWalletPref[] = "zelko.wallet.default_wallet2";
constexpr char kOptedInPref[] = "zelko.wallet.opted_in";
// The value of kDefaultWalletPref that chooses the legacy wallet extension. It is compared with
// what profiles have stored, so it must keep its number.
constexpr int kDefaultWalletLegacyExtension = 2;
constexpr char kHangoutsEnabledPref[] = "zelko.hangouts_enabled";

// Allocated on first use and never freed, so no destructor runs at exit. Empty means no override.
std::string& LegacyWalletKeyOverride() {
  static std::string* const key = new std::string();
  return *key;
}

const char* LegacyWalletComponentKey() {
  const std::string& key = LegacyWalletKeyOverride();
  return key.empty() ? kLegacyWalletComponentPublicKey : key.c_str();
}

}  // namespace

// static
void ZelkoComponentLoader::SetLegacyWalletComponentKeyForTesting(std::string base64_public_key) {
  // Set this before registration: the updater receives the key then, and a later change would make
  // LegacyWalletComponentId differ from the registered component. An empty string brings back the
  // built-in key.
  LegacyWalletKeyOverride() = std::move(base64_public_key);
}

// static
std::string ZelkoComponentLoader::LegacyWalletComponentId() {
  // GenerateId hashes the key's decoded bytes, not its Base64 text. A key that does not decode
  // gives an empty identifier. The result names the component, while the registry works with
  // kLegacyWalletExtensionId.
  std::string der;
  if (!base::Base64Decode(LegacyWalletComponentKey(), &der)) {
    return std::string();
  }
  return crx_file::id_util::GenerateId(der);
}

// static
ZelkoComponentLoader* ZelkoComponentLoader::GetForBrowserContext(
    content::BrowserContext* context) {
  // The cast is unchecked and relies on the service registered under this name being a
  // ZelkoComponentLoader.
  return static_cast<ZelkoComponentLoader*>(
      zelko::ProductServiceFactory::GetServiceForContext("ZelkoComponentLoader", context));
}

ZelkoComponentLoader::ZelkoComponentLoader(Profile* profile,
                                           component_updater::ComponentUpdateService* updater)
    : extensions::ComponentLoader(profile), profile_(profile), updater_(updater) {}

// static
void ZelkoComponentLoader::InitForProfile(Profile* profile) {
  ZelkoComponentLoader* loader = GetForBrowserContext(profile);
  if (!loader) {
    return;
  }
  loader->AddDefaultComponentExtensions(/*skip_session_components=*/false);
  // What was installed earlier loads again; the built-in extensions come
  // once.
  extensions::LoadInstalledExtensions(profile, base::DoNothing());
  loader->built_in_installer_ = std::make_unique<BuiltInExtensionInstaller>(profile);
  // The installer skips what its constructor found in the preferences, and an installation started
  // here may finish after the loop.
  for (const auto& [id, file_name] : BuiltInExtensionTable()) {
    loader->built_in_installer_->InstallBuiltInExtension(id);
  }
  // The legacy wallet extension comes back for a profile that uses it.
  loader->MaybeLoadLegacyWalletExtension();
  // Installed extensions are kept up to date from the update service the
  // components come from.
  loader->extension_updater_ = std::make_unique<extensions::ExtensionUpdater>(
      profile, zelko_component_updater::UrlSourceFromCommandLine(*base::CommandLine::ForCurrentProcess()));
  loader->extension_updater_->StartScheduledChecks();
}

void ZelkoComponentLoader::AddDefaultComponentExtensions(bool skip_session_components) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  extensions::ComponentLoader::AddDefaultComponentExtensions(skip_session_components);
  // The switch drops only the core extension; the platform's component extensions were added just
  // above.
  if (base::CommandLine::ForCurrentProcess()->HasSwitch(kDisableZelkoExtensionSwitch)) {
    return;
  }
  // GetSharedInstance needs an initialized bundle, so a process without one gets an empty manifest
  // and takes the same path as a missing resource.
  const std::string_view manifest =
      ui::ResourceBundle::HasSharedInstance()
          ? ui::ResourceBundle::GetSharedInstance().GetRawDataResource(IDR_ZELKO_EXTENSION_MANIFEST)
          : std::string_view();
  if (manifest.empty()) {
    LOG(ERROR) << "The core component extension's manifest is missing from the resources.";
    return;
  }
  Add(manifest, base::FilePath(kZelkoExtensionRootDirectory));
}

void ZelkoComponentLoader::AddHangoutServicesExtension() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const PrefService* prefs = profile_->GetPrefs();
  // A preference that is not registered counts as enabled; the look-up comes first because
  // GetBoolean must not be asked for an unregistered one. Only a registered false stops the
  // extension.
  if (prefs->FindPreference(kHangoutsEnabledPref) && !prefs->GetBoolean(kHangoutsEnabledPref)) {
    return;
  }
  extensions::ComponentLoader::AddHangoutServicesExtension();
}

ZelkoComponentLoader::~ZelkoComponentLoader() = default;

void ZelkoComponentLoader::RegisterLegacyWalletExtensionComponent() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!updater_) {
    return;
  }
  // The handler refers to this loader without owning it: a version ready
  // after the profile went is dropped.
  zelko_component_updater::RegisterComponent(
      updater_, kLegacyWalletComponentName, LegacyWalletComponentKey(),
      base::BindOnce(&ZelkoComponentLoader::RequestLegacyWalletUpdate, weak_factory_.GetWeakPtr()),
      base::BindRepeating(
          [](base::WeakPtr<ZelkoComponentLoader> loader, const base::FilePath& install_dir,
             const std::string& manifest) {
            // A weak pointer can be bound as receiver only for a method returning void, and
            // OnLegacyWalletComponentReady returns a bool; the lambda therefore takes it as an
            // argument and must test it itself.
            if (loader) {
              loader->OnLegacyWalletComponentReady(kLegacyWalletExtensionId,
                                                   /*allow_file_access=*/true, install_dir,
                                                   manifest);
            }
          },
          weak_factory_.GetWeakPtr()));
}

// Needs a non-null updater_, which RegisterLegacyWalletExtensionComponent checks before it binds
// this as a callback.
void ZelkoComponentLoader::RequestLegacyWalletUpdate() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::string id = LegacyWalletComponentId();
  const std::vector<std::string> known = updater_->GetComponentIDs();
  if (std::find(known.begin(), known.end(), id) != known.end()) {
    updater_->GetOnDemandUpdater().OnDemandUpdate(
        id, component_updater::OnDemandUpdater::Priority::FOREGROUND, {});
  }
}

void ZelkoComponentLoader::MaybeLoadLegacyWalletExtension() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  PrefService* prefs = profile_->GetPrefs();
  // All three must hold: a profile with the value 2 that has not opted in registers nothing. Both
  // preferences are read without a look-up and must be registered.
  if (prefs->GetInteger(kDefaultWalletPref) == kDefaultWalletLegacyExtension &&
      prefs->GetBoolean(kOptedInPref) && legacy_wallet::HasInfuraProjectID()) {
    RegisterLegacyWalletExtensionComponent();
  }
}

void ZelkoComponentLoader::UnloadLegacyWalletExtension() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (extensions::ExtensionRegistry* registry =
          extensions::ExtensionRegistryFactory::GetForBrowserContext(profile_)) {
    registry->RemoveEnabled(kLegacyWalletExtensionId);
  }
}

// The manifest's size, form and key are checked before the registry is touched, so a manifest
// refused there leaves an installed wallet in place. True means the extension was handed to the
// registry.
bool ZelkoComponentLoader::OnLegacyWalletComponentReady(const std::string& id,
                                                        bool allow_file_access,
                                                        const base::FilePath& install_dir,
                                                        const std::string& manifest) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 2. File access is granted whatever the manifest holds.
  extensions::ExtensionPrefs* extension_prefs =
      extensions::ExtensionPrefsFactory::GetForBrowserContext(profile_);
  if (allow_file_access && extension_prefs) {
    extension_prefs->UpdateExtensionPref(id, extensions::kAllowFileAccessPref, base::Value(true));
  }
  std::optional<base::Value> parsed;
  // An oversized manifest is not parsed and fails below like broken JSON; one of exactly
  // kMaxManifestSize is read.
  if (manifest.size() <= kMaxManifestSize) {
    parsed = base::JSONReader::Read(manifest);
  }
  if (!parsed || !parsed->is_dict()) {
    LOG(ERROR) << "Failed to parse extension manifest.";
    return false;
  }
  // A manifest that carries a key must be the component's own: its key
  // decides the identifier (the installer writes the package's key in).
  if (const std::string* key = parsed->GetDict().FindString("key")) {
    std::optional<std::vector<uint8_t>> der = base::Base64Decode(*key);
    // Two kinds of key pass: for the wallet's identifier, the very text the component was
    // registered with, even if it hashes to another identifier; otherwise a key whose decoded
    // bytes hash to `id`. One that does not decode fails the second test. A manifest without a key
    // skips both.
    const bool registered_key = id == kLegacyWalletExtensionId && *key == LegacyWalletComponentKey();
    if (!registered_key &&
        (!der || crx_file::id_util::GenerateId(std::string_view(
                     reinterpret_cast<const char*>(der->data()), der->size())) != id)) {
      LOG(ERROR) << "The component's manifest names a key of another extension.";
      return false;
    }
  }
  extensions::ExtensionRegistry* registry =
      extensions::ExtensionRegistryFactory::GetForBrowserContext(profile_);
  if (!registry) {
    return false;
  }
  // 3. The legacy wallet runs as an ordinary external extension, rooted at
  // the component's install directory (its scripts and pages are there): a
  // component of its identifier goes first.
  const bool external = id == kLegacyWalletExtensionId;
  // Only a component copy is removed here; `installed` may dangle after Uninstall and must not be
  // used again.
  if (const extensions::Extension* installed = registry->GetInstalledExtension(id);
      installed && installed->is_component() && external) {
    registry->Uninstall(id);
  }
  std::string error;
  scoped_refptr<const extensions::Extension> extension = extensions::Extension::Create(
      id,
      external ? extensions::Extension::Location::kExternalPref
               : extensions::Extension::Location::kComponent,
      std::move(*parsed).TakeDict(), &error, install_dir);
  if (!extension) {
    LOG(ERROR) << "Cannot load the component extension from " << install_dir << ": " << error;
    return false;
  }
  registry->AddExtension(std::move(extension));
  return true;
}

ZelkoComponentLoaderProfileWatcher::ZelkoComponentLoaderProfileWatcher(ProfileManager* manager)
    : manager_(manager) {
  manager_->AddObserver(this);
}

ZelkoComponentLoaderProfileWatcher::~ZelkoComponentLoaderProfileWatcher() {
  OnProfileManagerDestroying();
}

void ZelkoComponentLoaderProfileWatcher::OnProfileAdded(Profile* profile) {
  ZelkoComponentLoader::InitForProfile(profile);
}

// Runs from the manager's notice or from the destructor, whichever comes first; clearing manager_
// makes the second call do nothing, so a destroyed manager is not touched.
void ZelkoComponentLoaderProfileWatcher::OnProfileManagerDestroying() {
  if (manager_) {
    manager_->RemoveObserver(this);
    manager_ = nullptr;
  }
}

}  // namespace zelko_extensions
