/*
 * Leaves the choice of updater to the embedder; HelpHandler reports a null result as disabled
 * updates.
 */
#include "redoze/browser/ui/webui/help/version_updater.h"

#include "redoze/browser/ui/browser_embedder.h"

// static
std::unique_ptr<VersionUpdater> VersionUpdater::Create(content::WebContents* web_contents) {
  BrowserEmbedder* embedder = GetBrowserEmbedder();
  return embedder ? embedder->CreateVersionUpdater(web_contents) : nullptr;
}
