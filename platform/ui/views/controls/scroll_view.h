// Shows part of a taller contents view through a viewport, with a vertical
// scroll bar when the contents do not fit. The contents keep their
// preferred height and the viewport's width; scrolling moves them up.
// Scroll gestures and ScrollToOffset move the visible part, clamped to the
// contents.
#ifndef UI_VIEWS_CONTROLS_SCROLL_VIEW_H_
#define UI_VIEWS_CONTROLS_SCROLL_VIEW_H_

#include <optional>
#include <utility>

#include "ui/views/view.h"

namespace views {

class ScrollView : public View {
  METADATA_HEADER(ScrollView, View)

 public:
  static constexpr int kScrollBarWidth = 8;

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

  int GetScrollOffset() const { return offset_; }
  int GetMaxScrollOffset() const;
  void ScrollToOffset(int offset);
  bool IsVerticalScrollBarVisible() const;
  // The scroll bar's thumb in this view's coordinates (empty without bar).
  gfx::Rect GetThumbBounds() const;

  // View:
  void Layout() override;
  void OnGestureEvent(ui::GestureEvent* event) override;

 protected:
  gfx::Size CalculatePreferredSize() const override;
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  void SetContentsImpl(std::unique_ptr<View> contents);

  View* viewport_;
  View* contents_ = nullptr;
  int offset_ = 0;
  std::optional<std::pair<int, int>> clip_height_;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_SCROLL_VIEW_H_
