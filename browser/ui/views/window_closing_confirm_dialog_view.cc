#include "browser/ui/views/window_closing_confirm_dialog_view.h"

#include <string>

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "ui/views/controls/label.h"
#include "ui/views/layout/box_layout.h"
#include "ui/views/widget/widget.h"

namespace {

constexpr char kEnableWindowClosingConfirm[] = "zelko.enable_window_closing_confirm";

}  // namespace

// static
WindowClosingConfirmDialogView* WindowClosingConfirmDialogView::Show(
    Browser* browser, base::OnceCallback<void(bool)> response_callback) {
  auto dialog = std::make_unique<WindowClosingConfirmDialogView>(browser, std::move(response_callback));
  WindowClosingConfirmDialogView* raw = dialog.get();
  views::Widget* parent = browser->window()->GetWidget();
  std::unique_ptr<views::Widget> widget = CreateDialogWidget(std::move(dialog), parent);
  // Centred over the window.
  if (parent) {
    const gfx::Rect window = parent->GetWindowBoundsInScreen();
    const gfx::Size size = widget->GetWindowBoundsInScreen().size();
    widget->SetBounds(gfx::Rect(window.x() + (window.width() - size.width()) / 2,
                                window.y() + (window.height() - size.height()) / 3, size.width(),
                                size.height()));
    views::Widget* shown = parent->AddOwnedChildWidget(std::move(widget));
    shown->Show();
  }
  return raw;
}

WindowClosingConfirmDialogView::WindowClosingConfirmDialogView(
    Browser* browser, base::OnceCallback<void(bool)> response_callback)
    : browser_(browser),
      response_callback_(std::move(response_callback)),
      prefs_(browser->profile()->GetOriginalProfile()->GetPrefs()) {
  SetButtonLabel(kOk, u"Close window");
  SetButtonLabel(kCancel, u"Cancel");
  RegisterWindowClosingCallback(
      base::BindOnce(&WindowClosingConfirmDialogView::OnWindowClosing, base::Unretained(this)));
  SetAcceptCallback(base::BindOnce([](bool* close) { *close = true; }, &close_window_));
  SetCancelCallback(base::BindOnce([](bool* close) { *close = false; }, &close_window_));
  SetLayoutManager(std::make_unique<views::BoxLayout>(views::BoxLayout::Orientation::kVertical,
                                                      gfx::Insets::TLBR(16, 8, 10, 8), 16));
  auto* title = AddChildView(std::make_unique<views::Label>(u"Close this window?"));
  title->SetFontList(gfx::FontList().Derive(15 - gfx::FontList().GetFontSize(),
                                            gfx::FontList::Weight::kSemibold));
  const int tabs = browser->tab_strip_model()->count();
  const std::u16string count = base::UTF8ToUTF16(std::to_string(tabs));
  auto* message = AddChildView(std::make_unique<views::Label>(
      u"You are about to close " + count + u" tabs. Are you sure you want to continue?"));
  message->SetMultiLine(true);
  message->SetMaximumWidth(389);
  message->SetFontList(gfx::FontList().DeriveWithSizeDelta(14 - gfx::FontList().GetFontSize()));
  dont_ask_again_checkbox_ = AddChildView(
      std::make_unique<window_closing_confirm::DontAskAgainCheckbox>(u"Don't ask me again"));
}

WindowClosingConfirmDialogView::~WindowClosingConfirmDialogView() = default;

void WindowClosingConfirmDialogView::OnWindowClosing() {
  // Ticked means: do not ask again.
  prefs_->SetBoolean(kEnableWindowClosingConfirm, !dont_ask_again_checkbox_->GetChecked());
  if (response_callback_) {
    std::move(response_callback_).Run(close_window_);
  }
}

namespace window_closing_confirm {
BEGIN_METADATA(DontAskAgainCheckbox, "browser/ui/views/window_closing_confirm_dialog_view")
}  // namespace window_closing_confirm
BEGIN_METADATA(WindowClosingConfirmDialogView, "browser/ui/views/window_closing_confirm_dialog_view")
