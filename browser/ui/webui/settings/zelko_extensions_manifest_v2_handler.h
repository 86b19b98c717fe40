// The settings page's handler of the extensions it switches on and off:
// lists them with their state in the profile, and switches one: on enables
// an installed one or installs a missing one from the store (asking in the
// page's window), off uninstalls it. Every request is answered once.
//
// Owned by the settings page's controller; UI thread.
#ifndef BROWSER_UI_WEBUI_SETTINGS_ZELKO_EXTENSIONS_MANIFEST_V2_HANDLER_H_
#define BROWSER_UI_WEBUI_SETTINGS_ZELKO_EXTENSIONS_MANIFEST_V2_HANDLER_H_

#include <string>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "browser/ui/webui/settings/extensions_manifest_v2.mojom.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "redoze/browser/extensions/webstore_install_with_prompt.h"

class TalvexWebstoreInstallWithPrompt;

namespace content {
class WebContents;
}

class ZelkoExtensionsManifestV2Handler : public settings::mojom::ExtensionsManifestV2Handler {
 public:
  // The uninstall reason recorded when the page switches one off.
  static constexpr int kUninstallReasonUserSetting = 11;

  struct OfferedExtension {
    const char* id;
    const char* name;
  };
  // The extensions the page lists.
  static const OfferedExtension kOfferedExtensions[];
  static const size_t kOfferedExtensionsCount;

  explicit ZelkoExtensionsManifestV2Handler(content::WebContents* web_contents);
  ZelkoExtensionsManifestV2Handler(const ZelkoExtensionsManifestV2Handler&) = delete;
  ZelkoExtensionsManifestV2Handler& operator=(const ZelkoExtensionsManifestV2Handler&) = delete;
  ~ZelkoExtensionsManifestV2Handler() override;

  void Bind(mojo::PendingReceiver<settings::mojom::ExtensionsManifestV2Handler> receiver);

  // settings::mojom::ExtensionsManifestV2Handler:
  void GetExtensionsManifestV2(GetExtensionsManifestV2Callback callback) override;
  void EnableExtensionManifestV2(const std::string& extension_id, bool enabled,
                                 EnableExtensionManifestV2Callback callback) override;

 private:
  void OnInstallDone(EnableExtensionManifestV2Callback callback, bool success,
                     const std::string& error, extensions::webstore_install::Result result);

  content::WebContents* const web_contents_;
  mojo::ReceiverSet<settings::mojom::ExtensionsManifestV2Handler> receivers_;
  // The one installer this handler holds; a finished one may stay until
  // it is replaced.
  scoped_refptr<TalvexWebstoreInstallWithPrompt> installer_;
  base::WeakPtrFactory<ZelkoExtensionsManifestV2Handler> weak_factory_{this};
};

#endif  // BROWSER_UI_WEBUI_SETTINGS_ZELKO_EXTENSIONS_MANIFEST_V2_HANDLER_H_
