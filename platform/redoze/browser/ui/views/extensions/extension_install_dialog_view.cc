/*
 * Builds and shows the two dialogs of an extension install. InstallAsExtensionInstallPrompt hands
 * ExtensionInstallPrompt two free functions; each makes a view, wraps it in a widget and gives
 * that widget to the parent window. On the question, both buttons, the window-closing callback and
 * the destructor all lead to Answer, which runs the caller's callback at most once, so the first
 * of them to arrive decides the result.
 */
#include "redoze/browser/ui/views/extensions/extension_install_dialog_view.h"

#include <memory>
#include <utility>

#include "base/strings/utf_string_conversions.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "ui/views/controls/label.h"
#include "ui/views/layout/box_layout.h"
#include "ui/views/widget/widget.h"

namespace {

// `window` must not be null: it is the dialog's parent, the reference for its position and, at the
// end, its owner.
void ShowOverWindow(views::Widget* window, std::unique_ptr<ExtensionInstallDialogView> view) {
  std::unique_ptr<views::Widget> widget =
      views::DialogDelegateView::CreateDialogWidget(std::move(view), window);
  const gfx::Rect bounds = window->GetWindowBoundsInScreen();
  const gfx::Size size = widget->GetWindowBoundsInScreen().size();
  // Centred across the window, 80 below its top. For a window at x 100 that is 1000 wide and a
  // dialog 360 wide, x is 100 + (1000 - 360) / 2 = 420.
  widget->SetBounds(gfx::Rect(bounds.x() + (bounds.width() - size.width()) / 2, bounds.y() + 80,
                              size.width(), size.height()));
  // Ownership passes to the window here and `widget` is empty afterwards, so Show goes through the
  // pointer AddOwnedChildWidget returns.
  window->AddOwnedChildWidget(std::move(widget))->Show();
}

// The page that asked comes to the front: the question is about it.
void ActivateAskingTab(const ExtensionInstallPrompt::ShowParams& params) {
  // With the page gone, or in no browser window, no tab is switched and the dialog is still shown.
  content::WebContents* contents = params.web_contents.get();
  Browser* browser = contents ? FindBrowserWithTab(contents) : nullptr;
  if (!browser) {
    return;
  }
  TabStripModel* tabs = browser->tab_strip_model();
  const int index = tabs->GetIndexOfWebContents(contents);
  // A negative index means the strip does not hold the page; a tab that is already active is left
  // alone.
  if (index >= 0 && index != tabs->active_index()) {
    tabs->ActivateTabAt(index);
  }
}

void ShowInstallDialog(const ExtensionInstallPrompt::ShowParams& params,
                       const ExtensionInstallPrompt::Item& item,
                       ExtensionInstallPrompt::DoneCallback done) {
  ActivateAskingTab(params);
  ShowOverWindow(params.parent_window,
                 std::make_unique<ExtensionInstallDialogView>(item, std::move(done)));
}

// Unlike the question, the note switches no tab and reports nothing back.
void ShowInstalledNote(const ExtensionInstallPrompt::ShowParams& params,
                       const ExtensionInstallPrompt::Item& item) {
  ShowOverWindow(params.parent_window, std::make_unique<ExtensionInstallDialogView>(item));
}

// Empty fields drop out together with their separators. Author "Ann", version "1.2" and
// description "Notes" give "By Ann · Version 1.2" with "Notes" on the next line; without an author
// the text starts at "Version 1.2".
std::u16string DetailsText(const ExtensionInstallPrompt::Item& item) {
  std::u16string text;
  if (!item.author.empty()) {
    text += u"By " + base::UTF8ToUTF16(item.author.substr(0, ExtensionInstallPrompt::kMaxNameLength));
  }
  if (!item.version.empty()) {
    text += (text.empty() ? u"" : u" \u00b7 ") + (u"Version " + base::UTF8ToUTF16(item.version.substr(0, 32)));
  }
  if (!item.description.empty()) {
    std::u16string description = base::UTF8ToUTF16(item.description);
    // The description is converted first, so the limit counts UTF-16 units. The ellipsis comes on
    // top of it: a shortened text is one unit longer than the limit.
    if (description.size() > ExtensionInstallPrompt::kMaxDescriptionLength) {
      description = description.substr(0, ExtensionInstallPrompt::kMaxDescriptionLength) + u"…";
    }
    text += (text.empty() ? u"" : u"\n") + description;
  }
  return text;
}

}  // namespace

// static
void ExtensionInstallDialogView::InstallAsExtensionInstallPrompt() {
  ExtensionInstallPrompt::SetDialogFunctions(&ShowInstallDialog, &ShowInstalledNote);
}

ExtensionInstallDialogView::ExtensionInstallDialogView(const ExtensionInstallPrompt::Item& item,
                                                       ExtensionInstallPrompt::DoneCallback done)
    : installed_note_(false), done_(std::move(done)) {
  SetTitle(ExtensionInstallPrompt::TitleFor(item));
  SetButtonLabel(kOk, kAcceptLabel);
  SetButtonLabel(kCancel, u"Cancel");
  set_fixed_width(kWidth);
  // GetHeightForWidth adds up these same insets and this gap by hand, so a change to the layout
  // here has to be made there too.
  SetLayoutManager(std::make_unique<views::BoxLayout>(views::BoxLayout::Orientation::kVertical,
                                                      gfx::Insets::VH(kSpacing, kInset), kSpacing));
  details_label_ = AddChildView(std::make_unique<views::Label>(DetailsText(item)));
  details_label_->SetMultiLine(true);
  details_label_->SetHorizontalAlignment(gfx::Canvas::TEXT_ALIGN_LEFT);
  views::Label* note = AddChildView(std::make_unique<views::Label>(
      u"It can read and change what the extension's permissions allow."));
  note->SetMultiLine(true);
  note->SetHorizontalAlignment(gfx::Canvas::TEXT_ALIGN_LEFT);
  SetAcceptCallback(base::BindOnce(&ExtensionInstallDialogView::Answer, base::Unretained(this),
                                   ExtensionInstallPrompt::Result::ACCEPTED));
  SetCancelCallback(base::BindOnce(&ExtensionInstallDialogView::Answer, base::Unretained(this),
                                   ExtensionInstallPrompt::Result::USER_CANCELED));
  // Closed another way (the window went, Escape): a cancel, never a wait.
  RegisterWindowClosingCallback(base::BindOnce(&ExtensionInstallDialogView::Answer,
                                               base::Unretained(this),
                                               ExtensionInstallPrompt::Result::USER_CANCELED));
}

// Leaves `done_` empty, which turns the destructor's call to Answer into a no-op for the note.
ExtensionInstallDialogView::ExtensionInstallDialogView(const ExtensionInstallPrompt::Item& item)
    : installed_note_(true) {
  SetTitle(ExtensionInstallPrompt::InstalledTextFor(item));
  SetButtons(kOk);
  SetButtonLabel(kOk, u"OK");
  set_fixed_width(kWidth);
  SetLayoutManager(std::make_unique<views::BoxLayout>(views::BoxLayout::Orientation::kVertical,
                                                      gfx::Insets::VH(kSpacing, kInset), kSpacing));
  details_label_ = AddChildView(std::make_unique<views::Label>(
      u"Its button is in the extensions menu of the toolbar."));
  details_label_->SetMultiLine(true);
  details_label_->SetHorizontalAlignment(gfx::Canvas::TEXT_ALIGN_LEFT);
}

ExtensionInstallDialogView::~ExtensionInstallDialogView() {
  // The last chance to answer: a question destroyed before any callback ran still reports a
  // cancel. After an earlier answer this does nothing.
  Answer(ExtensionInstallPrompt::Result::USER_CANCELED);
}

void ExtensionInstallDialogView::Answer(ExtensionInstallPrompt::Result result) {
  if (done_) {
    // Running the callback as an rvalue uses it up, so later calls find `done_` empty. After "Add
    // extension" the closing of the window also calls Answer, but its USER_CANCELED goes nowhere.
    std::move(done_).Run(result);
  }
}

// Sums the visible children at the width left inside the insets. At width 360 the labels get 320;
// two labels 40 and 20 high give 16 + 40 + 8 + 20 = 84. The gap is added from the second visible
// child on, and hidden children add neither height nor gap.
int ExtensionInstallDialogView::GetHeightForWidth(int width) const {
  const int inner = width - 2 * kInset;
  int height = 2 * kSpacing;
  int shown = 0;
  for (const views::View* child : children()) {
    if (child->GetVisible()) {
      height += child->GetHeightForWidth(inner) + (shown++ ? kSpacing : 0);
    }
  }
  return height;
}

BEGIN_METADATA(ExtensionInstallDialogView,
               "redoze/browser/ui/views/extensions/extension_install_dialog_view")
