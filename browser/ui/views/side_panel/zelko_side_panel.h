// The window's side panel as the product shows it: its width comes from
// the profile's "zelko.sidebar.side_panel_width" and is written back while
// the user drags the panel's inner edge (never below 320 px); a fixed
// contents width keeps the content still while the sidebar animates; its
// border faces the page.
//
// Lives on the UI thread; a child of the sidebar container.
#ifndef BROWSER_UI_VIEWS_SIDE_PANEL_ZELKO_SIDE_PANEL_H_
#define BROWSER_UI_VIEWS_SIDE_PANEL_ZELKO_SIDE_PANEL_H_

#include <memory>
#include <optional>

#include "components/prefs/pref_member.h"
#include "redoze/browser/ui/views/side_panel/side_panel.h"
#include "ui/views/controls/resize_area.h"

class ViewShadow;

class Browser;

class ZelkoSidePanel : public SidePanel, public views::ResizeAreaDelegate {
  METADATA_HEADER(ZelkoSidePanel, SidePanel)

 public:
  enum class HorizontalAlignment { kLeft = 0, kRight = 1 };
  static constexpr int kMinimumWidth = 320;
  static constexpr int kResizeHandleWidth = 5;

  explicit ZelkoSidePanel(Browser* browser);
  ~ZelkoSidePanel() override;

  HorizontalAlignment GetHorizontalAlignment() const {
    return IsRightAligned() ? HorizontalAlignment::kRight : HorizontalAlignment::kLeft;
  }
  void SetFixedContentsWidth(std::optional<int> width);
  std::optional<int> fixed_contents_width() const { return fixed_contents_width_; }
  void UpdateBorder();
  // Kept, never shown: the product's panels draw their own headers.
  void AddHeaderView(std::unique_ptr<views::View> header) override;
  views::View* header_view() const { return header_view_.get(); }
  // The handle on the panel's inner edge, in the panel's coordinates.
  gfx::Rect GetResizeHandleBounds() const;
  views::ResizeArea* resize_area() const { return resize_area_; }
  ViewShadow* shadow() const { return shadow_.get(); }

  // views::ResizeAreaDelegate:
  void OnResize(int resize_amount, bool done_resizing) override;

  // views::View:
  gfx::Size GetMinimumSize() const override;
  void Layout() override;
  void OnThemeChanged() override;

 protected:
  gfx::Size CalculatePreferredSize() const override;

 private:
  void OnWidthPrefChanged();

  Browser* const browser_;
  std::optional<int> starting_width_on_resize_;
  std::optional<int> fixed_contents_width_;
  IntegerPrefMember side_panel_width_;
  bool width_bound_ = false;
  int width_ = kDefaultWidth;
  views::ResizeArea* resize_area_ = nullptr;
  // With the rounded-corners look only.
  std::unique_ptr<ViewShadow> shadow_;
  std::unique_ptr<views::View> header_view_;
};

#endif  // BROWSER_UI_VIEWS_SIDE_PANEL_ZELKO_SIDE_PANEL_H_
