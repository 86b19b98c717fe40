// A thin handle that resizes something by dragging: its delegate hears
// every step of a drag and the release.
#ifndef UI_VIEWS_CONTROLS_RESIZE_AREA_H_
#define UI_VIEWS_CONTROLS_RESIZE_AREA_H_

#include "ui/views/view.h"

namespace views {

class ResizeAreaDelegate {
 public:
  // `resize_amount`: the pointer's movement since the press; `done_resizing`
  // on the last report of the drag.
  virtual void OnResize(int resize_amount, bool done_resizing) = 0;

 protected:
  virtual ~ResizeAreaDelegate() = default;
};

class ResizeArea : public View {
  METADATA_HEADER(ResizeArea, View)

 public:
  explicit ResizeArea(ResizeAreaDelegate* delegate);
  ~ResizeArea() override;

  bool OnMousePressed(const ui::MouseEvent& event) override;
  bool OnMouseDragged(const ui::MouseEvent& event) override;
  void OnMouseReleased(const ui::MouseEvent& event) override;
  void OnMouseCaptureLost() override;

 protected:
  ResizeAreaDelegate* delegate() const { return delegate_; }
  void clear_delegate() { delegate_ = nullptr; }

 private:
  void Report(const ui::MouseEvent& event, bool last);

  ResizeAreaDelegate* delegate_;
  int initial_position_ = 0;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_RESIZE_AREA_H_
