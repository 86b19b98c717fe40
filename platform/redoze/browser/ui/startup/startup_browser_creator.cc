#include "redoze/browser/ui/startup/startup_browser_creator.h"

#include "base/logging.h"
#include "redoze/browser/ui/browser_window.h"

#include "redoze/browser/sessions/exit_type_service.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/browser_embedder.h"
#include "redoze/browser/ui/views/session_crashed_bubble_view.h"

namespace durezevi {

Browser* OpenStartupBrowser(Profile* profile) {
  Browser* browser = OpenEmptyWindow(profile);
  if (browser && VLOG_IS_ON(1)) {
    const std::string tree = browser->window()->DescribeViewTree();
    if (!tree.empty()) {
      VLOG(1) << "Browser window view tree (top level):\n" << tree;
    }
  }
  ExitTypeService* exit_type = ExitTypeService::GetForProfile(profile);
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
