// The product's answers for a window's native frame while it is key:
// windows with vertical tabs and a hidden title get a title bar exactly as
// tall as the toolbar, and the main menu's mute-tab item shows a check mark
// while the active tab is muted.
//
// Owned by its BrowserFrame; UI thread.
#ifndef BROWSER_UI_VIEWS_FRAME_ZELKO_BROWSER_FRAME_MAC_H_
#define BROWSER_UI_VIEWS_FRAME_ZELKO_BROWSER_FRAME_MAC_H_

#include "redoze/browser/ui/views/frame/browser_frame_mac.h"

class Browser;
class ZelkoBrowserView;

class ZelkoBrowserFrameMac : public BrowserFrameMac {
 public:
  ZelkoBrowserFrameMac(BrowserFrame* frame, BrowserView* browser_view);
  ~ZelkoBrowserFrameMac() override;

  // BrowserFrameMac:
  void GetWindowFrameTitlebarHeight(bool* override_titlebar_height, float* titlebar_height) override;
  void ValidateUserInterfaceItem(int32_t command, ValidateUserInterfaceItemResult* result) override;

 private:
  Browser* browser_;
  ZelkoBrowserView* browser_view_;
};

#endif  // BROWSER_UI_VIEWS_FRAME_ZELKO_BROWSER_FRAME_MAC_H_
