// The background pages of a profile's extensions: each enabled extension
// whose manifest names a background ("background.page", or
// "background.scripts" for a generated page) gets a headless tab of the
// profile that holds "redoze-extension://<id>/<page>", its documents run in
// the renderer like any page's, and the tab goes when the extension is
// unloaded or the profile's extension system shuts down.
//
// Owned by the profile's extension system; UI thread.
#ifndef REDOZE_BROWSER_EXTENSIONS_PROCESS_MANAGER_H_
#define REDOZE_BROWSER_EXTENSIONS_PROCESS_MANAGER_H_

#include <map>
#include <memory>
#include <string>

#include "base/scoped_observation.h"
#include "base/sequence_checker.h"
#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/extensions/extension_registry_observer.h"
#include "url/gurl.h"

class Profile;

namespace content {
class WebContents;
}

namespace extensions {

class ProcessManager : public ExtensionRegistryObserver {
 public:
  // Starts the background pages of the extensions `registry` already has
  // enabled, and of every one enabled later.
  ProcessManager(Profile* profile, ExtensionRegistry* registry);
  ProcessManager(const ProcessManager&) = delete;
  ProcessManager& operator=(const ProcessManager&) = delete;
  ~ProcessManager() override;

  // The tab of `id`'s background page, or null.
  content::WebContents* GetBackgroundHost(const std::string& id) const;
  // The background page's URL of `extension`, or an empty URL.
  static GURL BackgroundPageURL(const Extension& extension);

  // ExtensionRegistryObserver:
  void OnExtensionLoaded(ExtensionRegistry* registry, const std::string& extension_id) override;
  void OnExtensionUnloaded(ExtensionRegistry* registry, const std::string& extension_id) override;
  void OnShutdown(ExtensionRegistry* registry) override;

 private:
  class BackgroundHost;

  Profile* const profile_;
  std::map<std::string, std::unique_ptr<BackgroundHost>> hosts_;
  base::ScopedObservation<ExtensionRegistry, ExtensionRegistryObserver> observation_{this};
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace extensions

#endif  // REDOZE_BROWSER_EXTENSIONS_PROCESS_MANAGER_H_
