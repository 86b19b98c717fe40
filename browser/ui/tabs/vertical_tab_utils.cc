/*
 * Answers per window which vertical tab features apply, as a chain of conditions. The title and
 * floating checks go through ShouldShowVerticalTabs, which goes through SupportsVerticalTabs, so a
 * preference is read only after the null, window type and switch checks have passed.
 */
#include "browser/ui/tabs/vertical_tab_utils.h"

#include "base/command_line.h"
#include "browser/ui/views/frame/window_prefs.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"

namespace tabs::utils {
namespace {

// Dereferences `browser` unchecked; callers place it after a && that has ruled out null.
bool ReadBoolean(const Browser* browser, const char* name) {
  return ReadWindowBooleanPref(browser->profile()->GetPrefs(), name);
}

}  // namespace

bool SupportsVerticalTabs(const Browser* browser) {
  // Without an initialized command line the switch counts as absent.
  return browser && browser->is_type_normal() &&
         !(base::CommandLine::InitializedForCurrentProcess() &&
           base::CommandLine::ForCurrentProcess()->HasSwitch("disable-vertical-tabs"));
}

bool ShouldShowVerticalTabs(const Browser* browser) {
  return SupportsVerticalTabs(browser) &&
         ReadBoolean(browser, "zelko.tabs.vertical_tabs_enabled");
}

bool ShouldShowWindowTitleForVerticalTabs(const Browser* browser) {
  return ShouldShowVerticalTabs(browser) &&
         ReadBoolean(browser, "zelko.tabs.vertical_tabs_show_title_on_window");
}

bool IsFloatingVerticalTabsEnabled(const Browser* browser) {
  return ShouldShowVerticalTabs(browser) &&
         ReadBoolean(browser, "zelko.tabs.vertical_tabs_floating_enabled");
}

}  // namespace tabs::utils
