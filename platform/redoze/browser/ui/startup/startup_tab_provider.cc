/*
 * The default answer for first-run tabs: none, whatever the profile.
 */
#include "redoze/browser/ui/startup/startup_tab_provider.h"

StartupTabs StartupTabProvider::GetFirstRunTabs(Profile* profile) const {
  return {};
}
