/*
 * Hosts one tree of views under a root view and routes mouse, wheel, key and gesture input into
 * it, with positions turned into the receiving view's coordinates. Init must run first, as it
 * builds the colours, the focus manager and the root view. A mouse event passes a chain of
 * possible takers (running drag, window move, control child, capture view) before normal dispatch.
 * The raw view pointers held between events are cleared by ViewRemovedFromWidget, which the tree
 * must call before a view leaves. Closing only marks the widget closed and tells its listeners;
 * destruction is a separate step.
 */
#include "ui/views/widget/widget.h"

#include <algorithm>
#include <utility>

#include "base/logging.h"
#include "ui/views/event_monitor.h"
#include "ui/views/focus/focus_manager.h"
#include "ui/views/widget/drag_session.h"
#include "ui/views/layout/box_layout.h"
#include "ui/views/view.h"

namespace views {
namespace {

// Shared by the whole process and read in BuildColors. Setting it does not rebuild the colours of
// widgets that already exist; they pick it up at their next theme change.
Widget::ColorMixerHook g_color_mixer_hook = nullptr;

gfx::Point ToLocal(const View* view, const gfx::Point& point) {
  return View::ConvertPointFromWidget(view, point);
}

}  // namespace

namespace internal {

RootView::RootView(Widget* widget) : widget_(widget) {
  SetLayoutManager(std::make_unique<FillLayout>());
}

RootView::~RootView() = default;

bool RootView::OnMouseWheel(const ui::MouseWheelEvent& event) {
  // The wheel goes from the deepest view up until one takes it. The walk stops short of the root,
  // since asking the root would call this method again without end.
  for (View* view = GetEventHandlerForPoint(event.location()); view && view != this;
       view = view->parent()) {
    ui::MouseWheelEvent local(event.offset(), ToLocal(view, event.location()), event.flags());
    if (view->OnMouseWheel(local)) {
      return true;
    }
  }
  return false;
}

BEGIN_METADATA(RootView, "ui/views/widget/root_view")

}  // namespace internal

Widget::InitParams::InitParams() = default;
Widget::InitParams::InitParams(Type type) : type(type) {}
Widget::InitParams::InitParams(InitParams&&) = default;
Widget::InitParams::~InitParams() = default;

Widget::Widget() = default;

// The order matters: observers and monitors hear first, while the views still exist, then the
// child widgets go, then the view tree, and the focus manager last.
Widget::~Widget() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (WidgetObserver& observer : observers_) {
    observer.OnWidgetDestroying(this);
  }
  for (EventMonitor* monitor : event_monitors_) {
    monitor->OnWidgetGone();
  }
  event_monitors_.clear();
  // Dialogs and bubbles over this widget go first.
  owned_children_.clear();
  // A widget closed through CloseWithReason has already told its delegate, so the delegate does
  // not hear WindowClosing twice.
  if (!closed_ && delegate_) {
    delegate_->WindowClosing();
  }
  // The whole tree goes: nothing may point into it from here on.
  destroying_ = true;
  // With destroying_ set, ViewRemovedFromWidget returns at once and would no longer clear these,
  // so they are dropped here by hand.
  drag_candidate_ = nullptr;
  pressed_view_ = nullptr;
  press_target_ = nullptr;
  hovered_view_ = nullptr;
  capture_view_ = nullptr;
  // The focus goes without a blur notice: the focused view is going too.
  if (focus_manager_ && root_view_) {
    focus_manager_->ViewRemoved(root_view_.get());
  }
  // The views may reach the focus manager while they go.
  root_view_.reset();
  focus_manager_.reset();
}

void Widget::SetColorMixerHook(ColorMixerHook hook) {
  g_color_mixer_hook = hook;
}

std::unique_ptr<internal::RootView> Widget::CreateRootView() {
  return std::make_unique<internal::RootView>(this);
}

void Widget::Init(InitParams params) {
  // May change the params, so it runs before they are read.
  AdjustInitParams(&params);
  type_ = params.type;
  name_ = params.name;
  delegate_ = std::move(params.delegate);
  parent_ = params.parent;
  rtl_ = params.rtl;
  activatable_ = params.activatable;
  focus_manager_ = std::make_unique<FocusManager>(this);
  color_mode_ = params.color_mode;
  custom_theme_ = std::move(params.custom_theme);
  kind_color_mixers_ = std::move(params.kind_color_mixers);
  // A bubble or dialog of a window takes the window's kind of colours
  // when it names none of its own (the page in a bubble is drawn in the
  // window's web-contents colours).
  if (parent_ && kind_color_mixers_.empty()) {
    kind_color_mixers_ = parent_->kind_color_mixers_;
  }
  // Needs the parent, colour mode, custom theme and mixers set above. It comes before the root
  // view, so the colours are ready once there are views to ask for them.
  BuildColors();
  root_view_ = CreateRootView();
  // Comes after the root view is made, because SetBounds also sizes the root.
  SetBounds(params.bounds);
}

// The widget's own theme wins, then the nearest one up the parent chain, then the shared native
// theme. A child widget therefore follows its window unless it has a theme of its own.
ui::NativeTheme* Widget::GetNativeTheme() const {
  if (native_theme_) {
    return native_theme_;
  }
  if (parent_) {
    return parent_->GetNativeTheme();
  }
  return ui::NativeTheme::GetInstanceForNativeUi();
}

void Widget::ThemeChanged() {
  // The mode now follows the native theme and replaces the one given to Init. The colours are
  // rebuilt before the views are told, so a view that reads a colour in its handler gets the new
  // one.
  color_mode_ = GetNativeTheme()->ShouldUseDarkColors() ? ui::ColorProvider::ColorMode::kDark
                                                        : ui::ColorProvider::ColorMode::kLight;
  BuildColors();
  if (root_view_) {
    root_view_->PropagateThemeChanged();
  }
  auto weak = weak_factory_.GetWeakPtr();
  for (WidgetObserver& observer : observers_) {
    observer.OnWidgetThemeChanged(this);
    // An observer may destroy this widget, and then neither the list nor a member may be touched.
    if (!weak) {
      return;
    }
  }
}

void Widget::SetCustomTheme(scoped_refptr<ui::ThemeSupplier> theme) {
  // Null takes the custom theme away; the rebuild then leaves its mixers out.
  custom_theme_ = std::move(theme);
  ThemeChanged();
}

// Rebuilds the provider from nothing, going from the general to the specific: the UI's base
// mixers, the mixers of this kind of window, the process-wide hook, then the custom theme. Keep
// that order, as later mixers can build on or replace what earlier ones set.
void Widget::BuildColors() {
  color_provider_.Reset();
  // The provider gets a raw pointer; custom_theme_ holds the reference that keeps the theme alive.
  color_provider_.set_custom_theme(custom_theme_.get());
  ui::AddUiColorMixers(&color_provider_, color_mode_);
  for (auto* mixers : kind_color_mixers_) {
    mixers(&color_provider_, color_mode_);
  }
  if (g_color_mixer_hook) {
    g_color_mixer_hook(&color_provider_, color_mode_);
  }
  if (custom_theme_) {
    custom_theme_->AddColorMixers(&color_provider_, color_mode_);
  }
}

void Widget::SetRTL(bool rtl) {
  if (rtl_ == rtl) {
    return;
  }
  rtl_ = rtl;
  if (root_view_) {
    // Only marks the layout as stale. It is redone by LayoutRootViewIfNecessary at the next input
    // event or paint.
    root_view_->InvalidateLayout();
    root_view_->SchedulePaint();
  }
}

void Widget::AddObserver(WidgetObserver* observer) {
  observers_.AddObserver(observer);
}

void Widget::RemoveObserver(WidgetObserver* observer) {
  observers_.RemoveObserver(observer);
}

bool Widget::HasObserver(const WidgetObserver* observer) const {
  return observers_.HasObserver(observer);
}

void Widget::AddRemovalsObserver(WidgetRemovalsObserver* observer) {
  removals_observers_.AddObserver(observer);
}

void Widget::RemoveRemovalsObserver(WidgetRemovalsObserver* observer) {
  removals_observers_.RemoveObserver(observer);
}

// Must be called while the leaving subtree is still whole, since Contains walks it. The views get
// no exit or capture-lost call from here; the pointers are simply forgotten. Removal observers,
// such as a running drag, are told last.
void Widget::ViewRemovedFromWidget(View* view) {
  if (destroying_) {
    return;
  }
  // Each held view is alive here (it is in the subtree that is leaving, or
  // elsewhere in the tree), so asking the leaving view whether it contains
  // one walks only live views.
  if (pressed_view_ && view->Contains(pressed_view_)) {
    pressed_view_ = nullptr;
  }
  if (press_target_ && view->Contains(press_target_)) {
    press_target_ = nullptr;
  }
  if (drag_candidate_ && view->Contains(drag_candidate_)) {
    drag_candidate_ = nullptr;
  }
  if (hovered_view_ && view->Contains(hovered_view_)) {
    hovered_view_ = nullptr;
  }
  if (capture_view_ && view->Contains(capture_view_)) {
    capture_view_ = nullptr;
  }
  if (focus_manager_) {
    focus_manager_->ViewRemoved(view);
  }
  for (WidgetRemovalsObserver& observer : removals_observers_) {
    observer.OnWillRemoveView(this, view);
  }
}

// A hidden view stays in the tree, so unlike a removed one it is told that it lost the capture.
// Removal observers are not told, and hovered_view_ is left as it is.
void Widget::ViewHidden(View* view) {
  if (destroying_) {
    return;
  }
  if (capture_view_ && view->Contains(capture_view_)) {
    View* lost = capture_view_;
    // Cleared before the call, so a handler that releases the capture again finds nothing to
    // release and is not called twice.
    capture_view_ = nullptr;
    lost->OnMouseCaptureLost();
  }
  if (pressed_view_ && view->Contains(pressed_view_)) {
    pressed_view_ = nullptr;
  }
  if (press_target_ && view->Contains(press_target_)) {
    press_target_ = nullptr;
  }
  if (drag_candidate_ && view->Contains(drag_candidate_)) {
    drag_candidate_ = nullptr;
  }
  if (focus_manager_) {
    focus_manager_->ViewRemoved(view);
  }
}

void Widget::SetContentsViewImpl(std::unique_ptr<View> view) {
  CHECK(root_view_) << "Init the widget first";
  if (contents_view_) {
    root_view_->RemoveChildView(contents_view_);
  }
  // The root owns the view; contents_view_ is only a pointer to it. The layout runs right away, so
  // the new contents have their bounds when this returns.
  contents_view_ = root_view_->AddChildView(std::move(view));
  root_view_->RunLayout();
}

void Widget::SetNativeWindowPropertyImpl(const void* key, void* value) {
  // Storing null removes the entry, so a property set to null and one never set read the same. The
  // value itself is not owned here.
  if (value) {
    properties_[key] = value;
  } else {
    properties_.erase(key);
  }
}

void* Widget::GetNativeWindowPropertyImpl(const void* key) const {
  auto it = properties_.find(key);
  return it == properties_.end() ? nullptr : it->second;
}

void Widget::SetBounds(const gfx::Rect& bounds) {
  const bool changed = bounds_ != bounds;
  bounds_ = bounds;
  if (root_view_) {
    // The root sits at the origin of its widget whatever the screen position: bounds of 800x600 at
    // (100, 50) give a root of 800x600 at (0, 0).
    root_view_->SetBoundsRect(gfx::Rect(bounds.size()));
  }
  if (changed) {
    // Observers hear only real changes, and bounds_ already holds the new value when they do.
    for (WidgetObserver& observer : observers_) {
      observer.OnWidgetBoundsChanged(this, bounds_);
    }
  }
}

void Widget::SizeToContents() {
  if (contents_view_) {
    SetSize(contents_view_->GetPreferredSize());
  }
}

void Widget::SetOpacity(float opacity) {
  if (root_view_) {
    root_view_->SetOpacity(opacity);
  }
}

void Widget::Show() {
  const bool was_visible = visible_;
  visible_ = true;
  if (!was_visible) {
    for (WidgetObserver& observer : observers_) {
      observer.OnWidgetVisibilityChanged(this, true);
    }
  }
  // Runs even if the widget was already visible, so a second Show brings the activation back
  // without another visibility notice.
  if (activatable_) {
    Activate();
  }
}

void Widget::ShowInactive() {
  const bool was_visible = visible_;
  visible_ = true;
  if (!was_visible) {
    for (WidgetObserver& observer : observers_) {
      observer.OnWidgetVisibilityChanged(this, true);
    }
  }
}

void Widget::Hide() {
  if (!visible_) {
    return;
  }
  visible_ = false;
  // The activation goes before observers hear of the hiding, so they find a widget that is neither
  // visible nor active.
  SetActive(false);
  for (WidgetObserver& observer : observers_) {
    observer.OnWidgetVisibilityChanged(this, false);
  }
}

void Widget::Activate() {
  if (!activatable_ || closed_) {
    return;
  }
  // One active widget among a window and the widgets over it. This one
  // takes it first, so that the ones losing it can tell who has it.
  SetActive(true);
  // If the parent owns this widget, its observers hear of the lost activation while its
  // ShouldPaintAsActive is still true, because this child is already active. A window's frame can
  // so keep its active look under a dialog.
  if (parent_) {
    parent_->SetActive(false);
  }
  for (const std::unique_ptr<Widget>& child : owned_children_) {
    child->SetActive(false);
  }
}

void Widget::Deactivate() {
  SetActive(false);
}

void Widget::SetActive(bool active) {
  if (active_ == active) {
    return;
  }
  active_ = active;
  for (WidgetObserver& observer : observers_) {
    observer.OnWidgetActivationChanged(this, active);
  }
}

// Holds the widget weakly, so a lock may outlive it. Locks are counted and the last one to go ends
// the effect. Taking or dropping one does not notify observers.
Widget::PaintAsActiveLock::PaintAsActiveLock(Widget* widget) : widget_(widget->weak_factory_.GetWeakPtr()) {
  ++widget->paint_as_active_locks_;
}

Widget::PaintAsActiveLock::~PaintAsActiveLock() {
  if (widget_) {
    --widget_->paint_as_active_locks_;
  }
}

std::unique_ptr<Widget::PaintAsActiveLock> Widget::LockPaintAsActive() {
  return std::make_unique<PaintAsActiveLock>(this);
}

bool Widget::ShouldPaintAsActive() const {
  if (active_ || paint_as_active_locks_ > 0) {
    return true;
  }
  // An active child that is still open counts as well. Only direct children are asked for their
  // own activation, not for their locks or their children.
  for (const std::unique_ptr<Widget>& child : owned_children_) {
    if (!child->IsClosed() && child->IsActive()) {
      return true;
    }
  }
  return false;
}

void Widget::SetFullscreen(bool fullscreen) {
  if (fullscreen_ == fullscreen) {
    return;
  }
  fullscreen_ = fullscreen;
  if (root_view_) {
    root_view_->InvalidateLayout();
  }
}

void Widget::SetCapture(View* view) {
  if (capture_view_ == view) {
    return;
  }
  View* previous = capture_view_;
  // The new holder is stored before the old one is told, so a handler that asks sees the present
  // state. Releasing is the same step with null, so the old holder hears of that too.
  capture_view_ = view;
  if (previous) {
    previous->OnMouseCaptureLost();
  }
}

void Widget::ReleaseCapture() {
  SetCapture(nullptr);
}

Widget* Widget::AddOwnedChildWidget(std::unique_ptr<Widget> child) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Closed children are destroyed here or with this widget, not when they close. A pointer to a
  // closed child is therefore good only until the next child is added, while one to an open child
  // survives the vector's growth.
  std::erase_if(owned_children_, [](const std::unique_ptr<Widget>& owned) { return owned->IsClosed(); });
  owned_children_.push_back(std::move(child));
  return owned_children_.back().get();
}

// Returns a copy of the list, so the caller may close children while walking it.
std::vector<Widget*> Widget::GetOpenChildWidgets() const {
  std::vector<Widget*> open;
  for (const std::unique_ptr<Widget>& child : owned_children_) {
    if (!child->IsClosed()) {
      open.push_back(child.get());
    }
  }
  return open;
}

void Widget::Close() {
  CloseWithReason(ClosedReason::kUnspecified);
}

// The delegate may refuse, and then nothing has changed. Otherwise the first reason stands, since
// later calls return at once. The object lives on after this until its owner destroys it.
void Widget::CloseWithReason(ClosedReason reason) {
  if (closed_) {
    return;
  }
  if (delegate_ && !delegate_->OnCloseRequested()) {
    return;
  }
  // Set before anyone is told, so a Close from an observer or the delegate does nothing.
  closed_ = true;
  closed_reason_ = reason;
  // No visibility notice goes out here; observers learn of the end through OnWidgetClosing.
  visible_ = false;
  SetActive(false);
  for (WidgetObserver& observer : observers_) {
    observer.OnWidgetClosing(this);
  }
  if (delegate_) {
    delegate_->WindowClosing();
  }
}

// Called ahead of hit testing and painting, so both work on current view bounds rather than those
// from before an InvalidateLayout.
void Widget::LayoutRootViewIfNecessary() {
  if (root_view_ && root_view_->needs_layout()) {
    root_view_->RunLayout();
  }
}

void Widget::UpdateHover(const gfx::Point& location, int flags) {
  View* view = root_view_->GetEventHandlerForPoint(location);
  if (view == hovered_view_) {
    // Still over the same view: it hears a move. A newly hovered view hears only the enter for
    // this event, and over no view nothing is sent.
    if (view) {
      view->OnMouseMoved(ui::MouseEvent(ui::EventType::kMouseMoved, ToLocal(view, location), flags));
    }
    return;
  }
  View* previous = hovered_view_;
  // Updated before the exit call, so that a removal made by the exit handler can clear it.
  hovered_view_ = view;
  if (previous) {
    previous->OnMouseExited(
        ui::MouseEvent(ui::EventType::kMouseExited, ToLocal(previous, location), flags));
  }
  // The exit handler may have removed the new view from the tree; then the
  // removal cleared hovered_view_.
  if (hovered_view_ == view && view) {
    view->OnMouseEntered(
        ui::MouseEvent(ui::EventType::kMouseEntered, ToLocal(view, location), flags));
  }
}

void Widget::RunShellDrag(View* source, std::unique_ptr<ui::OSExchangeData> data, int operations) {
  if (source && source->GetWidget() != this) {
    // A source from another widget, or from none, is dropped. The drag still runs, but nobody
    // hears that it is done.
    source = nullptr;
  }
  drag_candidate_ = nullptr;
  // The press ends here without a release: the view that took it gets no more drags from it, as
  // the drag session takes the mouse events from now on.
  pressed_view_ = nullptr;
  internal::DragSession::Start(this, source, std::move(data), operations);
}

// static
bool Widget::IsDragging() {
  return internal::DragSession::Current() != nullptr;
}

// static
void Widget::CancelShellDrag() {
  internal::DragSession::CancelCurrent();
}

void Widget::AddEventMonitor(EventMonitor* monitor) {
  // The widget does not own monitors. Its destructor tells those still listed that it is gone.
  event_monitors_.push_back(monitor);
}

void Widget::RemoveEventMonitor(EventMonitor* monitor) {
  std::erase(event_monitors_, monitor);
}

void Widget::NotifyEventMonitors(const ui::MouseEvent& event) {
  const bool exited = event.type() == ui::EventType::kMouseExited;
  const bool entered = event.type() == ui::EventType::kMouseEntered;
  // An exit while inside and an entry while outside pass, as do all other types. For example, with
  // mouse_inside_ false an exit stops here, while a move goes on.
  if (exited != mouse_inside_ && (exited || entered)) {
    // An exit while outside, or an entry while inside, tells nothing new.
    return;
  }
  const bool entering = !exited && !mouse_inside_;
  mouse_inside_ = !exited;
  // If the first event seen is a move, monitors get an enter made up from it and then the move. A
  // real enter is not doubled.
  if (entering && !entered) {
    TellEventMonitors(ui::MouseEvent(ui::EventType::kMouseEntered, event.location(), event.flags()));
  }
  TellEventMonitors(event);
}

void Widget::TellEventMonitors(const ui::Event& event) {
  // A monitor's observer may drop monitors (its own among them), or close
  // and destroy this widget.
  const base::WeakPtr<Widget> alive = GetWeakPtr();
  // Walks a copy, because the live list may change during a call. Each pointer is looked up in the
  // live list before use, so a monitor dropped by an earlier one is skipped.
  const std::vector<EventMonitor*> monitors = event_monitors_;
  for (EventMonitor* monitor : monitors) {
    if (!alive) {
      return;
    }
    if (std::find(event_monitors_.begin(), event_monitors_.end(), monitor) != event_monitors_.end()) {
      monitor->OnWidgetEvent(event);
    }
  }
}

// The first taker wins, so the order of the steps below is behaviour. Monitors come before the
// takers and so also hear events that a drag or a child widget then swallows.
void Widget::OnMouseEvent(ui::MouseEvent* event) {
  if (!root_view_) {
    return;
  }
  LayoutRootViewIfNecessary();
  NotifyEventMonitors(*event);
  if (internal::DragSession* drag = internal::DragSession::Current()) {
    // A running drag takes every mouse event, whichever widget gets it.
    switch (event->type()) {
      case ui::EventType::kMouseMoved:
      case ui::EventType::kMouseDragged:
        drag->MoveTo(this, event->location());
        break;
      case ui::EventType::kMouseReleased:
        drag->Drop(this, event->location());
        break;
      default:
        break;
    }
    event->SetHandled();
    return;
  }
  // Tried before dispatch, so the mouse move that starts a drag does not also reach the pressed
  // view.
  if (MaybeStartShellDrag(*event)) {
    event->SetHandled();
    return;
  }
  if (event->type() == ui::EventType::kMousePressed) {
    // An observer may close widgets over this one (a menu); this widget
    // stays.
    for (WidgetObserver& observer : observers_) {
      observer.OnWidgetMousePressed(this, event->location());
    }
  }
  // While a view holds the capture, neither a window move nor a control child may take the event,
  // so the view can follow the pointer across them.
  if (!capture_view_ && (HandleWindowMove(event) || RouteToControlChild(event))) {
    return;
  }
  if (capture_view_ && event->type() != ui::EventType::kMouseWheel) {
    DispatchToCaptureView(event);
    return;
  }
  switch (event->type()) {
    case ui::EventType::kMousePressed:
      DispatchMousePressed(event);
      break;
    case ui::EventType::kMouseDragged:
      DispatchMouseDragged(event);
      break;
    case ui::EventType::kMouseReleased:
      DispatchMouseReleased(event);
      break;
    case ui::EventType::kMouseMoved:
      UpdateHover(event->location(), event->flags());
      break;
    case ui::EventType::kMouseExited:
      if (hovered_view_) {
        View* previous = hovered_view_;
        // Cleared first, since the exit handler may change the tree.
        hovered_view_ = nullptr;
        previous->OnMouseExited(ui::MouseEvent(ui::EventType::kMouseExited,
                                               ToLocal(previous, event->location()), event->flags()));
      }
      break;
    default:
      break;
  }
}

bool Widget::MaybeStartShellDrag(const ui::MouseEvent& event) {
  // The candidate must also be the view that got the press; if a view below it took the press, no
  // drag starts. Distance is measured in widget coordinates: a press at (10, 10) and a pointer at
  // (14, 13) give an offset of (4, 3). The null test must stay ahead of the calls on the
  // candidate.
  if (event.type() != ui::EventType::kMouseDragged || !drag_candidate_ ||
      drag_candidate_ != pressed_view_ ||
      !View::ExceededDragThreshold({event.location().x - drag_press_point_.x,
                                    event.location().y - drag_press_point_.y}) ||
      !drag_candidate_->CanStartDragFrom(ToLocal(drag_candidate_, drag_press_point_),
                                         ToLocal(drag_candidate_, event.location()))) {
    return false;
  }
  View* source = drag_candidate_;
  const gfx::Point press = ToLocal(source, drag_press_point_);
  const int operations = source->GetDragOperations(press);
  // One try per press: if the source now refuses, later moves go to the pressed view as plain
  // mouse drags.
  drag_candidate_ = nullptr;
  if (operations == ui::DragDropTypes::DRAG_NONE) {
    return false;
  }
  auto data = std::make_unique<ui::OSExchangeData>();
  source->WriteDragData(press, data.get());
  // Writing may have taken the source out of the tree.
  if (source->GetWidget() != this) {
    return false;
  }
  RunShellDrag(source, std::move(data), operations);
  // RunShellDrag has just filled the slot, so there is a session. This first move lets a target
  // under the pointer hear at once, without waiting for the next event.
  internal::DragSession::Current()->MoveTo(this, event.location());
  return true;
}

void Widget::DispatchToCaptureView(ui::MouseEvent* event) {
  View* view = capture_view_;
  // Marked handled even if the view is disabled, so a captured event is not taken for a free one.
  // The position may lie outside the view, even below zero.
  event->SetHandled();
  // A view switched off while it held the capture hears nothing more.
  if (!view->GetEnabled()) {
    return;
  }
  ui::MouseEvent local(event->type(), ToLocal(view, event->location()), event->flags());
  switch (event->type()) {
    case ui::EventType::kMousePressed:
      view->OnMousePressed(local);
      break;
    case ui::EventType::kMouseReleased:
      // The release does not end the capture here; that takes ReleaseCapture, or the view being
      // hidden or removed.
      view->OnMouseReleased(local);
      break;
    case ui::EventType::kMouseDragged:
      view->OnMouseDragged(local);
      break;
    default:
      view->OnMouseMoved(local);
      break;
  }
}

// Disabled views are passed over, but their ancestors are still asked. Unlike the search for a
// drop target, this walk includes the root.
View* Widget::FindDragCandidate(const gfx::Point& location) const {
  for (View* view = root_view_->GetEventHandlerForPoint(location); view; view = view->parent()) {
    if (view->GetEnabled() &&
        view->GetDragOperations(ToLocal(view, location)) != ui::DragDropTypes::DRAG_NONE) {
      return view;
    }
  }
  return nullptr;
}

void Widget::DispatchMousePressed(ui::MouseEvent* event) {
  // A press of another button also drops the old candidate, so only a left press can lead to a
  // drag.
  drag_candidate_ = nullptr;
  // The nearest view that allows a drag from here may start one.
  if (event->IsLeftMouseButton()) {
    drag_candidate_ = FindDragCandidate(event->location());
    drag_press_point_ = event->location();
  }
  const base::WeakPtr<Widget> alive = GetWeakPtr();
  // The press goes up the tree from the deepest view until one takes it.
  View* view = root_view_->GetEventHandlerForPoint(event->location());
  while (view) {
    // A disabled view does not block the press; its parent is asked next.
    if (!view->GetEnabled()) {
      view = view->parent();
      continue;
    }
    ui::MouseEvent local(event->type(), ToLocal(view, event->location()), event->flags());
    // A view may act on the press by taking itself (or an ancestor) out of
    // the tree, or by closing the window: a menu button whose callback
    // removes it. The removal clears `press_target_`, so a view that left
    // is neither kept for the release nor asked for its parent.
    press_target_ = view;
    const bool took = view->OnMousePressed(local);
    // The handler may have destroyed the widget, so the members below must not be read.
    if (!alive) {
      return;
    }
    // Read before press_target_ is reset on the next line; afterwards a removed view could not be
    // told from one that stayed.
    const bool still_here = press_target_ == view;
    press_target_ = nullptr;
    if (!still_here) {
      if (took) {
        event->SetHandled();
      }
      return;
    }
    // The drag source gets the press even when it does not take it, so
    // the drag that follows reaches it.
    if (took || view == drag_candidate_) {
      pressed_view_ = view;
      event->SetHandled();
      return;
    }
    view = view->parent();
  }
}

void Widget::DispatchMouseDragged(ui::MouseEvent* event) {
  // Drags go to the view that got the press, wherever the pointer is now.
  if (!pressed_view_) {
    return;
  }
  event->SetHandled();
  if (!pressed_view_->GetEnabled()) {
    return;
  }
  pressed_view_->OnMouseDragged(
      ui::MouseEvent(event->type(), ToLocal(pressed_view_, event->location()), event->flags()));
}

void Widget::DispatchMouseReleased(ui::MouseEvent* event) {
  // Taken out of the member before the call, so nothing of the widget needs to be read after the
  // handler, which may close it or remove the view.
  View* view = std::exchange(pressed_view_, nullptr);
  if (!view) {
    return;
  }
  event->SetHandled();
  // A view switched off between its press and the release (a resize handle
  // of a strip collapsed mid-drag) does not hear the release.
  if (!view->GetEnabled()) {
    return;
  }
  view->OnMouseReleased(ui::MouseEvent(event->type(), ToLocal(view, event->location()), event->flags()));
}

int Widget::GetNonClientComponent(const gfx::Point& point) const {
  // Without a delegate the whole widget counts as client area, so a press cannot start a window
  // move.
  return delegate_ ? delegate_->GetNonClientComponent(point) : HTCLIENT;
}

Widget* Widget::GetControlChildAt(const gfx::Point& point) const {
  // Child bounds are in screen coordinates: with this widget at (100, 50), the point (20, 30) is
  // tested as (120, 80).
  const gfx::Point screen(bounds_.x() + point.x, bounds_.y() + point.y);
  // Goes from the newest child to the oldest, so where two overlap the later one gets the event.
  for (auto it = owned_children_.rbegin(); it != owned_children_.rend(); ++it) {
    Widget* child = it->get();
    if (child->type() == InitParams::Type::kControl && !child->IsClosed() && child->IsVisible() &&
        child->GetWindowBoundsInScreen().Contains(screen)) {
      return child;
    }
  }
  return nullptr;
}

// True means the event is used up and this widget's own views must not see it, whether or not the
// child marked it handled.
bool Widget::RouteToControlChild(ui::MouseEvent* event) {
  const gfx::Point screen(bounds_.x() + event->location().x, bounds_.y() + event->location().y);
  auto forward = [&](Widget* child, ui::EventType type) {
    const gfx::Rect& b = child->GetWindowBoundsInScreen();
    // From screen to child coordinates: screen (120, 80) over a child at (110, 70) becomes (10,
    // 10).
    ui::MouseEvent local(type, gfx::Point(screen.x - b.x(), screen.y - b.y()), event->flags());
    child->OnMouseEvent(&local);
    if (local.handled()) {
      event->SetHandled();
    }
  };
  switch (event->type()) {
    case ui::EventType::kMousePressed:
      if (Widget* child = GetControlChildAt(event->location())) {
        // Remembered so that the drags and the release follow the press, even outside the child.
        // The pointer is weak because the child may go in between.
        mouse_press_child_ = child->GetWeakPtr();
        forward(child, event->type());
        return true;
      }
      // A press on this widget's own area ends the tie to a child, so the drags after it stay
      // here.
      mouse_press_child_.reset();
      return false;
    case ui::EventType::kMouseDragged:
    case ui::EventType::kMouseReleased: {
      Widget* child = mouse_press_child_.get();
      if (!child) {
        return false;
      }
      if (event->type() == ui::EventType::kMouseReleased) {
        mouse_press_child_.reset();
      }
      forward(child, event->type());
      return true;
    }
    case ui::EventType::kMouseMoved:
    case ui::EventType::kMouseEntered: {
      Widget* child = GetControlChildAt(event->location());
      Widget* previous = mouse_hover_child_.get();
      if (previous && previous != child) {
        // Reset before the exit is forwarded, so the old child is not sent a second one.
        mouse_hover_child_.reset();
        forward(previous, ui::EventType::kMouseExited);
      }
      if (!child) {
        return false;
      }
      mouse_hover_child_ = child->GetWeakPtr();
      // The pointer left this widget's own views for the child.
      if (hovered_view_) {
        View* left = hovered_view_;
        hovered_view_ = nullptr;
        left->OnMouseExited(ui::MouseEvent(ui::EventType::kMouseExited,
                                           ToLocal(left, event->location()), event->flags()));
      }
      // Sent as a move even if an enter came in, because a widget updates its hovered view on
      // moves and does nothing for an enter at that stage.
      forward(child, ui::EventType::kMouseMoved);
      return true;
    }
    case ui::EventType::kMouseExited:
      if (Widget* previous = mouse_hover_child_.get()) {
        mouse_hover_child_.reset();
        forward(previous, ui::EventType::kMouseExited);
      }
      // Not used up: OnMouseEvent goes on to send the exit to this widget's own hovered view.
      return false;
    default:
      return false;
  }
}

bool Widget::HandleWindowMove(ui::MouseEvent* event) {
  const gfx::Point screen(bounds_.x() + event->location().x, bounds_.y() + event->location().y);
  if (window_move_press_) {
    if (event->type() != ui::EventType::kMouseDragged &&
        event->type() != ui::EventType::kMouseReleased) {
      return false;
    }
    // Uses screen points, because widget coordinates shift as the window moves. From origin (100,
    // 50) and a press at screen (120, 60), a pointer at (125, 64) puts the origin at (105, 54).
    // The release moves the window too, before the move ends.
    SetBounds(gfx::Rect(window_move_origin_.x + screen.x - window_move_press_->x,
                        window_move_origin_.y + screen.y - window_move_press_->y, bounds_.width(),
                        bounds_.height()));
    if (event->type() == ui::EventType::kMouseReleased) {
      window_move_press_.reset();
    }
    event->SetHandled();
    return true;
  }
  // A child lying over the caption gets the press itself, so it must not start a move.
  if (event->type() != ui::EventType::kMousePressed || GetControlChildAt(event->location())) {
    return false;
  }
  const int component = GetNonClientComponent(event->location());
  // The press is swallowed: neither the views nor a control child hears it.
  if (component == HTNOWHERE) {
    event->SetHandled();
    return true;
  }
  // Other parts of the frame, and presses of other buttons on the caption, go on to the views.
  if (component != HTCAPTION || !event->IsLeftMouseButton()) {
    return false;
  }
  window_move_press_ = screen;
  window_move_origin_ = bounds_.origin();
  event->SetHandled();
  return true;
}

void Widget::OnMouseWheelEvent(ui::MouseWheelEvent* event) {
  if (!root_view_) {
    return;
  }
  LayoutRootViewIfNecessary();
  // Goes straight to the root's walk: monitors, a running drag and the capture play no part here.
  if (root_view_->OnMouseWheel(*event)) {
    event->SetHandled();
  }
}

void Widget::OnKeyEvent(ui::KeyEvent* event) {
  const base::WeakPtr<Widget> alive = GetWeakPtr();
  TellEventMonitors(*event);
  if (!alive) {
    return;
  }
  // IsDragging asks about the whole process, so Escape in this widget also ends a drag that began
  // in another. The focus manager does not see that key.
  if (IsDragging() && event->type() == ui::EventType::kKeyPressed &&
      event->key_code() == ui::VKEY_ESCAPE) {
    CancelShellDrag();
    event->SetHandled();
    return;
  }
  // A false return means the focus manager used the key, hence the negation.
  if (!focus_manager_->OnKeyEvent(*event)) {
    event->SetHandled();
  }
}

void Widget::OnGestureEvent(ui::GestureEvent* event) {
  if (!root_view_) {
    return;
  }
  LayoutRootViewIfNecessary();
  // A view that takes the gesture may remove itself (a tapped button that
  // closes its row): nothing of it is read after a handled call.
  for (View* view = root_view_->GetEventHandlerForPoint(event->location()); view;
       view = view->parent()) {
    // Each view gets its own copy in its own coordinates, and only the handled mark is carried
    // back to the caller's event.
    ui::GestureEvent local(event->type(), ToLocal(view, event->location()), event->flags(),
                           event->scroll_y());
    view->OnGestureEvent(&local);
    if (local.handled()) {
      event->SetHandled();
      break;
    }
  }
}

std::unique_ptr<gfx::Canvas> Widget::Paint(float device_scale_factor) {
  // The canvas has the size of the widget's bounds. Before Init there is no root view, so it is
  // returned with nothing drawn on it.
  auto canvas = std::make_unique<gfx::Canvas>(bounds_.size(), device_scale_factor, false);
  if (root_view_) {
    LayoutRootViewIfNecessary();
    root_view_->Paint(canvas.get());
  }
  return canvas;
}

}  // namespace views
