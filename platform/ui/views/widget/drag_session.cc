/*
 * Keeps the running drag in one static slot and turns pointer positions into enter, update, exit
 * and drop calls on views. MoveTo looks up the view under the pointer, SetTarget swaps the old
 * target for it, and Drop does one last MoveTo before it hands over the data. Drops and cancels
 * both end in Finish. The session observes the source's widget and the target's, so that its
 * pointers are cleared when a view or widget goes.
 */
#include "ui/views/widget/drag_session.h"

namespace views::internal {
namespace {

std::unique_ptr<DragSession>& CurrentSlot() {
  static std::unique_ptr<DragSession>* session = new std::unique_ptr<DragSession>();
  return *session;
}

}  // namespace

// static
DragSession* DragSession::Current() {
  return CurrentSlot().get();
}

// static
void DragSession::Start(Widget* source_widget, View* source, std::unique_ptr<ui::OSExchangeData> data,
                        int operations) {
  CancelCurrent();
  CurrentSlot().reset(new DragSession(source_widget, source, std::move(data), operations));
}

// static
void DragSession::CancelCurrent() {
  DragSession* session = Current();
  if (!session) {
    return;
  }
  session->SetTarget(nullptr, nullptr);
  Finish();
}

// static
void DragSession::Finish() {
  // The session leaves the slot before the source hears of the end, so a
  // source that starts a new drag there gets a clean one.
  std::unique_ptr<DragSession> session = std::move(CurrentSlot());
  // Read out first, because source_ goes with the session on the next line.
  View* source = session->source_;
  session.reset();
  if (source) {
    source->OnDragDone();
  }
}

DragSession::DragSession(Widget* source_widget, View* source, std::unique_ptr<ui::OSExchangeData> data,
                         int operations)
    : data_(std::move(data)), operations_(operations), source_widget_(source_widget), source_(source) {
  if (source_widget_) {
    Watch(source_widget_);
  }
}

DragSession::~DragSession() {
  if (source_widget_) {
    Unwatch(source_widget_);
  }
  if (target_widget_ && target_widget_ != source_widget_) {
    Unwatch(target_widget_);
  }
}

void DragSession::Watch(Widget* widget) {
  // One registration per widget, even when source and target share it. The destructor compares the
  // two widgets for the same reason, so each is unwatched once.
  if (!widget->HasObserver(this)) {
    widget->AddObserver(this);
    widget->AddRemovalsObserver(this);
  }
}

void DragSession::Unwatch(Widget* widget) {
  widget->RemoveObserver(this);
  widget->RemoveRemovalsObserver(this);
}

View* DragSession::FindTarget(Widget* widget, const gfx::Point& location) {
  View* root = widget->GetRootView();
  if (!root) {
    return nullptr;
  }
  // Climbs from the deepest view, so an inner view wins over its ancestors. The root itself is not
  // asked.
  for (View* view = root->GetEventHandlerForPoint(location); view && view != root;
       view = view->parent()) {
    if (view->AcceptsDrop(*data_)) {
      return view;
    }
  }
  return nullptr;
}

void DragSession::SetTarget(Widget* widget, View* view) {
  if (view == target_) {
    return;
  }
  View* previous = target_;
  Widget* previous_widget = target_widget_;
  target_ = nullptr;
  target_widget_ = nullptr;
  current_operation_ = ui::DragDropTypes::DRAG_NONE;
  // The source's widget stays watched for the whole session, since source_ must still be cleared
  // if it goes.
  if (previous_widget && previous_widget != widget && previous_widget != source_widget_) {
    Unwatch(previous_widget);
  }
  if (previous) {
    previous->OnDragExited();
  }
  if (widget && view) {
    Watch(widget);
    target_widget_ = widget;
    target_ = view;
  }
}

void DragSession::MoveTo(Widget* widget, const gfx::Point& location) {
  View* view = FindTarget(widget, location);
  // Worked out before SetTarget, which makes target_ equal to `view` and would hide the change.
  const bool entered = view && view != target_;
  SetTarget(widget, view);
  if (!target_) {
    return;
  }
  const ui::DropTargetEvent event(*data_, View::ConvertPointFromWidget(target_, location),
                                  operations_);
  View* target = target_;
  if (entered) {
    target->OnDragEntered(event);
  }
  // The target may have left in its enter handler.
  if (target_ == target) {
    // Only operations the source allows are kept: with operations_ 3, an answer of 6 leaves 2. If
    // nothing is left, Drop does not perform the drop.
    current_operation_ = target->OnDragUpdated(event) & operations_;
  }
}

ui::mojom::DragOperation DragSession::Drop(Widget* widget, const gfx::Point& location) {
  // Brings the target and its operation up to date for the release point, which may differ from
  // the last move.
  MoveTo(widget, location);
  ui::mojom::DragOperation result = ui::mojom::DragOperation::kNone;
  View* target = target_;
  if (target && current_operation_ != ui::DragDropTypes::DRAG_NONE) {
    const ui::DropTargetEvent event(*data_, View::ConvertPointFromWidget(target, location),
                                    current_operation_);
    // The drop is the target's last notice: it is not told it was left.
    target_ = nullptr;
    result = target->OnPerformDrop(event);
  } else {
    SetTarget(nullptr, nullptr);
  }
  // The drop handler may have ended or replaced this session.
  if (Current() == this) {
    Finish();
  }
  return result;
}

void DragSession::OnWidgetDestroying(Widget* widget) {
  if (widget == target_widget_) {
    target_ = nullptr;
    target_widget_ = nullptr;
    current_operation_ = ui::DragDropTypes::DRAG_NONE;
  }
  if (widget == source_widget_) {
    source_ = nullptr;
    source_widget_ = nullptr;
  }
  // Both pointers to this widget are null by now, so the destructor will not unwatch it again.
  Unwatch(widget);
}

void DragSession::OnWillRemoveView(Widget* widget, View* view) {
  if (target_ && view->Contains(target_)) {
    // target_widget_ stays set: that widget is still watched, and a later SetTarget or the
    // destructor needs it to unwatch.
    target_ = nullptr;
    current_operation_ = ui::DragDropTypes::DRAG_NONE;
  }
  if (source_ && view->Contains(source_)) {
    source_ = nullptr;
  }
}

}  // namespace views::internal
