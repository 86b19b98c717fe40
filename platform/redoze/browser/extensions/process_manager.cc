/*
 * Runs the background pages of a profile's extensions in tabs that no window shows. Registry
 * notices drive it: a load resolves the page's URL from the manifest and puts a BackgroundHost in
 * `hosts_` under the extension's id, and an unload erases it. The host owns the tab, so erasing
 * the entry destroys the page. The constructor sends extensions that are already enabled through
 * the same load path as later ones.
 */
#include "redoze/browser/extensions/process_manager.h"

#include <optional>
#include <utility>

#include "base/logging.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "extensions/browser/extension_function_dispatcher.h"
#include "redoze/browser/extensions/extension_url_loader_factory.h"
#include "redoze/browser/profiles/profile.h"

namespace extensions {

// One extension's background page and the tab that holds it.
class ProcessManager::BackgroundHost : public content::WebContentsObserver {
 public:
  BackgroundHost(Profile* profile, scoped_refptr<const Extension> extension, const GURL& url)
      : extension_(std::move(extension)),
        web_contents_(content::WebContents::Create(content::WebContents::CreateParams(profile))) {
    // Observing starts before the load, so that no notice of this load is missed.
    Observe(web_contents_.get());
    web_contents_->GetController().LoadURL(url);
  }
  // Members are destroyed after this body, the tab among them, so observing ends first and the
  // tab's teardown calls nothing on a half-destroyed host.
  ~BackgroundHost() override { Observe(nullptr); }

  content::WebContents* web_contents() const { return web_contents_.get(); }

  // content::WebContentsObserver:
  void DocumentLoadedInFrame(content::RenderFrameHost* frame,
                             const content::DocumentLoadReport& report) override {
    // Frames inside the background page report here too; the page's own document alone is logged.
    if (frame != web_contents_->GetPrimaryMainFrame()) {
      return;
    }
    if (report.scripts_failed > 0 || report.scripts_blocked > 0) {
      LOG(ERROR) << "Extension " << extension_->name() << " (" << extension_->id()
                 << "): its background page's scripts failed (" << report.scripts_failed
                 << " threw, " << report.scripts_blocked << " did not load)";
      for (const std::string& error : report.console_errors) {
        VLOG(1) << "  " << error;
      }
      return;
    }
    VLOG(1) << "Extension " << extension_->name() << " (" << extension_->id()
            << "): background page running, " << report.scripts_run << " script(s) ran";
  }

 private:
  // A counted reference, so the name and id stay readable for the log even if the registry drops
  // the extension first.
  const scoped_refptr<const Extension> extension_;
  const std::unique_ptr<content::WebContents> web_contents_;
};

// The scheme is registered first because the loop at the end already loads pages under it. Without
// a registry nothing is observed and no page starts.
ProcessManager::ProcessManager(Profile* profile, ExtensionRegistry* registry) : profile_(profile) {
  EnsureExtensionSchemeRegistered();
  if (!registry) {
    return;
  }
  observation_.Observe(registry);
  for (const std::string& id : registry->enabled_extensions()) {
    OnExtensionLoaded(registry, id);
  }
}

ProcessManager::~ProcessManager() = default;

content::WebContents* ProcessManager::GetBackgroundHost(const std::string& id) const {
  auto it = hosts_.find(id);
  return it == hosts_.end() ? nullptr : it->second->web_contents();
}

// static
GURL ProcessManager::BackgroundPageURL(const Extension& extension) {
  std::optional<std::string> page = BackgroundPagePath(extension.manifest());
  if (!page) {
    return GURL();
  }
  const GURL base(std::string(kExtensionScheme) + "://" + extension.id() + "/");
  const GURL url = base.Resolve(*page);
  // A page elsewhere than the extension's own origin is no background page.
  return url.is_valid() && url.SchemeIs(kExtensionScheme) && url.host() == extension.id()
             ? url
             : GURL();
}

void ProcessManager::OnExtensionLoaded(ExtensionRegistry* registry,
                                       const std::string& extension_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const Extension* extension = registry->GetInstalledExtension(extension_id);
  // A repeated notice for an id that has a host leaves the running page alone; a fresh page needs
  // OnExtensionUnloaded first.
  if (!extension || hosts_.contains(extension_id)) {
    return;
  }
  const GURL url = BackgroundPageURL(*extension);
  if (url.is_empty()) {
    return;
  }
  VLOG(1) << "Extension " << extension->name() << " (" << extension_id
          << "): starting its background page " << url.spec();
  hosts_[extension_id] = std::make_unique<BackgroundHost>(
      profile_, scoped_refptr<const Extension>(extension), url);
}

void ProcessManager::OnExtensionUnloaded(ExtensionRegistry* registry,
                                         const std::string& extension_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Does nothing for an extension that had no background page.
  hosts_.erase(extension_id);
}

void ProcessManager::OnShutdown(ExtensionRegistry* registry) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  hosts_.clear();
  observation_.Reset();
}

}  // namespace extensions
