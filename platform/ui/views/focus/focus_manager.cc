/*
 * Routes a widget's key events and tracks which of its views has the focus. OnKeyEvent tries focus
 * traversal, then accelerators, then the focused view, and stops at the first that uses the event.
 * Traversal collects the focusable views afresh each time and ends in SetFocusedView, which tells
 * the listeners and both views. Each accelerator maps to a list of targets already in calling
 * order, so ProcessAccelerator just walks it, and a list that becomes empty is removed with its
 * key.
 */
#include "ui/views/focus/focus_manager.h"

#include <algorithm>

#include "ui/views/view.h"
#include "ui/views/widget/widget.h"

namespace views {
namespace {

// Adds a parent before its children, which makes the tab order. A hidden view leaves out its whole
// subtree, but an unfocusable one is still searched.
void CollectFocusable(View* view, std::vector<View*>* out) {
  if (!view->GetVisible()) {
    return;
  }
  if (view->IsFocusable()) {
    out->push_back(view);
  }
  for (View* child : view->children()) {
    CollectFocusable(child, out);
  }
}

}  // namespace

FocusManager::FocusManager(Widget* widget) : widget_(widget) {}
FocusManager::~FocusManager() = default;

bool FocusManager::OnKeyEvent(const ui::KeyEvent& event) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A focused view that uses the key itself (Tab inside a field's popup)
  // keeps it from the traversal.
  const bool view_takes_it = focused_view_ && focused_view_->SkipDefaultKeyEventProcessing(event);
  // Shift is not among the excluded modifiers because it picks the direction. Tab with Control,
  // Alt or Command goes on to the accelerators.
  if (!view_takes_it && event.type() == ui::EventType::kKeyPressed &&
      event.key_code() == ui::VKEY_TAB &&
      !(event.flags() & (ui::EF_CONTROL_DOWN | ui::EF_ALT_DOWN | ui::EF_COMMAND_DOWN))) {
    AdvanceFocus(event.IsShiftDown());
    // Tab is used up here even if no view could take the focus.
    return false;
  }
  // Comes before the focused view, so a shortcut whose target takes it wins over typing. Unlike
  // the other two steps it is not limited to key presses.
  if (ProcessAccelerator(event.ToAccelerator())) {
    return false;
  }
  if (focused_view_ && event.type() == ui::EventType::kKeyPressed &&
      focused_view_->OnKeyPressed(event)) {
    return false;
  }
  return true;
}

void FocusManager::SetFocusedView(View* view) {
  if (view == focused_view_) {
    return;
  }
  View* previous = focused_view_;
  for (FocusChangeListener& listener : focus_change_listeners_) {
    listener.OnWillChangeFocus(previous, view);
  }
  // Set before the views are notified, so code that runs in NotifyBlurred already sees the new
  // focus.
  focused_view_ = view;
  if (previous) {
    previous->NotifyBlurred();
  }
  // NotifyBlurred may have moved or cleared the focus again; `view` is told only if it still holds
  // it. The listeners below get the current focused view for the same reason.
  if (focused_view_ && focused_view_ == view) {
    focused_view_->NotifyFocused();
  }
  for (FocusChangeListener& listener : focus_change_listeners_) {
    listener.OnDidChangeFocus(previous, focused_view_);
  }
}

void FocusManager::AddFocusChangeListener(FocusChangeListener* listener) {
  focus_change_listeners_.AddObserver(listener);
}

void FocusManager::RemoveFocusChangeListener(FocusChangeListener* listener) {
  focus_change_listeners_.RemoveObserver(listener);
}

std::vector<View*> FocusManager::FocusableViews() const {
  std::vector<View*> views;
  if (widget_->GetRootView()) {
    CollectFocusable(widget_->GetRootView(), &views);
  }
  return views;
}

void FocusManager::AdvanceFocus(bool reverse) {
  const std::vector<View*> views = FocusableViews();
  if (views.empty()) {
    return;
  }
  auto it = std::find(views.begin(), views.end(), focused_view_);
  size_t index;
  if (it == views.end()) {
    // No focused view, or one that is not in the list (hidden, say): start at the first view, or
    // at the last when going backwards.
    index = reverse ? views.size() - 1 : 0;
  } else {
    const size_t current = it - views.begin();
    // Adding the size before subtracting 1 keeps the unsigned value from wrapping. With three
    // views, going back from 0 gives (0 + 3 - 1) % 3 = 2.
    index = reverse ? (current + views.size() - 1) % views.size() : (current + 1) % views.size();
  }
  SetFocusedView(views[index]);
}

void FocusManager::ViewRemoved(View* view) {
  // Also covers a focused view deeper inside the subtree that goes.
  if (focused_view_ && view->Contains(focused_view_)) {
    // The view is going: it is not told that it lost the focus.
    focused_view_ = nullptr;
  }
}

void FocusManager::RegisterAccelerator(const ui::Accelerator& accelerator,
                                       AcceleratorPriority priority,
                                       ui::AcceleratorTarget* target) {
  std::vector<Registration>& targets = accelerators_[accelerator];
  for (const Registration& registration : targets) {
    // A target is listed once per shortcut. A repeat changes nothing, not even the priority, and a
    // single unregister ends it.
    if (registration.target == target) {
      return;
    }
  }
  // High-priority targets stay in front; a new target goes before the
  // older ones of its priority.
  auto position = targets.begin();
  // With [H1, N1], a new normal target gives [H1, N2, N1], and a new high one goes to the very
  // front. If no normal target exists, find_if returns the end.
  if (priority == AcceleratorPriority::kNormal) {
    position = std::find_if(targets.begin(), targets.end(), [](const Registration& r) {
      return r.priority == AcceleratorPriority::kNormal;
    });
  }
  targets.insert(position, {target, priority});
}

void FocusManager::UnregisterAccelerator(const ui::Accelerator& accelerator,
                                         ui::AcceleratorTarget* target) {
  auto it = accelerators_.find(accelerator);
  if (it == accelerators_.end()) {
    return;
  }
  std::erase_if(it->second, [target](const Registration& r) { return r.target == target; });
  if (it->second.empty()) {
    // IsAcceleratorRegistered looks only for the key, so an empty list left behind would still
    // count as registered.
    accelerators_.erase(it);
  }
}

void FocusManager::UnregisterAccelerators(ui::AcceleratorTarget* target) {
  for (auto it = accelerators_.begin(); it != accelerators_.end();) {
    std::erase_if(it->second, [target](const Registration& r) { return r.target == target; });
    // erase invalidates the iterator but returns the next one, so the loop advances here and not
    // in its header.
    it = it->second.empty() ? accelerators_.erase(it) : std::next(it);
  }
}

FocusManager::AcceleratorRegistration::AcceleratorRegistration(base::WeakPtr<FocusManager> manager,
                                                               const ui::Accelerator& accelerator,
                                                               ui::AcceleratorTarget* target)
    : manager_(std::move(manager)), accelerator_(accelerator), target_(target) {}

FocusManager::AcceleratorRegistration::~AcceleratorRegistration() {
  if (manager_) {
    manager_->UnregisterAccelerator(accelerator_, target_);
  }
}

std::unique_ptr<FocusManager::AcceleratorRegistration> FocusManager::RegisterAcceleratorScoped(
    const ui::Accelerator& accelerator, AcceleratorPriority priority,
    ui::AcceleratorTarget* target) {
  RegisterAccelerator(accelerator, priority, target);
  return std::make_unique<AcceleratorRegistration>(weak_factory_.GetWeakPtr(), accelerator,
                                                   target);
}

bool FocusManager::ProcessAccelerator(const ui::Accelerator& accelerator) {
  auto it = accelerators_.find(accelerator);
  if (it == accelerators_.end()) {
    return false;
  }
  // A copy: a target may register or unregister shortcuts while it runs.
  const std::vector<Registration> targets = it->second;
  for (const Registration& registration : targets) {
    if (registration.target->CanHandleAccelerators() &&
        registration.target->AcceleratorPressed(accelerator)) {
      return true;
    }
  }
  return false;
}

bool FocusManager::IsAcceleratorRegistered(const ui::Accelerator& accelerator) const {
  return accelerators_.contains(accelerator);
}

}  // namespace views
