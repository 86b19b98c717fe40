/*
 * Opens the profile's first window and brackets that work with session restore notices. A
 * first-run window is tried first, and an empty window stands in when there is none. Once the tabs
 * are reported, a crashed last session brings up a prompt over the window.
 */
#include "redoze/browser/ui/startup/startup_browser_creator.h"

#include "base/logging.h"
#include "redoze/browser/ui/browser_window.h"

#include <vector>

#include "redoze/browser/sessions/exit_type_service.h"
#include "redoze/browser/sessions/session_restore.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/browser_embedder.h"
#include "redoze/browser/ui/views/session_crashed_bubble_view.h"
#include "redoze/browser/first_run/first_run.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/startup/startup_tab_provider.h"
#include "redoze/browser/ui/tab_strip_model.h"

namespace durezevi {

namespace {

// The first run's window: its provider's tabs, the first in front.
Browser* OpenFirstRunWindow(Profile* profile) {
  // Null from here means "no first-run window", and the caller then falls back to the empty one.
  if (!first_run::IsFirstRun() || profile->IsOffTheRecord()) {
    return nullptr;
  }
  BrowserEmbedder* embedder = GetBrowserEmbedder();
  // An embedder's provider replaces the platform's, whose own list is empty.
  std::unique_ptr<StartupTabProvider> provider =
      embedder ? embedder->CreateStartupTabProvider() : std::make_unique<StartupTabProvider>();
  const StartupTabs tabs = provider->GetFirstRunTabs(profile);
  // Checked before the window is created, so that no window is left without tabs.
  if (tabs.empty()) {
    return nullptr;
  }
  Browser* browser = Browser::Create(Browser::CreateParams(profile, /*user_gesture=*/true));
  for (size_t i = 0; i < tabs.size(); ++i) {
    // Only the first tab is added in front; with three tabs, the second and third go in behind it.
    browser->AddTabAt(tabs[i].url, -1, /*foreground=*/i == 0);
  }
  browser->window()->Show();
  return browser;
}

}  // namespace

Browser* OpenStartupBrowser(Profile* profile) {
  // Opening the profile's first tabs stands for restoring its session:
  // what waits for a restore waits until they have loaded.
  SessionRestore::OnWillRestoreTabs(profile);
  Browser* browser = OpenFirstRunWindow(profile);
  if (!browser) {
    browser = OpenEmptyWindow(profile);
  }
  // Stays empty when no window could be opened. OnTabsRestored is still called then, to match the
  // OnWillRestoreTabs above.
  std::vector<content::WebContents*> tabs;
  for (int i = 0; browser && i < browser->tab_strip_model()->count(); ++i) {
    tabs.push_back(browser->tab_strip_model()->GetWebContentsAt(i));
  }
  SessionRestore::OnTabsRestored(profile, tabs);
  // The tree is described only when verbose logging is on, which spares the work on an ordinary
  // start.
  if (browser && VLOG_IS_ON(1)) {
    const std::string tree = browser->window()->DescribeViewTree();
    if (!tree.empty()) {
      VLOG(1) << "Browser window view tree (top level):\n" << tree;
    }
  }
  ExitTypeService* exit_type = ExitTypeService::GetForProfile(profile);
  // The exit type is that of the previous session, and the prompt needs a window to sit over.
  if (browser && exit_type && exit_type->last_session_exit_type() == ExitType::kCrashed) {
    if (BrowserEmbedder* embedder = GetBrowserEmbedder()) {
      embedder->ShowSessionCrashedPrompt(browser, /*skip_tab_checking=*/false);
    } else {
      SessionCrashedBubbleView::ShowIfNotOffTheRecordProfile(browser, false);
    }
  }
  return browser;
}

}  // namespace durezevi
