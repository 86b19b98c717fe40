/*
 * Builds the dialog that asks before a window closes and reports the answer once. Show creates the
 * dialog, wraps it in a widget and places it over the browser's window. The two buttons only
 * record the choice in close_window_; OnWindowClosing, run when the widget closes, stores the
 * checkbox state and then passes the recorded choice to the response callback.
 */
#include "browser/ui/views/window_closing_confirm_dialog_view.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "browser/ui/views/permission_bubble/styled_label_with_links.h"
#include "components/prefs/pref_service.h"
#include "framework/resources/locale_message_ids.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/views/controls/label.h"
#include "ui/views/layout/box_layout.h"
#include "ui/views/widget/widget.h"

namespace {

// Stored in the positive sense: true keeps the question, so a ticked box is written as false.
constexpr char kEnableWindowClosingConfirm[] = "zelko.enable_window_closing_confirm";

// The dialog's texts in the locale pack. The message's $1 is the number of
// tabs; the count phrase ($1 too) is the part of it shown bold.
constexpr int kCloseLabelId = IDS_WINDOW_CLOSING_CONFIRM_CLOSE;
constexpr int kCancelLabelId = IDS_WINDOW_CLOSING_CONFIRM_CANCEL;
constexpr int kTitleId = IDS_WINDOW_CLOSING_CONFIRM_TITLE;
constexpr int kMessageId = IDS_WINDOW_CLOSING_CONFIRM_MESSAGE;
constexpr int kTabCountPhraseId = IDS_WINDOW_CLOSING_CONFIRM_TAB_COUNT;
constexpr int kDontAskAgainLabelId = IDS_WINDOW_CLOSING_CONFIRM_DONT_ASK_AGAIN;

constexpr int kMessageWidth = 389;

gfx::FontList FontOfSize(int size, gfx::FontList::Weight weight) {
  // Derive takes a size difference, not a size: with a default font of 12, asking for 15 passes 3.
  const gfx::FontList base;
  return base.Derive(size - base.GetFontSize(), weight);
}

}  // namespace

// static
WindowClosingConfirmDialogView* WindowClosingConfirmDialogView::Show(
    Browser* browser, base::OnceCallback<void(bool)> response_callback) {
  auto dialog = std::make_unique<WindowClosingConfirmDialogView>(browser, std::move(response_callback));
  // Kept for the return value, because the move below gives the dialog away.
  WindowClosingConfirmDialogView* raw = dialog.get();
  views::Widget* parent = browser->window()->GetWidget();
  std::unique_ptr<views::Widget> widget = CreateDialogWidget(std::move(dialog), parent);
  // Centred over the window.
  if (parent) {
    // Half of the spare width goes to the left, but only a third of the spare height goes above. A
    // 440x300 dialog over a 1024x768 window at the origin lands at (292, 156).
    const gfx::Rect window = parent->GetWindowBoundsInScreen();
    const gfx::Size size = widget->GetWindowBoundsInScreen().size();
    widget->SetBounds(gfx::Rect(window.x() + (window.width() - size.width()) / 2,
                                window.y() + (window.height() - size.height()) / 3, size.width(),
                                size.height()));
    // The bounds are set before this, so the dialog first appears in its final place. Ownership
    // moves to the parent here, hence the raw pointer for Show.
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
  SetButtonLabel(kOk, l10n_util::GetStringUTF16(kCloseLabelId));
  SetButtonLabel(kCancel, l10n_util::GetStringUTF16(kCancelLabelId));
  // Unretained holds because the dialog itself keeps this callback, which therefore cannot outlive
  // it.
  RegisterWindowClosingCallback(
      base::BindOnce(&WindowClosingConfirmDialogView::OnWindowClosing, base::Unretained(this)));
  // Both callbacks write straight into the member, so the answer is already recorded when
  // OnWindowClosing reads it.
  SetAcceptCallback(base::BindOnce([](bool* close) { *close = true; }, &close_window_));
  SetCancelCallback(base::BindOnce([](bool* close) { *close = false; }, &close_window_));
  // Children stack in the order they are added: title, message, checkbox, with 16 between them.
  SetLayoutManager(std::make_unique<views::BoxLayout>(views::BoxLayout::Orientation::kVertical,
                                                      gfx::Insets::TLBR(32, 24, 26, 24), 16));
  auto* title = AddChildView(std::make_unique<views::Label>(l10n_util::GetStringUTF16(kTitleId)));
  title->SetFontList(FontOfSize(15, gfx::FontList::Weight::kSemibold));
  title->SetHorizontalAlignment(gfx::Canvas::TEXT_ALIGN_LEFT);

  // The count and its noun bold, inside the sentence: the phrase with the
  // count in the locale's digits stands where the message's count went.
  const int tabs = browser->tab_strip_model()->count();
  const std::u16string phrase =
      l10n_util::GetStringFUTF16(kTabCountPhraseId, l10n_util::FormatNumber(tabs));
  std::vector<size_t> offsets;
  // Reports in offsets where the count was put in, which is where the bold part starts.
  const std::u16string message = l10n_util::ReplaceStringPlaceholders(
      l10n_util::GetStringUTF16(kMessageId), {base::UTF8ToUTF16(std::to_string(tabs))}, &offsets);
  // A translation without $1 yields no offset; the bold part then starts at the end and is empty,
  // leaving the whole message plain. The limits also keep substr from being asked for a start past
  // the end, which would throw.
  const size_t offset = offsets.empty() ? message.size() : std::min(offsets[0], message.size());
  // Only the phrase's length matters here, as the bold text is cut from the message. In a message
  // such as "You have 5 tabs open" the offset is 9 and "5 tabs" has 6 characters, so bold runs
  // from 9 to 15.
  const size_t bold_end = std::min(message.size(), offset + phrase.size());
  using Run = StyledLabelWithLinks::Run;
  using Style = StyledLabelWithLinks::Style;
  std::vector<Run> runs;
  if (offset > 0) {
    runs.push_back(Run{message.substr(0, offset), Style::kPrimary});
  }
  runs.push_back(Run{message.substr(offset, bold_end - offset), Style::kEmphasized});
  runs.push_back(Run{message.substr(bold_end), Style::kPrimary});
  // No run is a link, so the page list is empty and the opener is null.
  message_ = AddChildView(std::make_unique<StyledLabelWithLinks>(
      runs, std::vector<GURL>(), StyledLabelWithLinks::LinkOpener()));
  message_->SetFontList(FontOfSize(14, gfx::FontList::Weight::kNormal));
  message_->SetMaximumWidth(kMessageWidth);

  dont_ask_again_checkbox_ = AddChildView(std::make_unique<window_closing_confirm::DontAskAgainCheckbox>(
      l10n_util::GetStringUTF16(kDontAskAgainLabelId)));
  dont_ask_again_checkbox_->label()->SetFontList(FontOfSize(14, gfx::FontList::Weight::kNormal));
}

WindowClosingConfirmDialogView::~WindowClosingConfirmDialogView() = default;

// The preference is written before the response runs, so code reached from the callback already
// sees the new value.
void WindowClosingConfirmDialogView::OnWindowClosing() {
  // Ticked means: do not ask again.
  prefs_->SetBoolean(kEnableWindowClosingConfirm, !dont_ask_again_checkbox_->GetChecked());
  // Running the callback uses it up, so the test covers both a null callback and one that has
  // already run.
  if (response_callback_) {
    std::move(response_callback_).Run(close_window_);
  }
}

namespace window_closing_confirm {
BEGIN_METADATA(DontAskAgainCheckbox, "browser/ui/views/window_closing_confirm_dialog_view")
}  // namespace window_closing_confirm
BEGIN_METADATA(WindowClosingConfirmDialogView, "browser/ui/views/window_closing_confirm_dialog_view")
