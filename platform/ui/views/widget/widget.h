// A top-level surface: a window, a menu or a bubble. It owns its root view
// (which holds the contents view), its focus manager and its colour
// provider, keeps its native-window properties, and is where events enter
// the view tree. A headless widget is never put on screen; Paint draws it
// into a canvas of its size.
//
// Lives on the UI thread; owned by whoever created it.
#ifndef UI_VIEWS_WIDGET_WIDGET_H_
#define UI_VIEWS_WIDGET_WIDGET_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/sequence_checker.h"
#include "ui/color/color_provider.h"
#include "ui/color/theme_supplier.h"
#include "ui/events/event.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/geometry/rect.h"

namespace views {

class FocusManager;
class View;
class WidgetDelegate;

class Widget {
 public:
  struct InitParams {
    enum class Type { kWindow, kPopup, kMenu, kBubble };

    InitParams();
    explicit InitParams(Type type);
    InitParams(InitParams&&);
    ~InitParams();

    Type type = Type::kWindow;
    gfx::Rect bounds;
    std::string name;
    ui::ColorProvider::ColorMode color_mode = ui::ColorProvider::ColorMode::kLight;
    // The window's own theme, whose mixers run after everyone else's.
    scoped_refptr<ui::ThemeSupplier> custom_theme;
    // Owned by the widget when set.
    std::unique_ptr<WidgetDelegate> delegate;
    Widget* parent = nullptr;
  };

  Widget();
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;
  ~Widget();

  void Init(InitParams params);
  // The view the widget shows, filling it; replaces any earlier one.
  template <typename T>
  T* SetContentsView(std::unique_ptr<T> view) {
    T* raw = view.get();
    SetContentsViewImpl(std::move(view));
    return raw;
  }
  View* GetContentsView() const { return contents_view_; }
  View* GetRootView() const { return root_view_.get(); }
  FocusManager* GetFocusManager() const { return focus_manager_.get(); }
  WidgetDelegate* widget_delegate() const { return delegate_.get(); }
  Widget* parent() const { return parent_; }
  InitParams::Type type() const { return type_; }
  const std::string& GetName() const { return name_; }

  // Colours: the toolkit's mixers, the embedder's hook, if any, then the
  // custom theme's mixers.
  const ui::ColorProvider* GetColorProvider() const { return &color_provider_; }
  ui::ColorProvider* color_provider() { return &color_provider_; }
  using ColorMixerHook = void (*)(ui::ColorProvider* provider, ui::ColorProvider::ColorMode mode);
  // Run on the colour provider of every widget made after it is set.
  static void SetColorMixerHook(ColorMixerHook hook);
  // The theme the widget was made with; null for none.
  const ui::ThemeSupplier* GetCustomTheme() const { return custom_theme_.get(); }

  // Native-window properties: values kept by name for whoever knows them.
  void SetNativeWindowProperty(const std::string& name, void* value);
  void* GetNativeWindowProperty(const std::string& name) const;

  const gfx::Rect& GetWindowBoundsInScreen() const { return bounds_; }
  void SetBounds(const gfx::Rect& bounds);
  void SetSize(const gfx::Size& size) { SetBounds(gfx::Rect(bounds_.origin(), size)); }
  // Sizes the widget to its contents' preferred size.
  void SizeToContents();
  // Keeps `child` (a dialog or bubble opened over this widget) until this
  // widget goes; children closed earlier are dropped when the next one is
  // added.
  Widget* AddOwnedChildWidget(std::unique_ptr<Widget> child);
  // The owned children not yet closed, oldest first.
  std::vector<Widget*> GetOpenChildWidgets() const;

  void Show();
  void Hide();
  bool IsVisible() const { return visible_; }
  // Closes the widget; the delegate hears it once.
  void Close();
  bool IsClosed() const { return closed_; }
  void LayoutRootViewIfNecessary();

  // Events in widget coordinates.
  void OnMouseEvent(ui::MouseEvent* event);
  void OnKeyEvent(ui::KeyEvent* event);
  void OnGestureEvent(ui::GestureEvent* event);

  // Draws the widget's views into a canvas of the widget's size.
  std::unique_ptr<gfx::Canvas> Paint();

 private:
  void SetContentsViewImpl(std::unique_ptr<View> view);

  SEQUENCE_CHECKER(sequence_checker_);
  InitParams::Type type_ = InitParams::Type::kWindow;
  std::string name_;
  std::unique_ptr<WidgetDelegate> delegate_;
  Widget* parent_ = nullptr;
  std::unique_ptr<View> root_view_;
  View* contents_view_ = nullptr;
  std::unique_ptr<FocusManager> focus_manager_;
  ui::ColorProvider color_provider_;
  scoped_refptr<ui::ThemeSupplier> custom_theme_;
  std::map<std::string, void*> properties_;
  std::vector<std::unique_ptr<Widget>> owned_children_;
  gfx::Rect bounds_;
  // The view that took the last mouse press gets its release.
  View* pressed_view_ = nullptr;
  View* hovered_view_ = nullptr;
  bool visible_ = false;
  bool closed_ = false;
};

// What a widget's owner tells it: its title, whether it can close, and
// when it closed.
class WidgetDelegate {
 public:
  virtual ~WidgetDelegate() = default;

  virtual std::u16string GetWindowTitle() const { return {}; }
  // Asked before the widget closes; false keeps it open.
  virtual bool OnCloseRequested() { return true; }
  virtual void WindowClosing() {}
};

}  // namespace views

#endif  // UI_VIEWS_WIDGET_WIDGET_H_
