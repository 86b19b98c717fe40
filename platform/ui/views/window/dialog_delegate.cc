#include "ui/views/window/dialog_delegate.h"

#include "base/functional/bind.h"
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
  DialogDelegateView* const dialog_;
};

}  // namespace

DialogDelegateView::DialogDelegateView() = default;
DialogDelegateView::~DialogDelegateView() = default;

void DialogDelegateView::SetButtonLabel(Buttons button, const std::u16string& label) {
  (button == kOk ? ok_label_ : cancel_label_) = label;
}

std::u16string DialogDelegateView::GetButtonLabel(Buttons button) const {
  return button == kOk ? ok_label_ : cancel_label_;
}

void DialogDelegateView::WindowClosing() {
  if (window_closing_) {
    std::move(window_closing_).Run();
  }
}

void DialogDelegateView::Accept() {
  if (done_) {
    return;
  }
  done_ = true;
  if (accept_) {
    std::move(accept_).Run();
  }
  if (Widget* widget = GetWidget()) {
    widget->Close();
  }
}

void DialogDelegateView::Cancel() {
  if (done_) {
    return;
  }
  done_ = true;
  if (cancel_) {
    std::move(cancel_).Run();
  }
  if (Widget* widget = GetWidget()) {
    widget->Close();
  }
}

// static
// static
DialogDelegateView* DialogDelegateView::FindOpenDialogImpl(Widget* parent,
                                                           const ui::metadata::ClassMetaData* meta) {
  if (!parent) {
    return nullptr;
  }
  for (Widget* child : parent->GetOpenChildWidgets()) {
    // The dialog is a child of the widget's frame.
    View* frame = child->GetContentsView();
    for (View* view : frame ? frame->children() : std::vector<View*>()) {
      if (view->GetClassMetaData()->IsSubclassOf(meta)) {
        return static_cast<DialogDelegateView*>(view);
      }
    }
  }
  return nullptr;
}

std::unique_ptr<Widget> DialogDelegateView::CreateDialogWidget(
    std::unique_ptr<DialogDelegateView> dialog, Widget* parent) {
  DialogDelegateView* raw = dialog.get();
  auto widget = std::make_unique<Widget>();
  Widget::InitParams params(raw->GetWidgetType());
  params.parent = parent;
  params.delegate = std::make_unique<DialogWidgetDelegate>(raw);
  widget->Init(std::move(params));

  auto frame = std::make_unique<View>();
  frame->SetLayoutManager(
      std::make_unique<BoxLayout>(BoxLayout::Orientation::kVertical, gfx::Insets(16), 12));
  frame->SetBackground(CreateThemedSolidBackground(raw->GetWidgetType() ==
                                                           Widget::InitParams::Type::kBubble
                                                       ? ui::kColorBubbleBackground
                                                       : ui::kColorDialogBackground));
  if (!raw->GetTitle().empty()) {
    auto* title = frame->AddChildView(std::make_unique<Label>(raw->GetTitle()));
    title->SetFontList(gfx::FontList().Derive(2, gfx::FontList::Weight::kSemibold));
  }
  frame->AddChildView(std::move(dialog));
  if (raw->GetButtons() != kNone) {
    auto row = std::make_unique<View>();
    auto* row_layout = row->SetLayoutManager(
        std::make_unique<BoxLayout>(BoxLayout::Orientation::kHorizontal, gfx::Insets(), 8));
    row_layout->set_main_axis_alignment(LayoutAlignment::kEnd);
    if (raw->GetButtons() & kCancel) {
      row->AddChildView(std::make_unique<MdTextButton>(
          base::BindRepeating(&DialogDelegateView::Cancel, base::Unretained(raw)),
          raw->GetButtonLabel(kCancel)));
    }
    if (raw->GetButtons() & kOk) {
      auto* ok = row->AddChildView(std::make_unique<MdTextButton>(
          base::BindRepeating(&DialogDelegateView::Accept, base::Unretained(raw)),
          raw->GetButtonLabel(kOk)));
      ok->SetStyle(MdTextButton::Style::kProminent);
    }
    frame->AddChildView(std::move(row));
  }
  View* contents = widget->SetContentsView(std::move(frame));
  const gfx::Size size = contents->GetPreferredSize();
  widget->SetBounds(gfx::Rect(raw->GetWidgetOrigin(size), size));
  return widget;
}

BEGIN_METADATA(DialogDelegateView, "ui/views/window/dialog_delegate")

BubbleDialogDelegateView::BubbleDialogDelegateView(View* anchor_view, Arrow arrow)
    : anchor_view_(anchor_view), arrow_(arrow) {}

BubbleDialogDelegateView::~BubbleDialogDelegateView() = default;

// static
std::unique_ptr<Widget> BubbleDialogDelegateView::CreateBubble(
    std::unique_ptr<BubbleDialogDelegateView> bubble) {
  Widget* parent = bubble->GetAnchorView() ? bubble->GetAnchorView()->GetWidget() : nullptr;
  return CreateDialogWidget(std::move(bubble), parent);
}

gfx::Point BubbleDialogDelegateView::GetWidgetOrigin(const gfx::Size& size) const {
  if (!anchor_view_) {
    return {};
  }
  gfx::Rect anchor = anchor_view_->GetBoundsInRootView();
  if (const Widget* widget = anchor_view_->GetWidget()) {
    anchor.Offset(widget->GetWindowBoundsInScreen().x(), widget->GetWindowBoundsInScreen().y());
  }
  switch (arrow_) {
    case Arrow::kTopLeft:
      return {anchor.x(), anchor.bottom()};
    case Arrow::kTopRight:
      return {anchor.right() - size.width(), anchor.bottom()};
    case Arrow::kBottomLeft:
      return {anchor.x(), anchor.y() - size.height()};
    case Arrow::kBottomRight:
      return {anchor.right() - size.width(), anchor.y() - size.height()};
    case Arrow::kLeftTop:
      return {anchor.right(), anchor.y()};
    case Arrow::kRightTop:
      return {anchor.x() - size.width(), anchor.y()};
  }
  return {};
}

BEGIN_METADATA(BubbleDialogDelegateView, "ui/views/bubble/bubble_dialog_delegate_view")

}  // namespace views
