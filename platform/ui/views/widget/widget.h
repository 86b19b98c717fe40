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
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "ui/base/hit_test.h"
#include "ui/base/interaction/element_tracker.h"
#include "ui/color/color_provider.h"
#include "ui/color/theme_supplier.h"
#include "ui/events/event.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/native_theme/native_theme.h"
#include "ui/views/view.h"
#include "ui/views/widget/native_window_property_key.h"

namespace views {

class EventMonitor;
class FocusManager;
class View;
class Widget;
class WidgetDelegate;

class WidgetObserver {
 public:
  virtual ~WidgetObserver() = default;

  virtual void OnWidgetClosing(Widget* widget) {}
  // The widget's destructor has started; its views are still there.
  virtual void OnWidgetDestroying(Widget* widget) {}
  virtual void OnWidgetVisibilityChanged(Widget* widget, bool visible) {}
  virtual void OnWidgetActivationChanged(Widget* widget, bool active) {}
  virtual void OnWidgetBoundsChanged(Widget* widget, const gfx::Rect& new_bounds) {}
  // The widget's colours were rebuilt (ThemeChanged) and its views told.
  virtual void OnWidgetThemeChanged(Widget* widget) {}
  // A mouse press reached the widget (widget coordinates), before any view
  // sees it.
  virtual void OnWidgetMousePressed(Widget* widget, const gfx::Point& location) {}
};

// Told, while the view is still in the tree, that a view is leaving the
// widget (removed or destroyed with its subtree). Holders of pointers into
// the tree that are not views (a bubble's anchor) listen here.
class WidgetRemovalsObserver {
 public:
  virtual ~WidgetRemovalsObserver() = default;
  virtual void OnWillRemoveView(Widget* widget, View* view) = 0;
};

namespace internal {

// The top of a widget's view tree: knows its widget, fills it, and holds
// the contents view. A widget may make a subclass of its own
// (Widget::CreateRootView).
class RootView : public View {
  METADATA_HEADER(RootView, View)

 public:
  explicit RootView(Widget* widget);
  ~RootView() override;

  Widget* GetWidget() override { return widget_; }
  // The wheel goes to the view under the pointer, then to its ancestors
  // until one takes it.
  bool OnMouseWheel(const ui::MouseWheelEvent& event) override;

 private:
  Widget* const widget_;
};

}  // namespace internal

class Widget {
 public:
  struct InitParams {
    enum class Type { kWindow, kPopup, kMenu, kBubble, kControl, kTooltip };

    InitParams();
    explicit InitParams(Type type);
    InitParams(InitParams&&);
    ~InitParams();

    Type type = Type::kWindow;
    gfx::Rect bounds;
    std::string name;
    ui::ColorProvider::ColorMode color_mode = ui::ColorProvider::ColorMode::kLight;
    // Mixers of the widget's kind (a browser window's), run right after
    // the toolkit's and before the embedder's hook.
    std::vector<void (*)(ui::ColorProvider*, ui::ColorProvider::ColorMode)> kind_color_mixers;
    // The window's own theme, whose mixers run after everyone else's.
    scoped_refptr<ui::ThemeSupplier> custom_theme;
    // Owned by the widget when set.
    std::unique_ptr<WidgetDelegate> delegate;
    Widget* parent = nullptr;
    // Right-to-left: the views are mirrored.
    bool rtl = false;
    // Shown without taking the activation from the window that has it.
    bool activatable = true;
  };

  // Why a widget closed.
  enum class ClosedReason {
    kUnspecified,
    kEscKeyPressed,
    kCloseButtonClicked,
    kLostFocus,
    kCancelButtonClicked,
    kAcceptButtonClicked,
  };

  Widget();
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;
  virtual ~Widget();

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
  // The widget's own theme; null for none.
  const ui::ThemeSupplier* GetCustomTheme() const { return custom_theme_.get(); }
  const scoped_refptr<ui::ThemeSupplier>& custom_theme() const { return custom_theme_; }
  // Puts `theme` (null for none) in place of the widget's theme and runs
  // ThemeChanged.
  void SetCustomTheme(scoped_refptr<ui::ThemeSupplier> theme);
  ui::ColorProvider::ColorMode color_mode() const { return color_mode_; }

  // The native theme the widget's colours follow: its own when set, else
  // its parent's, else the system's.
  virtual ui::NativeTheme* GetNativeTheme() const;
  void SetNativeTheme(ui::NativeTheme* theme) { native_theme_ = theme; }
  // Rebuilds the colours (the mode from the native theme) and tells every
  // view (OnThemeChanged), then the observers.
  void ThemeChanged();

  bool IsRTL() const { return rtl_; }
  void SetRTL(bool rtl);

  // Named elements of this widget's views (button activations).
  ui::ElementTracker* element_tracker() { return &element_tracker_; }

  void AddObserver(WidgetObserver* observer);
  void RemoveObserver(WidgetObserver* observer);
  bool HasObserver(const WidgetObserver* observer) const;
  void AddRemovalsObserver(WidgetRemovalsObserver* observer);
  void RemoveRemovalsObserver(WidgetRemovalsObserver* observer);

  // Activation. A widget paints as active while it is active or while a
  // lock is held (a bubble keeps its anchor window looking active).
  void Activate();
  void Deactivate();
  bool IsActive() const { return active_; }
  class PaintAsActiveLock {
   public:
    explicit PaintAsActiveLock(Widget* widget);
    PaintAsActiveLock(const PaintAsActiveLock&) = delete;
    PaintAsActiveLock& operator=(const PaintAsActiveLock&) = delete;
    ~PaintAsActiveLock();

   private:
    base::WeakPtr<Widget> widget_;
  };
  [[nodiscard]] std::unique_ptr<PaintAsActiveLock> LockPaintAsActive();
  bool ShouldPaintAsActive() const;
  // The widget at the top of this one's parent chain (this one when it has
  // no parent): the window a bubble or child widget belongs to.
  Widget* GetTopLevelWidget() {
    Widget* top = this;
    while (top->parent()) {
      top = top->parent();
    }
    return top;
  }
  bool IsFullscreen() const { return fullscreen_; }
  void SetFullscreen(bool fullscreen);

  // Mouse capture: every mouse event goes to `view` until released.
  void SetCapture(View* view);
  void ReleaseCapture();
  View* GetCaptureView() const { return capture_view_; }
  View* GetHoveredViewForTesting() const { return hovered_view_; }

  // Drag and drop (see DragSession): starts a drag of `data` from `source`
  // (a view of this widget; null for data from outside, such as files a
  // test drops in). `operations`: DragDropTypes::DragOperation bits.
  void RunShellDrag(View* source, std::unique_ptr<ui::OSExchangeData> data, int operations);
  // Whether a drag runs (from any widget), and ends it without a drop.
  static bool IsDragging();
  static void CancelShellDrag();
  View* GetPressedViewForTesting() const { return pressed_view_; }

  // Native-window properties: values kept on the window under a typed key
  // (see NativeWindowPropertyKey), so a value is read back only as the type
  // it was set as. Setting null clears the value.
  template <typename T>
  void SetNativeWindowProperty(const NativeWindowPropertyKey<T>& key, T* value) {
    SetNativeWindowPropertyImpl(&key, value);
  }
  template <typename T>
  T* GetNativeWindowProperty(const NativeWindowPropertyKey<T>& key) const {
    return static_cast<T*>(GetNativeWindowPropertyImpl(&key));
  }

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
  // The whole window drawn at `opacity` (0 to 1; its root view's).
  void SetOpacity(float opacity);
  void Hide();
  bool IsVisible() const { return visible_; }
  // Shown without taking the activation.
  void ShowInactive();
  // Closes the widget; the delegate hears it once.
  void Close();
  void CloseWithReason(ClosedReason reason);
  ClosedReason closed_reason() const { return closed_reason_; }
  bool IsClosed() const { return closed_; }
  // Lays out the views marked as needing it (a flush of the layout pass).
  void LayoutRootViewIfNecessary();

  // Events in widget coordinates. A visible child widget of type kControl
  // lies over this one: the mouse events over it are its own (a press
  // there keeps the drag and the release that follow). A left press on a
  // caption point (GetNonClientComponent) moves the window with the drag
  // that follows; a press on no window part is dropped.
  void OnMouseEvent(ui::MouseEvent* event);
  void OnMouseWheelEvent(ui::MouseWheelEvent* event);
  void OnKeyEvent(ui::KeyEvent* event);
  void OnGestureEvent(ui::GestureEvent* event);

  // The window part at `point` (widget coordinates): the delegate's
  // answer, the client area without one.
  int GetNonClientComponent(const gfx::Point& point) const;
  // The open, visible control child over `point` (widget coordinates),
  // the last made first; null for none.
  Widget* GetControlChildAt(const gfx::Point& point) const;

  // Draws the widget's views into a canvas of the widget's size, for a
  // display of `device_scale_factor` (its surface that many times larger).
  std::unique_ptr<gfx::Canvas> Paint(float device_scale_factor = 1.0f);

  // Whether the pointer is over the widget (since an event over it and no
  // exit after).
  bool IsMouseInside() const { return mouse_inside_; }
  // EventMonitor's: monitors hear the widget's mouse and key events first.
  void AddEventMonitor(EventMonitor* monitor);
  void RemoveEventMonitor(EventMonitor* monitor);

  base::WeakPtr<Widget> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

 protected:
  // The root of the view tree, made by Init.
  virtual std::unique_ptr<internal::RootView> CreateRootView();
  // Init's first step: a subclass may fill in what it always takes from
  // elsewhere.
  virtual void AdjustInitParams(InitParams* params) {}

 private:
  friend class View;
  void SetContentsViewImpl(std::unique_ptr<View> view);
  void SetNativeWindowPropertyImpl(const void* key, void* value);
  void* GetNativeWindowPropertyImpl(const void* key) const;
  // From View: `view`'s subtree is leaving the tree; it is still alive.
  void ViewRemovedFromWidget(View* view);
  // From View: `view` is being hidden.
  void ViewHidden(View* view);
  void SetActive(bool active);
  void BuildColors();
  void UpdateHover(const gfx::Point& location, int flags);
  // Tells the monitors of `event`, and of the window being entered when it
  // is the first event over it.
  void NotifyEventMonitors(const ui::MouseEvent& event);
  // Hands `event` to each monitor still registered when its turn comes.
  void TellEventMonitors(const ui::Event& event);
  // Hands `event` to the control child it belongs to; false when it is
  // this widget's own.
  bool RouteToControlChild(ui::MouseEvent* event);
  // A caption press moves the window until its release; true when
  // `event` was part of such a move.
  bool HandleWindowMove(ui::MouseEvent* event);
  // A drag from the pressed view past the threshold starts a shell drag;
  // true when it did.
  bool MaybeStartShellDrag(const ui::MouseEvent& event);
  // The nearest enabled view at `location` that allows a drag from there.
  View* FindDragCandidate(const gfx::Point& location) const;
  // The three steps of a press, its drags and its release, and the path of
  // every mouse event while a view holds the capture.
  void DispatchMousePressed(ui::MouseEvent* event);
  void DispatchMouseDragged(ui::MouseEvent* event);
  void DispatchMouseReleased(ui::MouseEvent* event);
  void DispatchToCaptureView(ui::MouseEvent* event);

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
  // By key object: two keys of one name never share a value.
  std::map<const void*, void*> properties_;
  std::vector<std::unique_ptr<Widget>> owned_children_;
  gfx::Rect bounds_;
  ui::ColorProvider::ColorMode color_mode_ = ui::ColorProvider::ColorMode::kLight;
  std::vector<void (*)(ui::ColorProvider*, ui::ColorProvider::ColorMode)> kind_color_mixers_;
  ui::NativeTheme* native_theme_ = nullptr;
  ui::ElementTracker element_tracker_;
  base::ObserverList<WidgetObserver>::Unchecked observers_;
  base::ObserverList<WidgetRemovalsObserver>::Unchecked removals_observers_;
  // The view that took the last mouse press gets its release and drags.
  // These three are cleared when their view leaves the tree.
  View* pressed_view_ = nullptr;
  View* hovered_view_ = nullptr;
  View* capture_view_ = nullptr;
  // The view being handed a press, while its handler runs; cleared when it
  // leaves the tree (or is hidden) meanwhile.
  View* press_target_ = nullptr;
  // The view under the last press that allows drags there, and the press
  // point (widget coordinates); cleared with the view.
  View* drag_candidate_ = nullptr;
  gfx::Point drag_press_point_;
  std::vector<EventMonitor*> event_monitors_;
  // The control child that took the last press, until its release; the
  // one the pointer is over.
  base::WeakPtr<Widget> mouse_press_child_;
  base::WeakPtr<Widget> mouse_hover_child_;
  // While a caption press moves the window: the pointer and the window's
  // origin at the press, in screen coordinates.
  std::optional<gfx::Point> window_move_press_;
  gfx::Point window_move_origin_;
  bool mouse_inside_ = false;
  bool visible_ = false;
  bool closed_ = false;
  bool destroying_ = false;
  bool rtl_ = false;
  bool active_ = false;
  bool activatable_ = true;
  bool fullscreen_ = false;
  int paint_as_active_locks_ = 0;
  ClosedReason closed_reason_ = ClosedReason::kUnspecified;
  base::WeakPtrFactory<Widget> weak_factory_{this};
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
  // The window part at `point` (widget coordinates): HTCAPTION drags
  // the window, HTNOWHERE takes nothing.
  virtual int GetNonClientComponent(const gfx::Point& point) { return HTCLIENT; }
};

}  // namespace views

#endif  // UI_VIEWS_WIDGET_WIDGET_H_
