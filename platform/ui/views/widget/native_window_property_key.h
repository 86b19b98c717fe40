// Typed keys of the values a widget keeps on its native window.
#ifndef UI_VIEWS_WIDGET_NATIVE_WINDOW_PROPERTY_KEY_H_
#define UI_VIEWS_WIDGET_NATIVE_WINDOW_PROPERTY_KEY_H_

namespace views {

// The key of a value kept on a widget's native window: its name (as the
// window's code names it, "__BROWSER_VIEW__") and the type of the value. A
// key is one constant object; the widget keys values by that object, so a
// second key of the same name is another property.
//
//   inline constexpr views::NativeWindowPropertyKey<BrowserView>
//       kBrowserViewWindowProperty{"__BROWSER_VIEW__"};
//   widget->SetNativeWindowProperty(kBrowserViewWindowProperty, this);
template <typename T>
struct NativeWindowPropertyKey {
  const char* name;
};

}  // namespace views

#endif  // UI_VIEWS_WIDGET_NATIVE_WINDOW_PROPERTY_KEY_H_
