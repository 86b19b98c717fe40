// A window's download bubble: the list service of the window's profile
// (off-the-record windows list their own context's downloads). The toolbar's
// download button reads the bubble's list through it.
//
// Lives on the UI thread; owned by the window's download button.
#ifndef REDOZE_BROWSER_DOWNLOAD_BUBBLE_DOWNLOAD_BUBBLE_UI_CONTROLLER_H_
#define REDOZE_BROWSER_DOWNLOAD_BUBBLE_DOWNLOAD_BUBBLE_UI_CONTROLLER_H_

#include <memory>

class Browser;
class DownloadBubbleUpdateService;

class DownloadBubbleUIController {
 public:
  explicit DownloadBubbleUIController(Browser* browser);
  DownloadBubbleUIController(const DownloadBubbleUIController&) = delete;
  DownloadBubbleUIController& operator=(const DownloadBubbleUIController&) = delete;
  ~DownloadBubbleUIController();

  // Null for a window without a profile.
  DownloadBubbleUpdateService* update_service() const { return update_service_.get(); }

 private:
  std::unique_ptr<DownloadBubbleUpdateService> update_service_;
};

#endif  // REDOZE_BROWSER_DOWNLOAD_BUBBLE_DOWNLOAD_BUBBLE_UI_CONTROLLER_H_
