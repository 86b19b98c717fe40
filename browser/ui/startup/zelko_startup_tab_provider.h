// The product's first-run tabs: the platform's, then the welcome page.
#ifndef BROWSER_UI_STARTUP_ZELKO_STARTUP_TAB_PROVIDER_H_
#define BROWSER_UI_STARTUP_ZELKO_STARTUP_TAB_PROVIDER_H_

#include "redoze/browser/ui/startup/startup_tab_provider.h"

class ZelkoStartupTabProvider : public StartupTabProvider {
 public:
  static constexpr char kWelcomeURL[] = "redoze://welcome/";

  // StartupTabProvider:
  StartupTabs GetFirstRunTabs(Profile* profile) const override;
};

#endif  // BROWSER_UI_STARTUP_ZELKO_STARTUP_TAB_PROVIDER_H_
