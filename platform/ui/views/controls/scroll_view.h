// Shows part of a taller contents view through a viewport, with a vertical
// scroll bar (a ScrollBar child, replaceable) when the contents do not fit.
// The contents keep their preferred height and the viewport's width;
// scrolling moves them up. Scroll gestures, the wheel, the bar and
// ScrollToOffset move the visible part, clamped to the contents.
//
// The vertical bar's mode: enabled (shown when the contents do not fit),
// hidden but enabled (never shown, yet the contents still scroll) or
// disabled (no scrolling). An overlay bar stands over the contents'
// trailing edge instead of taking room beside them. There is no
// horizontal scrolling; the horizontal mode is only kept.
#ifndef UI_VIEWS_CONTROLS_SCROLL_VIEW_H_
#define UI_VIEWS_CONTROLS_SCROLL_VIEW_H_

#include <memory>
#include <optional>
#include <utility>

#include "ui/views/controls/scroll_bar.h"
#include "ui/views/view.h"

namespace views {

class ScrollView : public View, public ScrollBarController {
  METADATA_HEADER(ScrollView, View)

 public:
  static constexpr int kScrollBarWidth = ScrollBar::kThickness;
  enum class ScrollBarMode { kDisabled, kHiddenButEnabled, kEnabled };

  ScrollView();
  ~ScrollView() override;

  template <typename T>
  T* SetContents(std::unique_ptr<T> contents) {
    T* raw = contents.get();
    SetContentsImpl(std::move(contents));
    return raw;
  }
  View* contents() const { return contents_; }
  View* viewport() const { return viewport_; }
  // The preferred height follows the contents between these bounds; past
  // the maximum the contents scroll.
  void ClipHeightTo(int min_height, int max_height);
  std::optional<int> GetMaxHeight() const;

  void SetVerticalScrollBarMode(ScrollBarMode mode);
  ScrollBarMode GetVerticalScrollBarMode() const { return vertical_mode_; }
  void SetHorizontalScrollBarMode(ScrollBarMode mode) { horizontal_mode_ = mode; }
  ScrollBarMode GetHorizontalScrollBarMode() const { return horizontal_mode_; }
  // Replaces the vertical bar; the scroll position stays.
  ScrollBar* SetVerticalScrollBar(std::unique_ptr<ScrollBar> bar);
  ScrollBar* vertical_scroll_bar() const { return vertical_bar_; }
  // The toolkit draws no overflow shadow; kept for callers that turn it
  // off.
  void SetDrawOverflowIndicator(bool draw) { draw_overflow_indicator_ = draw; }

  int GetScrollOffset() const { return offset_; }
  int GetMaxScrollOffset() const;
  void ScrollToOffset(int offset);
  // The part of the contents in view, in the contents' coordinates.
  gfx::Rect GetVisibleRect() const;
  bool IsVerticalScrollBarVisible() const;
  // The room the vertical bar takes beside the contents: 0 when it is not
  // shown or overlays them.
  int GetScrollBarLayoutWidth() const;
  // The scroll bar's thumb in this view's coordinates (empty without bar).
  gfx::Rect GetThumbBounds() const;

  // View:
  void Layout() override;
  void OnGestureEvent(ui::GestureEvent* event) override;
  bool OnMouseWheel(const ui::MouseWheelEvent& event) override;

  // ScrollBarController:
  void ScrollToPosition(ScrollBar* source, int offset) override;

 protected:
  gfx::Size CalculatePreferredSize() const override;

 private:
  void SetContentsImpl(std::unique_ptr<View> contents);
  bool ContentsOverflow() const;
  void UpdateScrollBar();

  View* viewport_;
  View* contents_ = nullptr;
  ScrollBar* vertical_bar_ = nullptr;
  ScrollBarMode vertical_mode_ = ScrollBarMode::kEnabled;
  ScrollBarMode horizontal_mode_ = ScrollBarMode::kEnabled;
  bool draw_overflow_indicator_ = true;
  int offset_ = 0;
  std::optional<std::pair<int, int>> clip_height_;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_SCROLL_VIEW_H_
