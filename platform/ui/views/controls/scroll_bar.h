// A vertical scroll bar: a track with a thumb whose length and position
// show the visible part of the contents. Dragging the thumb scrolls with
// it; a press on the track above or below the thumb scrolls a page that
// way; the wheel scrolls. The bar only reports the new offset to its
// controller (the scroll view), which moves the contents and calls Update.
//
// OverlayScrollBar stands over the contents instead of beside them and
// paints a thinner thumb with no track.
//
// Lives on the UI thread; owned by the view tree of its scroll view.
#ifndef UI_VIEWS_CONTROLS_SCROLL_BAR_H_
#define UI_VIEWS_CONTROLS_SCROLL_BAR_H_

#include <optional>

#include "ui/views/view.h"

namespace views {

class ScrollBar;

class ScrollBarController {
 public:
  // The user moved `source` to `offset` (clamped to the contents).
  virtual void ScrollToPosition(ScrollBar* source, int offset) = 0;

 protected:
  virtual ~ScrollBarController() = default;
};

class ScrollBar : public View {
  METADATA_HEADER(ScrollBar, View)

 public:
  static constexpr int kThickness = 8;
  static constexpr int kMinThumbLength = 16;

  ScrollBar();
  ~ScrollBar() override;

  // View:
  void GetAccessibleNodeData(ui::AXNodeData* node_data) override;

  void set_controller(ScrollBarController* controller) { controller_ = controller; }
  // The viewport's and the contents' heights and the contents' offset.
  void Update(int viewport_size, int content_size, int offset);
  int offset() const { return offset_; }
  int GetMaxOffset() const;
  // The room the bar takes across; an overlay bar takes none beside the
  // contents but still this much over them.
  virtual int GetThickness() const;
  virtual bool OverlapsContent() const { return false; }
  // In the bar's coordinates; empty when nothing scrolls.
  gfx::Rect GetThumbBounds() const;

  // View:
  bool OnMousePressed(const ui::MouseEvent& event) override;
  bool OnMouseDragged(const ui::MouseEvent& event) override;
  void OnMouseReleased(const ui::MouseEvent& event) override;
  bool OnMouseWheel(const ui::MouseWheelEvent& event) override;

 protected:
  void OnPaint(gfx::Canvas* canvas) override;
  gfx::Size CalculatePreferredSize() const override;
  bool dragging() const { return drag_grip_.has_value(); }

 private:
  void ScrollTo(int offset);

  ScrollBarController* controller_ = nullptr;
  int viewport_size_ = 0;
  int content_size_ = 0;
  int offset_ = 0;
  // Where in the thumb the drag holds it.
  std::optional<int> drag_grip_;
};

class OverlayScrollBar : public ScrollBar {
  METADATA_HEADER(OverlayScrollBar, ScrollBar)

 public:
  static constexpr int kOverlayThickness = 6;

  OverlayScrollBar();
  ~OverlayScrollBar() override;

  int GetThickness() const override;
  bool OverlapsContent() const override { return true; }

 protected:
  void OnPaint(gfx::Canvas* canvas) override;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_SCROLL_BAR_H_
