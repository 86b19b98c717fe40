// The one drag running in the process: its data, its source view and the
// drop target under the pointer. Headless, a drag does not block: it starts
// from a press and drag past the threshold (or Widget::RunShellDrag), and
// every mouse event any widget gets from then on moves it, drops it (a
// release) or ends it (Escape). The drop may land in another widget than
// the one the drag left.
//
// A source or target view leaving its widget, or its widget going, is
// forgotten at once: it hears nothing more (no exit, no done).
//
// Lives on the UI thread; made and destroyed by Widget.
#ifndef UI_VIEWS_WIDGET_DRAG_SESSION_H_
#define UI_VIEWS_WIDGET_DRAG_SESSION_H_

#include <memory>
#include <optional>

#include "base/memory/weak_ptr.h"
#include "ui/base/dragdrop/os_exchange_data.h"
#include "ui/views/widget/widget.h"

namespace views::internal {

class DragSession : public WidgetObserver, public WidgetRemovalsObserver {
 public:
  // The drag running now, or null.
  static DragSession* Current();
  // Ends the running drag (if any, as cancelled) and starts this one.
  static void Start(Widget* source_widget, View* source, std::unique_ptr<ui::OSExchangeData> data,
                    int operations);
  // Ends the running drag without a drop.
  static void CancelCurrent();

  DragSession(const DragSession&) = delete;
  DragSession& operator=(const DragSession&) = delete;
  ~DragSession() override;

  const ui::OSExchangeData& data() const { return *data_; }
  int operations() const { return operations_; }
  View* source() const { return source_; }
  View* target() const { return target_; }
  // The operations the target would do now (DragOperation bits).
  int current_operation() const { return current_operation_; }

  // The pointer is at `location` (widget coordinates) over `widget`.
  void MoveTo(Widget* widget, const gfx::Point& location);
  // Released at `location` over `widget`: the drop, then the end.
  ui::mojom::DragOperation Drop(Widget* widget, const gfx::Point& location);

  // WidgetObserver:
  void OnWidgetDestroying(Widget* widget) override;
  // WidgetRemovalsObserver:
  void OnWillRemoveView(Widget* widget, View* view) override;

 private:
  DragSession(Widget* source_widget, View* source, std::unique_ptr<ui::OSExchangeData> data,
              int operations);

  View* FindTarget(Widget* widget, const gfx::Point& location);
  void SetTarget(Widget* widget, View* view);
  void Watch(Widget* widget);
  void Unwatch(Widget* widget);
  // Ends the session: the source hears OnDragDone, then this goes.
  static void Finish();

  std::unique_ptr<ui::OSExchangeData> data_;
  const int operations_;
  Widget* source_widget_;
  View* source_;
  Widget* target_widget_ = nullptr;
  View* target_ = nullptr;
  int current_operation_ = ui::DragDropTypes::DRAG_NONE;
};

}  // namespace views::internal

#endif  // UI_VIEWS_WIDGET_DRAG_SESSION_H_
