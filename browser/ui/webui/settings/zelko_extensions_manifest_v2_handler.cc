/*
 * Answers the settings page's calls to list the offered extensions and to switch one on or off.
 * Both calls go from the page's WebContents to its profile and that profile's extension registry.
 * Switching on an extension that is not installed starts an install, and its outcome comes back
 * through OnInstallDone(); the other paths answer before they return. The callback is moved into
 * whichever path is taken, so it runs at most once.
 */
#include "browser/ui/webui/settings/zelko_extensions_manifest_v2_handler.h"

#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "browser/ui/webui/settings/talvex_webstore_install_with_prompt.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/extensions/extension_registry_factory.h"
#include "redoze/browser/extensions/extension_service.h"
#include "redoze/browser/extensions/extension_system.h"
#include "redoze/browser/extensions/extension_system_factory.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"

namespace {

Profile* ProfileOf(content::WebContents* contents) {
  return Profile::FromBrowserContext(contents->GetBrowserContext());
}

// Null when the profile has no extension system; the caller turns that into an error for the page.
extensions::ExtensionService* ServiceOf(Profile* profile) {
  extensions::ExtensionSystem* system = extensions::ExtensionSystemFactory::GetForBrowserContext(profile);
  return system ? system->extension_service() : nullptr;
}

// The window holding the page, as the parent of the install's prompt.
views::Widget* TopLevelWindowOf(content::WebContents* contents) {
  // Null when no browser holds the tab or the browser has no window; the install then gets a null
  // parent.
  Browser* browser = FindBrowserWithTab(contents);
  return browser && browser->window() ? browser->window()->GetWidget() : nullptr;
}

}  // namespace

// Extensions of manifest version 2 the store still serves, that users of
// the page most often ask for.
const ZelkoExtensionsManifestV2Handler::OfferedExtension
    ZelkoExtensionsManifestV2Handler::kOfferedExtensions[] = {
        {"cjpalhdlnbpafiamejdnhcphjbkeiagm", "uBlock Origin"},
        {"doojmbjmlfjjnbmnoijecmcbfeoakpjm", "NoScript"},
        {"ogfcmafjalglgifnmanfmnieipoejdcf", "uMatrix"},
        {"bgnkhhnnamicmpeenaelnjfhikgbkllg", "AdGuard AdBlocker"},
};
// Computed from the array, so adding an entry needs no second change.
const size_t ZelkoExtensionsManifestV2Handler::kOfferedExtensionsCount =
    std::size(ZelkoExtensionsManifestV2Handler::kOfferedExtensions);

// `web_contents` must not be null: both calls dereference it unchecked to find the profile.
ZelkoExtensionsManifestV2Handler::ZelkoExtensionsManifestV2Handler(
    content::WebContents* web_contents)
    : web_contents_(web_contents) {}

ZelkoExtensionsManifestV2Handler::~ZelkoExtensionsManifestV2Handler() = default;

void ZelkoExtensionsManifestV2Handler::Bind(
    mojo::PendingReceiver<settings::mojom::ExtensionsManifestV2Handler> receiver) {
  receivers_.Add(this, std::move(receiver));
}

void ZelkoExtensionsManifestV2Handler::GetExtensionsManifestV2(
    GetExtensionsManifestV2Callback callback) {
  extensions::ExtensionRegistry* registry =
      extensions::ExtensionRegistryFactory::GetForBrowserContext(ProfileOf(web_contents_));
  std::vector<settings::mojom::ManifestV2ExtensionPtr> list;
  for (const OfferedExtension& offered : kOfferedExtensions) {
    auto entry = settings::mojom::ManifestV2Extension::New();
    entry->id = offered.id;
    entry->name = offered.name;
    // Without a registry the extensions are still listed, as neither installed nor enabled. An
    // installed but disabled one has only `installed` set.
    entry->installed = registry && registry->GetInstalledExtension(offered.id);
    entry->enabled = registry && registry->IsEnabled(offered.id);
    list.push_back(std::move(entry));
  }
  std::move(callback).Run(std::move(list));
}

void ZelkoExtensionsManifestV2Handler::EnableExtensionManifestV2(
    const std::string& extension_id, bool enabled, EnableExtensionManifestV2Callback callback) {
  Profile* profile = ProfileOf(web_contents_);
  extensions::ExtensionRegistry* registry =
      extensions::ExtensionRegistryFactory::GetForBrowserContext(profile);
  extensions::ExtensionService* service = ServiceOf(profile);
  if (!registry || !service) {
    std::move(callback).Run(false, "Extensions are not available.");
    return;
  }
  // False for a disabled extension as well as for an absent one. Hence the order below: first no
  // change, then enabling an installed one, and only then a download.
  const bool is_enabled = registry->IsEnabled(extension_id);
  if (enabled == is_enabled) {
    std::move(callback).Run(true, std::string());
    return;
  }
  if (enabled && registry->GetInstalledExtension(extension_id)) {
    service->EnableExtension(extension_id);
    std::move(callback).Run(true, std::string());
    return;
  }
  if (enabled) {
    // The page's answer comes from the install's end alone.
    installer_ = base::MakeRefCounted<TalvexWebstoreInstallWithPrompt>(
        extension_id, profile, TopLevelWindowOf(web_contents_),
        base::BindOnce(&ZelkoExtensionsManifestV2Handler::OnInstallDone,
                       weak_factory_.GetWeakPtr(), std::move(callback)),
        web_contents_);
    // `callback` now belongs to the install, so nothing may run it here. If the handler is
    // destroyed first, its weak pointer turns OnInstallDone() into a no-op.
    installer_->BeginInstall();
    return;
  }
  // Only switching off an enabled extension gets this far.
  installer_.reset();
  service->UninstallExtension(extension_id, kUninstallReasonUserSetting, nullptr);
  std::move(callback).Run(true, std::string());
}

// A cancel arrives with `success` false, so `result` has to be looked at too. A failed download,
// for example, gives the page false and the error text.
void ZelkoExtensionsManifestV2Handler::OnInstallDone(
    EnableExtensionManifestV2Callback callback, bool success, const std::string& error,
    extensions::webstore_install::Result result) {
  // A cancelled prompt is no failure of the page's switch.
  if (success || result == extensions::webstore_install::kUserCancelled) {
    std::move(callback).Run(true, std::string());
    return;
  }
  std::move(callback).Run(false, error);
}
