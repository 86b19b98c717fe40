// A dialog: a title, the dialog's own view, and a row of buttons (OK and
// Cancel, as the dialog asks), in a widget of its own. Accepting or
// cancelling runs the dialog's callback once and closes the widget.
// BubbleDialogDelegateView is a dialog that points at an anchor view and
// opens next to it.
#ifndef UI_VIEWS_WINDOW_DIALOG_DELEGATE_H_
#define UI_VIEWS_WINDOW_DIALOG_DELEGATE_H_

#include <memory>
#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/time/time.h"
#include "ui/views/view.h"
#include "ui/views/widget/widget.h"

namespace views {

class Button;
class MdTextButton;

class DialogDelegateView : public View {
  METADATA_HEADER(DialogDelegateView, View)

 public:
  enum Buttons { kNone = 0, kOk = 1 << 0, kCancel = 1 << 1 };

  DialogDelegateView();
  ~DialogDelegateView() override;

  void SetTitle(const std::u16string& title) { title_ = title; }
  const std::u16string& GetTitle() const { return title_; }
  void SetButtons(int buttons) { buttons_ = buttons; }
  int GetButtons() const { return buttons_; }
  void SetButtonLabel(Buttons button, const std::u16string& label);
  std::u16string GetButtonLabel(Buttons button) const;
  void SetAcceptCallback(base::OnceClosure callback) { accept_ = std::move(callback); }
  void SetCancelCallback(base::OnceClosure callback) { cancel_ = std::move(callback); }
  // Runs once when the dialog's widget closes, however it closes (accept,
  // cancel or the widget closed), after the accept or cancel callback.
  void RegisterWindowClosingCallback(base::OnceClosure callback) {
    window_closing_ = std::move(callback);
  }
  void WindowClosing();

  // Runs the callback and closes the dialog's widget.
  void Accept();
  void Cancel();
  // Whether the accept or cancel handler ran (else it closed otherwise).
  bool is_done() const { return done_; }

  // A view shown under the buttons, across the dialog (a footnote).
  void SetFootnoteView(std::unique_ptr<View> footnote) { footnote_ = std::move(footnote); }
  // The dialog's contents get this width, whatever they prefer (0: their
  // preferred width).
  void set_fixed_width(int width) { fixed_width_ = width; }
  int fixed_width() const { return fixed_width_; }
  void set_buttons_insets(const gfx::Insets& insets) { buttons_insets_ = insets; }
  // Presses of the dialog's buttons within this long of the dialog being
  // shown are ignored: a click meant for what was there before must not
  // answer the dialog.
  static constexpr base::TimeDelta kInputProtectionInterval = base::Milliseconds(500);
  // Starts the protection again: the dialog shows anew after it was hidden,
  // under a pointer that may be busy with what was there.
  void RestartInputProtection() { shown_at_ = base::TimeTicks::Now(); }
  // Turns the protection off (tests that click at once).
  static void SetInputProtectionDisabledForTesting(bool disabled);

  // A widget holding the dialog under its title, with its buttons below;
  // sized to fit.
  static std::unique_ptr<Widget> CreateDialogWidget(std::unique_ptr<DialogDelegateView> dialog,
                                                    Widget* parent);
  // The first dialog of class `T` (or derived) in the open child widgets
  // `parent` owns, or null.
  template <typename T>
  static T* FindOpenDialog(Widget* parent) {
    return static_cast<T*>(FindOpenDialogImpl(parent, T::MetaData()));
  }

 protected:
  virtual Widget::InitParams::Type GetWidgetType() const {
    return Widget::InitParams::Type::kWindow;
  }
  // Where the widget opens, once its size is known.
  virtual gfx::Point GetWidgetOrigin(const gfx::Size& size) const { return {}; }
  // The view around the dialog: title, the dialog, buttons, footnote. A
  // plain panel by default; bubbles draw their own frame.
  virtual std::unique_ptr<View> CreateFrameView();

 private:
  static DialogDelegateView* FindOpenDialogImpl(Widget* parent,
                                                const ui::metadata::ClassMetaData* meta);

  // From the button row: a press, unless the dialog has just been shown.
  void ButtonPressed(Buttons button);

  std::unique_ptr<View> footnote_;
  int fixed_width_ = 0;
  gfx::Insets buttons_insets_;
  base::TimeTicks shown_at_;
  std::u16string title_;
  int buttons_ = kOk | kCancel;
  std::u16string ok_label_ = u"OK";
  std::u16string cancel_label_ = u"Cancel";
  base::OnceClosure accept_;
  base::OnceClosure cancel_;
  base::OnceClosure window_closing_;
  bool done_ = false;
};

// A bubble follows its anchor view: when the anchor leaves its widget (it
// is removed or destroyed), the bubble forgets it and closes.
// The border of a bubble: rounded, in the bubble's colour, with an arrow
// towards the anchor when the arrow is visible (its room is part of the
// insets). Subclasses may paint the arrow their own way.
class BubbleBorder : public Border {
 public:
  static constexpr int kArrowHeight = 8;
  static constexpr int kArrowWidth = 18;

  BubbleBorder(int arrow, bool visible_arrow, int corner_radius, SkColor color);
  ~BubbleBorder() override;

  int arrow() const { return arrow_; }
  bool visible_arrow() const { return visible_arrow_; }
  void set_visible_arrow(bool visible);
  int corner_radius() const { return corner_radius_; }
  void set_corner_radius(int radius) { corner_radius_ = radius; }
  SkColor color() const { return color_; }
  // Where the arrow is, in the painted view's coordinates.
  const gfx::Rect& visible_arrow_rect() const { return arrow_rect_; }
  void set_visible_arrow_rect(const gfx::Rect& rect) { arrow_rect_ = rect; }
  // The body's rectangle inside `bounds` (bounds less the arrow's strip).
  gfx::Rect GetBodyBounds(const gfx::Rect& bounds) const;
  // Border:
  void Paint(gfx::Canvas* canvas, const View* view) const override;
  // The arrow alone (the body is the frame's background).
  virtual void PaintArrow(gfx::Canvas* canvas, const View* view) const;

 private:
  int arrow_;
  bool visible_arrow_;
  int corner_radius_;
  SkColor color_;
  gfx::Rect arrow_rect_;
};

// A bubble closes when it loses the activation, or when the window it hangs
// from loses it while the bubble is not the active one (another window took
// it), unless told not to (set_close_on_deactivate(false), or while a pin
// is held). Hiding a bubble is no deactivation: it stays to show again.
class BubbleDialogDelegateView : public DialogDelegateView, public WidgetRemovalsObserver {
  METADATA_HEADER(BubbleDialogDelegateView, DialogDelegateView)

 public:
  enum class Arrow {
    kTopLeft,
    kTopRight,
    kBottomLeft,
    kBottomRight,
    kLeftTop,
    kRightTop,
    kTopCenter,
    kBottomCenter,
    kNone,
  };

  BubbleDialogDelegateView(View* anchor_view, Arrow arrow);
  ~BubbleDialogDelegateView() override;

  View* GetAnchorView() const { return anchor_view_; }
  void SetAnchorView(View* anchor_view);
  Arrow arrow() const { return arrow_; }
  void set_arrow(Arrow arrow) { arrow_ = arrow; }
  void set_color(SkColor color) { color_ = color; }
  std::optional<SkColor> color() const { return color_; }
  void set_corner_radius(int radius) { corner_radius_ = radius; }
  int corner_radius() const { return corner_radius_; }
  // Whether the frame draws the arrow that points at the anchor.
  void set_visible_arrow(bool visible) { visible_arrow_ = visible; }
  bool visible_arrow() const { return visible_arrow_; }
  // The arrow's rectangle in the bubble widget's coordinates, for the
  // bubble at `bubble_bounds` (screen coordinates).
  gfx::Rect GetArrowRect(const gfx::Rect& bubble_bounds) const;

  // WidgetRemovalsObserver:
  void OnWillRemoveView(Widget* widget, View* view) override;

  // Closing on deactivation.
  void set_close_on_deactivate(bool close) { close_on_deactivate_ = close; }
  bool close_on_deactivate() const { return close_on_deactivate_; }
  // Keeps the bubble open on deactivation while it lives, whatever the flag.
  class CloseOnDeactivatePin {
   public:
    explicit CloseOnDeactivatePin(base::WeakPtr<BubbleDialogDelegateView> bubble);
    CloseOnDeactivatePin(const CloseOnDeactivatePin&) = delete;
    CloseOnDeactivatePin& operator=(const CloseOnDeactivatePin&) = delete;
    ~CloseOnDeactivatePin();

   private:
    base::WeakPtr<BubbleDialogDelegateView> bubble_;
  };
  [[nodiscard]] std::unique_ptr<CloseOnDeactivatePin> PreventCloseOnDeactivate();
  // The flag, and no pin held.
  bool ShouldCloseOnDeactivate() const { return close_on_deactivate_ && pins_ == 0; }


  // While the bubble shows, `button` (its anchor, as a rule) looks pressed:
  // its ink drop is held activated, and let go when the bubble hides or
  // closes. Null: no button. A button that goes away first is forgotten.
  void SetHighlightedButton(Button* button);
  Button* highlighted_button() const { return button_highlighter_.button(); }

  // The bubble's border, made for the frame (subclasses may replace it).
  virtual std::unique_ptr<BubbleBorder> CreateBubbleBorder() const;
  // The frame's border once the widget is made (owned by the frame).
  BubbleBorder* GetBubbleBorder() const { return bubble_border_; }

  static std::unique_ptr<Widget> CreateBubble(std::unique_ptr<BubbleDialogDelegateView> bubble);

 protected:
  Widget::InitParams::Type GetWidgetType() const override {
    return Widget::InitParams::Type::kBubble;
  }
  gfx::Point GetWidgetOrigin(const gfx::Size& size) const override;
  std::unique_ptr<View> CreateFrameView() override;

 private:
  View* anchor_view_ = nullptr;
  Widget* anchor_widget_ = nullptr;
  Arrow arrow_;
  std::optional<SkColor> color_;
  int corner_radius_ = 8;
  bool visible_arrow_ = false;
  BubbleBorder* bubble_border_ = nullptr;
  // Watches the bubble's own widget and its anchor's for the activation
  // (a member of its own, so that subclasses may observe widgets too).
  class ActivationWatcher : public WidgetObserver {
   public:
    explicit ActivationWatcher(BubbleDialogDelegateView* bubble) : bubble_(bubble) {}
    ~ActivationWatcher() override;
    void Watch(Widget* own, Widget* anchor);
    void OnWidgetActivationChanged(Widget* widget, bool active) override;
    void OnWidgetDestroying(Widget* widget) override;

   private:
    BubbleDialogDelegateView* const bubble_;
    // Weak: either may go first.
    base::WeakPtr<Widget> own_;
    base::WeakPtr<Widget> anchor_;
  };
  ActivationWatcher activation_watcher_{this};
  // Holds the highlighted button's ink drop activated while the bubble's
  // widget is visible.
  class ButtonHighlighter : public WidgetObserver, public ViewObserver {
   public:
    ButtonHighlighter() = default;
    ~ButtonHighlighter() override;
    Button* button() const { return button_; }
    void SetButton(Button* button);
    void Watch(Widget* own);
    // WidgetObserver:
    void OnWidgetVisibilityChanged(Widget* widget, bool visible) override;
    void OnWidgetClosing(Widget* widget) override;
    void OnWidgetDestroying(Widget* widget) override;
    // ViewObserver:
    void OnViewIsDeleting(View* observed_view) override;

   private:
    void Update(bool showing);

    Button* button_ = nullptr;
    base::WeakPtr<Widget> own_;
    bool highlighted_ = false;
  };
  ButtonHighlighter button_highlighter_;
  bool close_on_deactivate_ = true;
  int pins_ = 0;
  base::WeakPtrFactory<BubbleDialogDelegateView> bubble_weak_factory_{this};
};

}  // namespace views

#endif  // UI_VIEWS_WINDOW_DIALOG_DELEGATE_H_
