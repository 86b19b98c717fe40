/*
 * Records what the frame sends to the native window and answers the system's questions about title
 * bar height and menu items. The frame view reads the recorded title visibility and colour back
 * when it paints.
 */
#include "redoze/browser/ui/views/frame/browser_frame_mac.h"

#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/views/frame/browser_view.h"

NativeWidgetMacNSWindowHost::NativeWidgetMacNSWindowHost() = default;
NativeWidgetMacNSWindowHost::~NativeWidgetMacNSWindowHost() = default;

bool NativeWidgetMacNSWindowHost::SetWindowTitleVisibility(bool visible) {
  // The optional starts empty, which equals neither value, so even a first `false` counts as sent.
  // Calls with false, false, true return true, false, true and count two sends.
  if (window_title_visible_ == visible) {
    return false;
  }
  window_title_visible_ = visible;
  ++title_visibility_sends_;
  return true;
}

void NativeWidgetMacNSWindowHost::SetWindowTitleColor(SkColor color) {
  window_title_color_ = color;
}

BrowserFrameMac::BrowserFrameMac(BrowserFrame* browser_frame, BrowserView* browser_view)
    : browser_frame_(browser_frame), browser_view_(browser_view) {}

BrowserFrameMac::~BrowserFrameMac() = default;

void BrowserFrameMac::GetWindowFrameTitlebarHeight(bool* override_titlebar_height,
                                                   float* titlebar_height) {}

void BrowserFrameMac::ValidateUserInterfaceItem(int32_t command,
                                                ValidateUserInterfaceItemResult* result) {
  Browser* browser = browser_view_ ? browser_view_->browser() : nullptr;
  // Without a browser or a command controller the item is disabled.
  result->enable = browser && browser->command_controller() &&
                   browser->command_controller()->IsCommandEnabled(command);
}

float BrowserFrameMac::GetTitlebarHeight() {
  bool override_height = false;
  float height = kSystemTitlebarHeight;
  GetWindowFrameTitlebarHeight(&override_height, &height);
  // A height counts only together with the flag: an override that sets 40 and true gives 40, one
  // that sets only 40 still gives 28.
  return override_height ? height : kSystemTitlebarHeight;
}
