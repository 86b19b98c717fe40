// The input side of a frame's page: the user's key presses and mouse
// events reach the page through it. Whoever wants to see input first (and
// perhaps keep it from the page) registers a callback; callbacks run in the
// order they were added, and the first that answers "handled" swallows the
// event. No page is painted here, so what reaches the page is only counted.
//
// Owned by its RenderFrameHost; UI thread.
#ifndef CONTENT_PUBLIC_BROWSER_RENDER_WIDGET_HOST_H_
#define CONTENT_PUBLIC_BROWSER_RENDER_WIDGET_HOST_H_

#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "content/public/common/input/web_input_event.h"

namespace content {

class RenderWidgetHost {
 public:
  // Answer true to swallow the event (the page does not get it).
  using KeyPressEventCallback = base::RepeatingCallback<bool(const NativeWebKeyboardEvent&)>;
  using MouseEventCallback = base::RepeatingCallback<bool(const WebMouseEvent&)>;

  RenderWidgetHost();
  // `on_activating_input` runs for each event that reaches the page as the
  // user's act on it (a button pressed, a key pressed that is no browser
  // shortcut, nor Escape): what lets the page open a window for the user.
  explicit RenderWidgetHost(base::RepeatingClosure on_activating_input);
  RenderWidgetHost(const RenderWidgetHost&) = delete;
  RenderWidgetHost& operator=(const RenderWidgetHost&) = delete;
  ~RenderWidgetHost();

  // Removal takes the callback that was added (a copy of it compares
  // equal); removing one that is not there does nothing. A callback may
  // remove itself or others while it runs.
  void AddKeyPressEventCallback(const KeyPressEventCallback& callback);
  void RemoveKeyPressEventCallback(const KeyPressEventCallback& callback);
  void AddMouseEventCallback(const MouseEventCallback& callback);
  void RemoveMouseEventCallback(const MouseEventCallback& callback);

  // The user's input: true when it reached the page.
  bool ForwardKeyboardEvent(const NativeWebKeyboardEvent& event);
  bool ForwardMouseEvent(const WebMouseEvent& event);

  // Events the page received.
  int keyboard_events_to_page() const { return keyboard_events_to_page_; }
  int mouse_events_to_page() const { return mouse_events_to_page_; }

 private:
  const base::RepeatingClosure on_activating_input_;
  std::vector<KeyPressEventCallback> key_press_callbacks_;
  std::vector<MouseEventCallback> mouse_callbacks_;
  int keyboard_events_to_page_ = 0;
  int mouse_events_to_page_ = 0;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<RenderWidgetHost> weak_factory_{this};
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_RENDER_WIDGET_HOST_H_
