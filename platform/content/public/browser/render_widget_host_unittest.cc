#include "content/public/browser/render_widget_host.h"

#include <memory>
#include <vector>

#include "base/functional/bind.h"
#include "gtest/gtest.h"

namespace content {
namespace {

NativeWebKeyboardEvent Key(int code) {
  NativeWebKeyboardEvent event;
  event.windows_key_code = code;
  return event;
}

// Callbacks see the input in the order they came; the first that handles
// an event keeps it from the page and from the callbacks after it.
TEST(RenderWidgetHostTest, TheFirstCallbackThatHandlesAnEventSwallowsIt) {
  RenderWidgetHost widget;
  std::vector<int> seen;
  const RenderWidgetHost::KeyPressEventCallback first = base::BindRepeating(
      [](std::vector<int>* seen, const NativeWebKeyboardEvent& event) {
        seen->push_back(1);
        return event.windows_key_code == 65;
      },
      &seen);
  const RenderWidgetHost::KeyPressEventCallback second = base::BindRepeating(
      [](std::vector<int>* seen, const NativeWebKeyboardEvent&) {
        seen->push_back(2);
        return false;
      },
      &seen);
  widget.AddKeyPressEventCallback(first);
  widget.AddKeyPressEventCallback(second);

  EXPECT_TRUE(widget.ForwardKeyboardEvent(Key(66)));
  EXPECT_EQ((std::vector<int>{1, 2}), seen);
  EXPECT_FALSE(widget.ForwardKeyboardEvent(Key(65)));
  EXPECT_EQ((std::vector<int>{1, 2, 1}), seen);
  EXPECT_EQ(1, widget.keyboard_events_to_page());

  // A copy of a callback removes it; removing one twice does nothing.
  RenderWidgetHost::KeyPressEventCallback copy = first;
  widget.RemoveKeyPressEventCallback(copy);
  widget.RemoveKeyPressEventCallback(copy);
  seen.clear();
  EXPECT_TRUE(widget.ForwardKeyboardEvent(Key(65)));
  EXPECT_EQ((std::vector<int>{2}), seen);
  EXPECT_EQ(2, widget.keyboard_events_to_page());
}

// A callback that removes another (or itself) while it runs: the removed
// one hears nothing more, not even of the event under way.
TEST(RenderWidgetHostTest, ACallbackMayRemoveCallbacksWhileItRuns) {
  RenderWidgetHost widget;
  int later_calls = 0;
  RenderWidgetHost::MouseEventCallback later =
      base::BindRepeating([](int* calls, const WebMouseEvent&) { return !!++*calls; },
                          &later_calls);
  RenderWidgetHost::MouseEventCallback remover;
  remover = base::BindRepeating(
      [](RenderWidgetHost* widget, RenderWidgetHost::MouseEventCallback* later,
         RenderWidgetHost::MouseEventCallback* self, const WebMouseEvent&) {
        widget->RemoveMouseEventCallback(*later);
        widget->RemoveMouseEventCallback(*self);
        return false;
      },
      &widget, &later, &remover);
  widget.AddMouseEventCallback(remover);
  widget.AddMouseEventCallback(later);
  WebMouseEvent click;
  click.type = WebMouseEvent::Type::kMouseDown;
  EXPECT_TRUE(widget.ForwardMouseEvent(click));
  EXPECT_EQ(0, later_calls);
  EXPECT_TRUE(widget.ForwardMouseEvent(click));
  EXPECT_EQ(2, widget.mouse_events_to_page());
}

// A callback may destroy the widget (its frame went): the event ends there.
TEST(RenderWidgetHostTest, ACallbackThatDestroysTheWidgetEndsTheEvent) {
  auto widget = std::make_unique<RenderWidgetHost>();
  int after = 0;
  widget->AddKeyPressEventCallback(base::BindRepeating(
      [](std::unique_ptr<RenderWidgetHost>* widget, const NativeWebKeyboardEvent&) {
        widget->reset();
        return false;
      },
      &widget));
  widget->AddKeyPressEventCallback(base::BindRepeating(
      [](int* after, const NativeWebKeyboardEvent&) { return !!++*after; }, &after));
  RenderWidgetHost* raw = widget.get();
  EXPECT_FALSE(raw->ForwardKeyboardEvent(Key(65)));
  EXPECT_EQ(nullptr, widget);
  EXPECT_EQ(0, after);
}

}  // namespace
}  // namespace content
