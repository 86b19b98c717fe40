#include "content/public/browser/render_widget_host.h"

#include <algorithm>

namespace content {
namespace {

template <typename Callback>
void RemoveOne(std::vector<Callback>& callbacks, const Callback& callback) {
  auto it = std::find(callbacks.begin(), callbacks.end(), callback);
  if (it != callbacks.end()) {
    callbacks.erase(it);
  }
}

// Runs the callbacks on a copy (they may change the list); true when one
// handled `event`. Stops when the host went away meanwhile.
template <typename Callback, typename Event>
bool AnyHandles(std::vector<Callback> callbacks, const std::vector<Callback>& live,
                const base::WeakPtr<RenderWidgetHost>& host, const Event& event) {
  for (const Callback& callback : callbacks) {
    // One removed by an earlier callback no longer hears anything.
    if (std::find(live.begin(), live.end(), callback) == live.end()) {
      continue;
    }
    if (callback.Run(event)) {
      return true;
    }
    if (!host) {
      return true;  // Nobody is left to give the event to.
    }
  }
  return false;
}

// The user's act on the page: a press, never a move, a release or a
// wheel; a key going down, never Escape (which the user presses to get
// away from the page) nor a browser shortcut.
bool IsActivating(const NativeWebKeyboardEvent& event) {
  constexpr int kEscapeKeyCode = 27;
  return (event.type == NativeWebKeyboardEvent::Type::kRawKeyDown ||
          event.type == NativeWebKeyboardEvent::Type::kKeyDown) &&
         event.windows_key_code != kEscapeKeyCode && !event.is_browser_shortcut;
}

bool IsActivating(const WebMouseEvent& event) {
  return event.type == WebMouseEvent::Type::kMouseDown;
}

}  // namespace

RenderWidgetHost::RenderWidgetHost() : RenderWidgetHost(base::RepeatingClosure()) {}
RenderWidgetHost::RenderWidgetHost(base::RepeatingClosure on_activating_input)
    : on_activating_input_(std::move(on_activating_input)) {}
RenderWidgetHost::~RenderWidgetHost() = default;

void RenderWidgetHost::AddKeyPressEventCallback(const KeyPressEventCallback& callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  key_press_callbacks_.push_back(callback);
}

void RenderWidgetHost::RemoveKeyPressEventCallback(const KeyPressEventCallback& callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  RemoveOne(key_press_callbacks_, callback);
}

void RenderWidgetHost::AddMouseEventCallback(const MouseEventCallback& callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  mouse_callbacks_.push_back(callback);
}

void RenderWidgetHost::RemoveMouseEventCallback(const MouseEventCallback& callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  RemoveOne(mouse_callbacks_, callback);
}

bool RenderWidgetHost::ForwardKeyboardEvent(const NativeWebKeyboardEvent& event) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto weak = weak_factory_.GetWeakPtr();
  if (AnyHandles(key_press_callbacks_, key_press_callbacks_, weak, event)) {
    return false;
  }
  ++keyboard_events_to_page_;
  if (on_activating_input_ && IsActivating(event)) {
    on_activating_input_.Run();
  }
  return true;
}

bool RenderWidgetHost::ForwardMouseEvent(const WebMouseEvent& event) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto weak = weak_factory_.GetWeakPtr();
  if (AnyHandles(mouse_callbacks_, mouse_callbacks_, weak, event)) {
    return false;
  }
  ++mouse_events_to_page_;
  if (on_activating_input_ && IsActivating(event)) {
    on_activating_input_.Run();
  }
  return true;
}

}  // namespace content
