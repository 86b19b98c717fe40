/*
 * Builds a widget around a dialog view and runs its life from the first press to the close.
 * CreateDialogWidget stacks title, dialog, button row and footnote in a frame, sizes and places
 * the widget, and starts the clock that ButtonPressed checks before it passes a press to Accept or
 * Cancel. Those two share one done flag, so a single answer is given. Bubbles reuse that path
 * through virtual hooks for widget type, frame and origin, and CreateBubble then attaches the
 * activation watcher, the button highlighter and the arrow's rectangle, which need the finished
 * widget.
 */
#include "ui/views/window/dialog_delegate.h"

#include <algorithm>

#include "base/functional/bind.h"
#include "ui/display/screen.h"
#include "ui/views/animation/ink_drop.h"
#include "ui/views/controls/button/button.h"
#include "ui/views/controls/button/label_button.h"
#include "ui/views/controls/label.h"
#include "ui/views/layout/box_layout.h"

namespace views {
namespace {

// The widget's side of a dialog: the dialog view lives in the widget's
// tree, so this only points at it.
class DialogWidgetDelegate : public WidgetDelegate {
 public:
  explicit DialogWidgetDelegate(DialogDelegateView* dialog) : dialog_(dialog) {}
  std::u16string GetWindowTitle() const override { return dialog_->GetTitle(); }
  void WindowClosing() override { dialog_->WindowClosing(); }

 private:
  // Not owned. CreateDialogWidget hands the dialog itself to the frame, and this delegate goes to
  // the widget that holds that frame.
  DialogDelegateView* const dialog_;
};

// Shared by all dialogs and read at the moment of a press, so switching it also affects dialogs
// that are already open.
bool g_input_protection_disabled = false;

// The frame of a dialog's widget, which shows the dialog under its title,
// with its buttons and footnote below, at the dialog's fixed width.
class DialogFrameLayout : public LayoutManager {
 public:
  explicit DialogFrameLayout(int fixed_width) : fixed_width_(fixed_width) {}
  void Layout(View* host) override { column_.Layout(host); }
  gfx::Size GetPreferredSize(const View* host) const override {
    // Zero or less means no fixed width, and the box layout's own preferred size is used.
    if (fixed_width_ <= 0) {
      return column_.GetPreferredSize(host);
    }
    // The contents wrap at the fixed width: the height follows.
    int height = host->GetInsets().height() + 32;
    // Counts visible children so that the gap of 12 falls between them and not before the first.
    // With no host insets and visible heights 20, 100 and 36, the sum is 32 + 20 + (100 + 12) +
    // (36 + 12) = 212. Hidden children add neither height nor gap.
    int count = 0;
    for (const View* child : host->children()) {
      if (child->GetVisible()) {
        height += child->GetHeightForWidth(fixed_width_) + (count++ ? 12 : 0);
      }
    }
    // The fixed width is that of the contents, so the margins come on top: 300 gives 332 plus the
    // host's insets.
    return gfx::Size(fixed_width_ + 32 + host->GetInsets().width(), height);
  }

 private:
  // The inset of 16 and the spacing of 12 are repeated as 32 and 12 in GetPreferredSize. Change
  // them together, or the fixed-width size no longer matches what Layout places.
  BoxLayout column_{BoxLayout::Orientation::kVertical, gfx::Insets(16), 12};
  int fixed_width_;
};

}  // namespace

DialogDelegateView::DialogDelegateView() = default;
DialogDelegateView::~DialogDelegateView() = default;

// static
void DialogDelegateView::SetInputProtectionDisabledForTesting(bool disabled) {
  g_input_protection_disabled = disabled;
}

// Any value other than kOk addresses the cancel label. CreateDialogWidget reads the labels when it
// makes the buttons, so a label set later does not reach a button that exists.
void DialogDelegateView::SetButtonLabel(Buttons button, const std::u16string& label) {
  (button == kOk ? ok_label_ : cancel_label_) = label;
}

std::u16string DialogDelegateView::GetButtonLabel(Buttons button) const {
  return button == kOk ? ok_label_ : cancel_label_;
}

void DialogDelegateView::WindowClosing() {
  // Running the closure through std::move empties it, so a second call finds null and does
  // nothing.
  if (window_closing_) {
    std::move(window_closing_).Run();
  }
}

void DialogDelegateView::ButtonPressed(Buttons button) {
  // The comparison is strict: with the dialog shown at 1000 ms, a press at 1499 ms is dropped and
  // one at 1500 ms counts. Direct calls to Accept or Cancel do not pass through this check.
  if (!g_input_protection_disabled &&
      base::TimeTicks::Now() - shown_at_ < kInputProtectionInterval) {
    return;
  }
  button == kOk ? Accept() : Cancel();
}

void DialogDelegateView::Accept() {
  if (done_) {
    return;
  }
  // Set before the callback runs, so a callback that calls Accept or Cancel again returns at once
  // instead of answering twice.
  done_ = true;
  if (accept_) {
    std::move(accept_).Run();
  }
  // A dialog that is in no widget still runs its callback and becomes done; there is just nothing
  // to close.
  if (Widget* widget = GetWidget()) {
    widget->CloseWithReason(Widget::ClosedReason::kAcceptButtonClicked);
  }
}

// Mirrors Accept and shares its flag: once either has run, the other does nothing, so at most one
// of the two callbacks runs.
void DialogDelegateView::Cancel() {
  if (done_) {
    return;
  }
  done_ = true;
  if (cancel_) {
    std::move(cancel_).Run();
  }
  if (Widget* widget = GetWidget()) {
    widget->CloseWithReason(Widget::ClosedReason::kCancelButtonClicked);
  }
}

// static
DialogDelegateView* DialogDelegateView::FindOpenDialogImpl(Widget* parent,
                                                           const ui::metadata::ClassMetaData* meta) {
  if (!parent) {
    return nullptr;
  }
  for (Widget* child : parent->GetOpenChildWidgets()) {
    // The dialog is a child of the widget's frame.
    View* frame = child->GetContentsView();
    // Looks at the direct children of the frame, where CreateDialogWidget puts the dialog, and no
    // deeper. A widget without a contents view yields an empty list.
    for (View* view : frame ? frame->children() : std::vector<View*>()) {
      // The metadata check is what justifies the downcast here and the one to T in FindOpenDialog.
      // It holds as long as the class asked for derives from DialogDelegateView.
      if (view->GetClassMetaData()->IsSubclassOf(meta)) {
        return static_cast<DialogDelegateView*>(view);
      }
    }
  }
  return nullptr;
}

namespace {

// A dialog's panel: rounded, with a thin outline.
class DialogFrameView : public View {
 protected:
  void OnPaint(gfx::Canvas* canvas) override {
    canvas->FillRoundRect(GetLocalBounds(), 8, GetColor(ui::kColorDialogBackground));
    canvas->DrawRoundRect(GetLocalBounds(), 8, 1, SkColorSetARGB(0x33, 0, 0, 0));
  }
};

}  // namespace

std::unique_ptr<View> DialogDelegateView::CreateFrameView() {
  return std::make_unique<DialogFrameView>();
}

std::unique_ptr<Widget> DialogDelegateView::CreateDialogWidget(
    std::unique_ptr<DialogDelegateView> dialog, Widget* parent) {
  // Taken before ownership moves into the frame further down; from then on this pointer is the way
  // to reach the dialog.
  DialogDelegateView* raw = dialog.get();
  auto widget = std::make_unique<Widget>();
  Widget::InitParams params(raw->GetWidgetType());
  params.parent = parent;
  params.rtl = parent && parent->IsRTL();
  params.delegate = std::make_unique<DialogWidgetDelegate>(raw);
  if (parent) {
    params.custom_theme = const_cast<ui::ThemeSupplier*>(parent->GetCustomTheme());
  }
  widget->Init(std::move(params));

  // A virtual call: a bubble also creates its border in here and remembers it, which CreateBubble
  // relies on afterwards.
  std::unique_ptr<View> frame = raw->CreateFrameView();
  frame->SetLayoutManager(std::make_unique<DialogFrameLayout>(raw->fixed_width()));
  // The title is read once. An empty one gets no label, so it leaves no blank gap in the column.
  if (!raw->GetTitle().empty()) {
    auto* title = frame->AddChildView(std::make_unique<Label>(raw->GetTitle()));
    title->SetFontList(gfx::FontList().Derive(2, gfx::FontList::Weight::kSemibold));
  }
  frame->AddChildView(std::move(dialog));
  // The row is left out altogether when no button is asked for, since even an empty row would cost
  // a gap. Cancel is added before OK, which puts OK last in the row.
  if (raw->GetButtons() != kNone) {
    auto row = std::make_unique<View>();
    auto* row_layout = row->SetLayoutManager(
        std::make_unique<BoxLayout>(BoxLayout::Orientation::kHorizontal, raw->buttons_insets_, 8));
    row_layout->set_main_axis_alignment(LayoutAlignment::kEnd);
    if (raw->GetButtons() & kCancel) {
      // Unretained needs the dialog to be there whenever a button can be pressed. Both hang from
      // the same frame, so a change that moves either one elsewhere breaks this.
      row->AddChildView(std::make_unique<MdTextButton>(
          base::BindRepeating(&DialogDelegateView::ButtonPressed, base::Unretained(raw), kCancel),
          raw->GetButtonLabel(kCancel)));
    }
    if (raw->GetButtons() & kOk) {
      auto* ok = row->AddChildView(std::make_unique<MdTextButton>(
          base::BindRepeating(&DialogDelegateView::ButtonPressed, base::Unretained(raw), kOk),
          raw->GetButtonLabel(kOk)));
      ok->SetStyle(MdTextButton::Style::kProminent);
    }
    frame->AddChildView(std::move(row));
  }
  // The footnote moves into the frame, which leaves footnote_ null, so SetFootnoteView has no
  // effect on the widget after this point.
  if (raw->footnote_) {
    frame->AddChildView(std::move(raw->footnote_));
  }
  View* contents = widget->SetContentsView(std::move(frame));
  // Measured once all parts are in the frame. The origin comes after the size because a bubble
  // that opens above or to the left of its anchor subtracts its own height or width.
  const gfx::Size size = contents->GetPreferredSize();
  widget->SetBounds(gfx::Rect(raw->GetWidgetOrigin(size), size));
  // Protection counts from here, the end of creation. RestartInputProtection moves the start
  // forward for a later showing.
  raw->shown_at_ = base::TimeTicks::Now();
  return widget;
}

BEGIN_METADATA(DialogDelegateView, "ui/views/window/dialog_delegate")

namespace {

using Arrow = BubbleDialogDelegateView::Arrow;

// The arrow names the bubble's edge that carries it: on top means the bubble sits below its
// anchor. The int holds an Arrow value, as BubbleBorder is declared ahead of that enum.
bool ArrowOnTop(int arrow) {
  const auto a = static_cast<Arrow>(arrow);
  return a == Arrow::kTopLeft || a == Arrow::kTopRight || a == Arrow::kTopCenter;
}

bool ArrowOnBottom(int arrow) {
  const auto a = static_cast<Arrow>(arrow);
  return a == Arrow::kBottomLeft || a == Arrow::kBottomRight || a == Arrow::kBottomCenter;
}

// The arrow's strip is room the contents keep clear of.
gfx::Insets ArrowInsets(int arrow, bool visible_arrow) {
  if (!visible_arrow) {
    return {};
  }
  if (ArrowOnTop(arrow)) {
    return gfx::Insets::TLBR(BubbleBorder::kArrowHeight, 0, 0, 0);
  }
  if (ArrowOnBottom(arrow)) {
    return gfx::Insets::TLBR(0, 0, BubbleBorder::kArrowHeight, 0);
  }
  // kLeftTop, kRightTop and kNone reserve no strip, even when the arrow is set visible.
  return {};
}

}  // namespace

// The base is initialized before the members, so the insets are computed from the parameters and
// not from arrow_ or visible_arrow_.
BubbleBorder::BubbleBorder(int arrow, bool visible_arrow, int corner_radius, SkColor color)
    : Border(ArrowInsets(arrow, visible_arrow)),
      arrow_(arrow),
      visible_arrow_(visible_arrow),
      corner_radius_(corner_radius),
      color_(color) {}

BubbleBorder::~BubbleBorder() = default;

void BubbleBorder::set_visible_arrow(bool visible) {
  visible_arrow_ = visible;
  // The insets depend on the visibility, so both change together: showing a top arrow takes the
  // top inset from 0 to 8, and hiding it gives the 8 back.
  set_insets(ArrowInsets(arrow_, visible_arrow_));
}

// Must cut the same strip as ArrowInsets, or the background and the contents drift apart. Bounds
// of 200 by 100 with a visible top arrow give a body at y 8 with height 92; without a visible
// arrow the bounds come back whole.
gfx::Rect BubbleBorder::GetBodyBounds(const gfx::Rect& bounds) const {
  gfx::Rect body = bounds;
  if (visible_arrow_ && ArrowOnTop(arrow_)) {
    body.Inset(gfx::Insets::TLBR(kArrowHeight, 0, 0, 0));
  } else if (visible_arrow_ && ArrowOnBottom(arrow_)) {
    body.Inset(gfx::Insets::TLBR(0, 0, kArrowHeight, 0));
  }
  return body;
}

void BubbleBorder::Paint(gfx::Canvas* canvas, const View* view) const {
  if (visible_arrow_) {
    PaintArrow(canvas, view);
  }
}

void BubbleBorder::PaintArrow(gfx::Canvas* canvas, const View* view) const {
  const gfx::Rect& r = arrow_rect_;
  // The rectangle is empty until CreateBubble sets it, which happens after the widget has its
  // bounds. Until then no arrow is drawn.
  if (r.IsEmpty()) {
    return;
  }
  // The base lies along the body and the tip points away from it. A rectangle at (16, 0) of 18 by
  // 8 gives the points (16, 8), (25, 0) and (34, 8); the other branch turns the triangle upside
  // down.
  if (ArrowOnTop(arrow_)) {
    canvas->FillPolygon({{r.x(), r.bottom()}, {r.CenterPoint().x, r.y()}, {r.right(), r.bottom()}},
                        color_);
  } else {
    canvas->FillPolygon({{r.x(), r.y()}, {r.CenterPoint().x, r.bottom()}, {r.right(), r.y()}},
                        color_);
  }
}

namespace {

// A bubble's frame: the rounded body in the bubble's colour over a soft
// shadow, and the arrow.
class BubbleFrameView : public View {
 public:
  explicit BubbleFrameView(const BubbleDialogDelegateView* bubble) : bubble_(bubble) {}

  void OnPaint(gfx::Canvas* canvas) override {
    // The cast relies on CreateFrameView, which gives this frame a BubbleBorder. Putting a border
    // of another kind on the frame would break it.
    const auto* bubble_border = static_cast<const BubbleBorder*>(border());
    const gfx::Rect body = bubble_border ? bubble_border->GetBodyBounds(GetLocalBounds())
                                         : GetLocalBounds();
    const int radius = bubble_->corner_radius();
    canvas->FillRoundRect(body, radius,
                          bubble_->color().value_or(GetColor(ui::kColorBubbleBackground)));
    canvas->DrawRoundRect(body, radius, 1, SkColorSetARGB(0x24, 0, 0, 0));
  }

 private:
  const BubbleDialogDelegateView* const bubble_;
};

}  // namespace

BubbleDialogDelegateView::BubbleDialogDelegateView(View* anchor_view, Arrow arrow)
    : arrow_(arrow) {
  // Goes through the setter so that the bubble is also registered with the anchor's widget, not
  // just pointed at the view.
  SetAnchorView(anchor_view);
}

BubbleDialogDelegateView::~BubbleDialogDelegateView() {
  // Unregisters from the anchor's widget, which can outlive the bubble and would otherwise keep a
  // dangling observer.
  SetAnchorView(nullptr);
}

BubbleDialogDelegateView::ActivationWatcher::~ActivationWatcher() {
  // A widget that has announced its destruction was already dropped in OnWidgetDestroying, so
  // neither is unregistered twice.
  for (base::WeakPtr<Widget>* watched : {&own_, &anchor_}) {
    if (Widget* widget = watched->get()) {
      widget->RemoveObserver(this);
    }
  }
}

// Called once the bubble's widget exists. Without an anchor widget, only the bubble's own loss of
// activation closes it. The pair stays fixed: a later SetAnchorView does not change which widgets
// are watched.
void BubbleDialogDelegateView::ActivationWatcher::Watch(Widget* own, Widget* anchor) {
  own_ = own->GetWeakPtr();
  own->AddObserver(this);
  if (anchor) {
    anchor_ = anchor->GetWeakPtr();
    anchor->AddObserver(this);
  }
}

BubbleDialogDelegateView::CloseOnDeactivatePin::CloseOnDeactivatePin(
    base::WeakPtr<BubbleDialogDelegateView> bubble)
    : bubble_(std::move(bubble)) {
  // Pins are counted, so several may overlap and the bubble can close on deactivation again once
  // the last is gone. The weak pointer lets a pin outlive its bubble.
  if (bubble_) {
    ++bubble_->pins_;
  }
}

BubbleDialogDelegateView::CloseOnDeactivatePin::~CloseOnDeactivatePin() {
  if (bubble_) {
    --bubble_->pins_;
  }
}

std::unique_ptr<BubbleDialogDelegateView::CloseOnDeactivatePin>
BubbleDialogDelegateView::PreventCloseOnDeactivate() {
  return std::make_unique<CloseOnDeactivatePin>(bubble_weak_factory_.GetWeakPtr());
}

void BubbleDialogDelegateView::ActivationWatcher::OnWidgetActivationChanged(Widget* widget,
                                                                            bool active) {
  // Gaining activation is ignored, and so is a bubble already closed, which keeps it from being
  // closed a second time with another reason.
  Widget* own = own_.get();
  // A hidden bubble (its tab went to the background) waits to show again.
  if (active || !own || own->IsClosed() || !own->IsVisible() ||
      !bubble_->ShouldCloseOnDeactivate()) {
    return;
  }
  // The anchor's window losing the activation to the bubble itself keeps
  // it; losing it to anything else (or the bubble losing it) closes it.
  if (widget == anchor_.get() && own->IsActive()) {
    return;
  }
  if (widget == own || widget == anchor_.get()) {
    own->CloseWithReason(Widget::ClosedReason::kLostFocus);
  }
}

void BubbleDialogDelegateView::ActivationWatcher::OnWidgetDestroying(Widget* widget) {
  widget->RemoveObserver(this);
  if (widget == own_.get()) {
    own_ = nullptr;
  }
  if (widget == anchor_.get()) {
    anchor_ = nullptr;
  }
}

BubbleDialogDelegateView::ButtonHighlighter::~ButtonHighlighter() {
  // Lets go of the ink drop and stops observing the button while both are still reachable; the
  // widget comes after.
  SetButton(nullptr);
  if (Widget* own = own_.get()) {
    own->RemoveObserver(this);
  }
}

void BubbleDialogDelegateView::ButtonHighlighter::SetButton(Button* button) {
  if (button == button_) {
    return;
  }
  // Update works on button_, so the old button must be released before the pointer changes, or its
  // ink drop would stay activated. This also resets highlighted_ for the new button.
  if (button_) {
    Update(/*showing=*/false);
    button_->RemoveObserver(this);
  }
  button_ = button;
  if (button_) {
    button_->AddObserver(this);
    Widget* own = own_.get();
    // A button set before Watch finds no widget and stays unlit; Watch then lights it if the
    // bubble is visible.
    Update(own && own->IsVisible() && !own->IsClosed());
  }
}

void BubbleDialogDelegateView::ButtonHighlighter::Watch(Widget* own) {
  own_ = own->GetWeakPtr();
  own->AddObserver(this);
  Update(own->IsVisible() && !own->IsClosed());
}

void BubbleDialogDelegateView::ButtonHighlighter::OnWidgetVisibilityChanged(Widget* widget,
                                                                            bool visible) {
  Update(visible && !widget->IsClosed());
}

void BubbleDialogDelegateView::ButtonHighlighter::OnWidgetClosing(Widget* widget) {
  // Releases the button as soon as closing starts, without waiting for the widget to be hidden or
  // destroyed.
  Update(/*showing=*/false);
}

void BubbleDialogDelegateView::ButtonHighlighter::OnWidgetDestroying(Widget* widget) {
  Update(/*showing=*/false);
  widget->RemoveObserver(this);
  own_ = nullptr;
}

void BubbleDialogDelegateView::ButtonHighlighter::OnViewIsDeleting(View* observed_view) {
  observed_view->RemoveObserver(this);
  button_ = nullptr;
  // The flag is reset directly and not through Update, which would reach for the ink drop of a
  // button that is being deleted.
  highlighted_ = false;
}

void BubbleDialogDelegateView::ButtonHighlighter::Update(bool showing) {
  // Repeated notices are harmless: hiding, closing and destroying may each ask for the release,
  // and the first one does it.
  if (!button_ || showing == highlighted_) {
    return;
  }
  highlighted_ = showing;
  InkDropHost* ink_drop = InkDrop::Get(button_);
  if (!ink_drop) {
    return;
  }
  if (showing) {
    ink_drop->AnimateToState(InkDropState::kActivated, nullptr);
  } else if (ink_drop->GetTargetInkDropState() == InkDropState::kActivated) {
    ink_drop->AnimateToState(InkDropState::kDeactivated, nullptr);
  }
}

void BubbleDialogDelegateView::SetHighlightedButton(Button* button) {
  button_highlighter_.SetButton(button);
}

void BubbleDialogDelegateView::SetAnchorView(View* anchor_view) {
  // Leaves the old widget before joining the new one, so the bubble is registered with at most
  // one. A view that is in no widget is kept as the anchor, but its removal is not watched.
  if (anchor_widget_) {
    anchor_widget_->RemoveRemovalsObserver(this);
    anchor_widget_ = nullptr;
  }
  anchor_view_ = anchor_view;
  if (anchor_view_ && anchor_view_->GetWidget()) {
    anchor_widget_ = anchor_view_->GetWidget();
    anchor_widget_->AddRemovalsObserver(this);
  }
}

void BubbleDialogDelegateView::OnWillRemoveView(Widget* widget, View* view) {
  // The view being removed may be an ancestor of the anchor, which takes the anchor out along with
  // it.
  if (!anchor_view_ || !view->Contains(anchor_view_)) {
    return;
  }
  // The anchor is leaving: nothing may point at it afterwards.
  SetAnchorView(nullptr);
  if (Widget* own = GetWidget()) {
    own->CloseWithReason(Widget::ClosedReason::kUnspecified);
  }
}

std::unique_ptr<BubbleBorder> BubbleDialogDelegateView::CreateBubbleBorder() const {
  return std::make_unique<BubbleBorder>(static_cast<int>(arrow_), visible_arrow_, corner_radius_,
                                        color_.value_or(0xFFFFFFFF));
}

std::unique_ptr<View> BubbleDialogDelegateView::CreateFrameView() {
  auto frame = std::make_unique<BubbleFrameView>(this);
  std::unique_ptr<BubbleBorder> bubble_border = CreateBubbleBorder();
  // The raw pointer is taken before the frame gets ownership. It stays null until the frame is
  // made, hence the check in CreateBubble.
  bubble_border_ = bubble_border.get();
  frame->SetBorder(std::move(bubble_border));
  return frame;
}

gfx::Rect BubbleDialogDelegateView::GetArrowRect(const gfx::Rect& bubble_bounds) const {
  const int w = BubbleBorder::kArrowWidth;
  const int h = BubbleBorder::kArrowHeight;
  const int width = bubble_bounds.width();
  int x = (width - w) / 2;
  // These offsets count when there is no anchor; with one, x is computed anew below. At width 200
  // they give 16 on the left, 200 - 16 - 18 = 166 on the right and 91 in the middle.
  if (arrow_ == Arrow::kTopLeft || arrow_ == Arrow::kBottomLeft) {
    x = 16;
  } else if (arrow_ == Arrow::kTopRight || arrow_ == Arrow::kBottomRight) {
    x = width - 16 - w;
  }
  // The arrow points at the anchor's middle, wherever the bubble had to
  // move to stay on screen, without leaving the rounded corners.
  if (anchor_view_) {
    x = anchor_view_->GetBoundsInScreen().CenterPoint().x - bubble_bounds.x() - w / 2;
  }
  // With the bubble at x 100, width 200 and radius 8, an anchor centred at 130 gives 130 - 100 - 9
  // = 21, inside the range 8 to 174. One centred at 105 gives -4 and is held at 8. The inner max
  // keeps the upper limit from falling below the lower one in a narrow bubble, which std::clamp
  // does not allow.
  x = std::clamp(x, corner_radius_, std::max(corner_radius_, width - corner_radius_ - w));
  const bool top = arrow_ == Arrow::kTopLeft || arrow_ == Arrow::kTopRight ||
                   arrow_ == Arrow::kTopCenter;
  return gfx::Rect(x, top ? 0 : bubble_bounds.height() - h, w, h);
}

// static
std::unique_ptr<Widget> BubbleDialogDelegateView::CreateBubble(
    std::unique_ptr<BubbleDialogDelegateView> bubble) {
  BubbleDialogDelegateView* raw = bubble.get();
  // The anchor is read before the bubble is moved away. Its widget becomes the parent, so a bubble
  // without an anchor has none.
  Widget* parent = bubble->GetAnchorView() ? bubble->GetAnchorView()->GetWidget() : nullptr;
  std::unique_ptr<Widget> widget = CreateDialogWidget(std::move(bubble), parent);
  raw->activation_watcher_.Watch(widget.get(), parent);
  raw->button_highlighter_.Watch(widget.get());
  if (raw->bubble_border_) {
    // The arrow is placed from the final bounds, since clamping to the window or display may have
    // shifted the bubble away from its anchor.
    raw->bubble_border_->set_visible_arrow_rect(raw->GetArrowRect(widget->GetWindowBoundsInScreen()));
  }
  return widget;
}

gfx::Point BubbleDialogDelegateView::GetWidgetOrigin(const gfx::Size& size) const {
  if (!anchor_view_) {
    return {};
  }
  const gfx::Rect anchor = anchor_view_->GetBoundsInScreen();
  gfx::Point origin;
  // With an anchor at (300, 400) of 40 by 20 and a bubble of 200 by 100, kBottomRight gives (340 -
  // 200, 400 - 100) = (140, 300): right edges aligned, bubble above. kLeftTop and kRightTop open
  // beside the anchor with the tops aligned, and kNone centres the bubble on it.
  switch (arrow_) {
    case Arrow::kTopLeft:
      origin = {anchor.x(), anchor.bottom()};
      break;
    case Arrow::kTopRight:
      origin = {anchor.right() - size.width(), anchor.bottom()};
      break;
    case Arrow::kTopCenter:
      origin = {anchor.CenterPoint().x - size.width() / 2, anchor.bottom()};
      break;
    case Arrow::kBottomLeft:
      origin = {anchor.x(), anchor.y() - size.height()};
      break;
    case Arrow::kBottomRight:
      origin = {anchor.right() - size.width(), anchor.y() - size.height()};
      break;
    case Arrow::kBottomCenter:
      origin = {anchor.CenterPoint().x - size.width() / 2, anchor.y() - size.height()};
      break;
    case Arrow::kLeftTop:
      origin = {anchor.right(), anchor.y()};
      break;
    case Arrow::kRightTop:
      origin = {anchor.x() - size.width(), anchor.y()};
      break;
    case Arrow::kNone:
      origin = {anchor.CenterPoint().x - size.width() / 2, anchor.CenterPoint().y - size.height() / 2};
      break;
  }
  // Kept inside the anchor's window when it fits there, and on the
  // anchor's display.
  if (const Widget* window = anchor_view_->GetWidget()) {
    const gfx::Rect w = window->GetWindowBoundsInScreen();
    // A bubble wider than the window is skipped because the clamp's limits would cross. In a
    // window from 0 to 800, a bubble 200 wide that starts at 700 moves to 600.
    if (size.width() <= w.width()) {
      origin.x = std::clamp(origin.x, w.x(), w.right() - size.width());
    }
  }
  const gfx::Rect work_area =
      display::Screen::GetScreen()->GetDisplayMatching(anchor).work_area;
  if (!work_area.IsEmpty()) {
    // Runs after the window's clamp, so the display has the last word. A bubble larger than the
    // work area is pinned to its left or top edge: 1200 wide on an area from 0 to 1000 gives
    // max(0, -200) = 0. The bubble slides and does not flip to the anchor's other side, so it may
    // end up over the anchor.
    origin.x = std::clamp(origin.x, work_area.x(), std::max(work_area.x(), work_area.right() - size.width()));
    origin.y = std::clamp(origin.y, work_area.y(), std::max(work_area.y(), work_area.bottom() - size.height()));
  }
  return origin;
}

BEGIN_METADATA(BubbleDialogDelegateView, "ui/views/bubble/bubble_dialog_delegate_view")

}  // namespace views
