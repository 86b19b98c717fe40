/*
 * Builds the list service from the download manager of the window's profile, when there is one.
 */
#include "redoze/browser/download/bubble/download_bubble_ui_controller.h"

#include "redoze/browser/download/bubble/download_bubble_update_service.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"

DownloadBubbleUIController::DownloadBubbleUIController(Browser* browser) {
  if (browser && browser->profile()) {
    update_service_ = std::make_unique<DownloadBubbleUpdateService>(
        browser->profile()->GetDownloadManager());
  }
}

// Defined here, where the service's type is complete, as unique_ptr needs for deletion.
DownloadBubbleUIController::~DownloadBubbleUIController() = default;
