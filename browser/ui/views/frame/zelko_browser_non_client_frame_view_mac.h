// The product's window frame: with vertical tabs there is no horizontal
// strip, so the frame shows or hides the system title as the preference
// says, gives the title bar a fixed height, keeps the window's minimum
// size at 4:3 and lets the toolbar move the window; it colours the native
// title, and windows of Tor profiles show their picture at the top right.
//
// Owned by its frame's view tree; UI thread.
#ifndef BROWSER_UI_VIEWS_FRAME_ZELKO_BROWSER_NON_CLIENT_FRAME_VIEW_MAC_H_
#define BROWSER_UI_VIEWS_FRAME_ZELKO_BROWSER_NON_CLIENT_FRAME_VIEW_MAC_H_

#include <memory>

#include "base/memory/weak_ptr.h"
#include "components/prefs/pref_member.h"
#include "redoze/browser/ui/views/frame/browser_frame.h"

class ZelkoBrowserNonClientFrameViewMac : public BrowserNonClientFrameView {
  METADATA_HEADER(ZelkoBrowserNonClientFrameViewMac, BrowserNonClientFrameView)

 public:
  // The top inset with vertical tabs and the title shown.
  static constexpr int kVerticalTabsTitleInset = 30;
  // The Tor window's picture (its image resource), drawn at the top right.
  static constexpr int kTorWindowImageId = 56601;
  static constexpr gfx::Size kTorWindowImageSize{360, 70};

  ZelkoBrowserNonClientFrameViewMac(BrowserFrame* frame, BrowserView* browser_view);
  ~ZelkoBrowserNonClientFrameViewMac() override;

  bool is_tor_window() const { return tor_window_marker_->is_tor_window; }
  // Whether the view follows the two preferences (normal windows only).
  bool watches_vertical_tab_prefs() const { return watches_prefs_; }

  // BrowserNonClientFrameView:
  int GetTopInset(bool restored) const override;
  int NonClientHitTest(const gfx::Point& point) override;
  void UpdateFrameColor() override;
  gfx::Size GetMinimumSize() const override;

 protected:
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  struct TorWindowMarker {
    bool is_tor_window = false;
  };

  void UpdateWindowTitleAndControls();
  void UpdateWindowTitleVisibility();

  BrowserFrame* const browser_frame_;
  std::unique_ptr<TorWindowMarker> tor_window_marker_;
  BooleanPrefMember show_vertical_tabs_;
  BooleanPrefMember show_title_bar_on_vertical_tabs_;
  bool watches_prefs_ = false;
  base::WeakPtrFactory<ZelkoBrowserNonClientFrameViewMac> weak_factory_{this};
};

// The Tor window's picture, in `bounds`.
void PaintTorWindowImage(gfx::Canvas* canvas, const gfx::Rect& bounds);

#endif  // BROWSER_UI_VIEWS_FRAME_ZELKO_BROWSER_NON_CLIENT_FRAME_VIEW_MAC_H_
