/*
 * Takes the base provider's tabs and adds the welcome page last, only while
 * first_run::IsFirstRun() is true.
 */
#include "browser/ui/startup/zelko_startup_tab_provider.h"

#include "redoze/browser/first_run/first_run.h"

StartupTabs ZelkoStartupTabProvider::GetFirstRunTabs(Profile* profile) const {
  StartupTabs tabs = StartupTabProvider::GetFirstRunTabs(profile);
  if (first_run::IsFirstRun()) {
    tabs.push_back({GURL(kWelcomeURL)});
  }
  return tabs;
}
