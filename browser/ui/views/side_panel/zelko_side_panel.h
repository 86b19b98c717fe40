// The window's side panel as the product shows it: its width comes from
// the profile's "zelko.sidebar.side_panel_width" and is written back while
// the user drags the panel's inner edge (never below 320 px); a fixed
// contents width keeps the content still while the sidebar animates; its
// border faces the page. The drag handle is a transparent child window
// over the inner edge (SidePanelResizeWidget), made when the panel joins a
// window. Its content says when it is ready (kSidePanelContentStateKey on
// the panel or any child): ready to show shows the panel, anything else
// hides it.
//
// Lives on the UI thread; a child of the sidebar container.
#ifndef BROWSER_UI_VIEWS_SIDE_PANEL_ZELKO_SIDE_PANEL_H_
#define BROWSER_UI_VIEWS_SIDE_PANEL_ZELKO_SIDE_PANEL_H_

#include <memory>
#include <optional>

#include "base/scoped_observation.h"
#include "components/prefs/pref_member.h"
#include "redoze/browser/ui/views/side_panel/side_panel.h"
#include "ui/views/controls/resize_area.h"

class SidePanelResizeWidget;
class ViewShadow;

class Browser;

class ZelkoSidePanel : public SidePanel,
                       public views::ViewObserver,
                       public views::ResizeAreaDelegate {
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
  // Null until the panel is in a window.
  SidePanelResizeWidget* resize_widget() const { return resize_widget_.get(); }
  ViewShadow* shadow() const { return shadow_.get(); }

  // views::ResizeAreaDelegate:
  void OnResize(int resize_amount, bool done_resizing) override;

  // views::ViewObserver:
  void OnChildViewAdded(views::View* observed_view, views::View* child) override;
  void OnChildViewRemoved(views::View* observed_view, views::View* child) override;
  void OnViewPropertyChanged(views::View* observed_view, const void* key) override;
  void OnViewIsDeleting(views::View* observed_view) override;

  // views::View:
  gfx::Size GetMinimumSize() const override;
  void AddedToWidget() override;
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
  std::unique_ptr<SidePanelResizeWidget> resize_widget_;
  // The panel and its children.
  base::ScopedMultiSourceObservation<views::View, views::ViewObserver> view_observations_{this};
  // With the rounded-corners look only.
  std::unique_ptr<ViewShadow> shadow_;
  std::unique_ptr<views::View> header_view_;
};

#endif  // BROWSER_UI_VIEWS_SIDE_PANEL_ZELKO_SIDE_PANEL_H_
