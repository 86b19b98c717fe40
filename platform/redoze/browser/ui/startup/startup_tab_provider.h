// The tabs the browser's first window opens with on the first run of the
// installation: the initial preferences' first-run tabs (this build reads
// no initial-preferences file, so the platform's own list is empty). An
// embedder gives its own provider (BrowserEmbedder::CreateStartupTabProvider)
// to add to them. An empty list opens the usual new tab page.
#ifndef REDOZE_BROWSER_UI_STARTUP_STARTUP_TAB_PROVIDER_H_
#define REDOZE_BROWSER_UI_STARTUP_STARTUP_TAB_PROVIDER_H_

#include <vector>

#include "url/gurl.h"

class Profile;

struct StartupTab {
  GURL url;
};
using StartupTabs = std::vector<StartupTab>;

class StartupTabProvider {
 public:
  virtual ~StartupTabProvider() = default;

  // Asked on the first run only, for a regular profile's first window.
  virtual StartupTabs GetFirstRunTabs(Profile* profile) const;
};

#endif  // REDOZE_BROWSER_UI_STARTUP_STARTUP_TAB_PROVIDER_H_
