/*
 * Runs the omnibox's text field and connects it to the edit model, the suggestion popup and the
 * location bar. A user's edit is bracketed by OnBeforePossibleChange and OnAfterPossibleChange; if
 * the text differs, TextChangedByUser hands it to the model and starts autocomplete. New results
 * come back through the controller's callback, which updates the popup and the location bar. Text
 * set by UpdateText goes the other way, from model to field, outside that bracket. Model and
 * controller are looked up through the location bar at each use and may be null.
 */
#include "redoze/browser/ui/views/omnibox/omnibox_view_views.h"

#include "base/task/sequenced_task_runner.h"

#include "base/strings/utf_string_conversions.h"
#include "components/omnibox/browser/autocomplete_classifier.h"
#include "components/omnibox/browser/omnibox_controller.h"
#include "components/omnibox/browser/omnibox_edit_model.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/command_updater.h"
#include "redoze/browser/ui/location_bar.h"
#include "redoze/browser/ui/views/location_bar/location_bar_view.h"
#include "redoze/browser/ui/views/omnibox/omnibox_popup_view_views.h"
#include "ui/base/clipboard/clipboard.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/events/event.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/font_list.h"
#include "ui/strings/ui_strings.h"

OmniboxViewViews::OmniboxViewViews(LocationBarView* location_bar, bool popup_window_mode)
    : location_bar_(location_bar), popup_window_mode_(popup_window_mode) {
  SetAccessibleName(views::GetToolkitString(views::IDS_OMNIBOX_ACCNAME, u"Address and search bar"));
}

// The controller's callback holds this view weakly: the view goes while its
// location bar and window are themselves going, too late to look the
// controller up through them.
OmniboxViewViews::~OmniboxViewViews() = default;

std::unique_ptr<OmniboxPopupViewViews> OmniboxViewViews::CreatePopupView() {
  return std::make_unique<OmniboxPopupViewViews>(this, controller(), location_bar_);
}

// The popup_view() call is made for its side effect: it creates the popup and installs the result
// callback. If there is no controller yet it does nothing, and TextChangedByUser tries again
// later.
void OmniboxViewViews::Init() {
  popup_view();
  UpdateText();
}

// Creates the popup on first use and returns the same one afterwards. Returns null, and stores
// nothing, while the controller can't be reached.
OmniboxPopupViewViews* OmniboxViewViews::popup_view() {
  if (popup_view_) {
    return popup_view_.get();
  }
  OmniboxController* omnibox = controller();
  if (!omnibox) {
    return nullptr;
  }
  popup_view_ = CreatePopupView();
  // popup_view_ owns the popup, so a parent view it is added to must not delete it as well.
  popup_view_->set_owned_by_client();
  // The controller may keep this callback longer than the view lives, hence the weak pointer. The
  // popup is updated before the location bar is told of the change.
  omnibox->set_result_changed_callback([weak = weak_factory_.GetWeakPtr()] {
    if (!weak) {
      return;
    }
    if (weak->popup_view_) {
      weak->popup_view_->UpdatePopupAppearance();
    }
    weak->location_bar_->OnChanged();
  });
  return popup_view_.get();
}

OmniboxEditModel* OmniboxViewViews::model() const {
  return location_bar_->GetOmniboxEditModel();
}

// Any missing link on the way from browser to window to location bar gives null.
OmniboxController* OmniboxViewViews::controller() const {
  Browser* browser = location_bar_->browser();
  BrowserWindow* window = browser ? browser->window() : nullptr;
  LocationBar* bar = window ? window->GetLocationBar() : nullptr;
  return bar ? bar->GetOmniboxController() : nullptr;
}

// Counts as an edit by the user: a text that differs starts autocomplete, while setting the same
// text again does not. The caret goes to the end and the selection becomes empty.
void OmniboxViewViews::SetUserText(const std::u16string& text) {
  OnBeforePossibleChange();
  SetText(text);
  SetCursorPosition(text.size());
  SetSelectedRange(text.size(), text.size());
  OnAfterPossibleChange(true);
}

// The model reverts first, because UpdateText and the popup both take their state from it.
void OmniboxViewViews::RevertAll() {
  if (OmniboxEditModel* edit = model()) {
    edit->Revert();
  }
  UpdateText();
  if (popup_view_) {
    popup_view_->UpdatePopupAppearance();
  }
  location_bar_->OnChanged();
}

void OmniboxViewViews::UpdateText() {
  if (OmniboxEditModel* edit = model()) {
    SetText(edit->GetText());
  }
}

void OmniboxViewViews::OnActionButtonPressed(size_t line, size_t action_index,
                                             scoped_refptr<OmniboxAction> action) {
  // Posted instead of run at once because the press comes from a button inside a row. Running the
  // action can change the result and so rebuild the rows, which would delete that button during
  // its own callback.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](base::WeakPtr<OmniboxViewViews> view, size_t line, size_t action_index,
                        scoped_refptr<OmniboxAction> action) {
                       OmniboxEditModel* edit = view ? view->model() : nullptr;
                       if (!edit || line >= edit->result().size()) {
                         return;
                       }
                       const auto& actions = edit->result().match_at(line).actions;
                       // The index alone is not enough: another match may have moved into this
                       // line, so the action there must be the very one that was pressed.
                       if (action_index >= actions.size() || actions[action_index] != action) {
                         return;
                       }
                       edit->ExecuteAction(line, action_index,
                                           WindowOpenDisposition::CURRENT_TAB);
                       view->UpdateText();
                     },
                     weak_factory_.GetWeakPtr(), line, action_index, std::move(action)));
}

// Clamps both ends to the text but keeps their order, so start may lie after end. On a text of
// five characters, (7, 2) is stored as 5 and 2, and GetSelectedText returns the characters from 2
// to 5.
void OmniboxViewViews::SetSelectedRange(size_t start, size_t end) {
  const size_t size = GetText().size();
  selection_start_ = std::min(start, size);
  selection_end_ = std::min(end, size);
}

std::u16string OmniboxViewViews::GetSelectedText() const {
  const size_t from = std::min(selection_start_, selection_end_);
  const size_t to = std::max(selection_start_, selection_end_);
  return GetText().substr(from, to - from);
}

// Takes the snapshot that OnAfterPossibleChange compares with, so it has to come before the
// change.
void OmniboxViewViews::OnBeforePossibleChange() {
  text_before_change_ = GetText();
}

// Returns whether the text differs from the snapshot. Moving the caret alone gives false and
// leaves the model and autocomplete untouched.
bool OmniboxViewViews::OnAfterPossibleChange(bool allow_keyword_ui_change) {
  if (GetText() == text_before_change_) {
    return false;
  }
  TextChangedByUser();
  return true;
}

void OmniboxViewViews::TextChangedByUser() {
  OmniboxEditModel* edit = model();
  if (!edit) {
    return;
  }
  // Makes sure the popup and its callback exist before autocomplete starts, so that its first
  // results are shown.
  popup_view();
  // The model needs the new text before StartAutocomplete, or the suggestions would be for the old
  // one.
  edit->SetUserText(GetText());
  edit->StartAutocomplete();
  location_bar_->OnChanged();
}

std::unique_ptr<ui::SimpleMenuModel> OmniboxViewViews::BuildContextMenu() {
  auto menu = std::make_unique<ui::SimpleMenuModel>(this);
  UpdateContextMenu(menu.get());
  return menu;
}

void OmniboxViewViews::UpdateContextMenu(ui::SimpleMenuModel* menu) {
  menu->AddItem(kUndo, l10n_util::GetStringUTF16(IDS_OMNIBOX_UNDO));
  menu->AddItem(kCut, l10n_util::GetStringUTF16(IDS_OMNIBOX_CUT));
  menu->AddItem(kCopy, l10n_util::GetStringUTF16(IDS_OMNIBOX_COPY));
  menu->AddItem(kPaste, l10n_util::GetStringUTF16(IDS_OMNIBOX_PASTE));
  menu->AddItem(kPasteAndGo, l10n_util::GetStringUTF16(IDS_OMNIBOX_PASTE_AND_GO));
  menu->AddItem(kSelectAll, l10n_util::GetStringUTF16(IDS_OMNIBOX_SELECT_ALL));
}

std::u16string OmniboxViewViews::GetLabelForCommandId(int command_id) const {
  return {};
}

std::optional<ui::Accelerator> OmniboxViewViews::GetAcceleratorForCommandId(int command_id) const {
  ui::Accelerator accelerator;
  if (GetAcceleratorForMenuCommand(command_id, &accelerator)) {
    return accelerator;
  }
  return std::nullopt;
}

// Returns true and fills the accelerator for copy, cut and paste. For other commands it returns
// false and leaves the accelerator as it was.
bool OmniboxViewViews::GetAcceleratorForMenuCommand(int command_id,
                                                    ui::Accelerator* accelerator) const {
  switch (command_id) {
    case kCopy:
      *accelerator = ui::Accelerator(ui::VKEY_C, ui::EF_COMMAND_DOWN);
      return true;
    case kCut:
      *accelerator = ui::Accelerator(ui::VKEY_X, ui::EF_COMMAND_DOWN);
      return true;
    case kPaste:
      *accelerator = ui::Accelerator(ui::VKEY_V, ui::EF_COMMAND_DOWN);
      return true;
  }
  return false;
}

std::optional<std::u16string> OmniboxViewViews::GetClipboardText() const {
  return ui::Clipboard::GetForCurrentThread()->ReadText();
}

// Gives the address that the selection stands for, or nothing if the selection is empty or the
// address is invalid or not HTTP or HTTPS.
std::optional<GURL> OmniboxViewViews::GetSelectedURL() const {
  std::u16string text = GetSelectedText();
  if (text.empty()) {
    return std::nullopt;
  }
  GURL url;
  bool write_url = false;
  if (OmniboxEditModel* edit = model()) {
    // The model may rewrite the text or supply the address itself; the offset it gets is the
    // selection's left end, whichever way the selection runs. Only when it does not set write_url
    // is the text parsed as an address.
    edit->AdjustTextForCopy(std::min(selection_start_, selection_end_), &text, &url, &write_url);
  }
  if (!write_url) {
    url = GURL(base::UTF16ToUTF8(text));
  }
  if (!url.is_valid() || !url.SchemeIsHTTPOrHTTPS()) {
    return std::nullopt;
  }
  return url;
}

void OmniboxViewViews::ExecuteTextEditCommand(int command) {
  if (command != kTextEditCopy) {
    return;
  }
  std::u16string text = GetSelectedText();
  // With nothing selected the clipboard keeps what it has.
  if (text.empty()) {
    return;
  }
  GURL url;
  bool write_url = false;
  if (OmniboxEditModel* edit = model()) {
    edit->AdjustTextForCopy(std::min(selection_start_, selection_end_), &text, &url, &write_url);
  }
  // The writer commits to the clipboard when it goes out of scope. If the model asked for the
  // address, its full spec is written in place of the selected text.
  ui::ScopedClipboardWriter writer;
  writer.WriteText(write_url ? base::UTF8ToUTF16(url.spec()) : text);
}

void OmniboxViewViews::PasteAndGo() {
  const std::optional<std::u16string> text = GetClipboardText();
  OmniboxEditModel* edit = model();
  if (!text || text->empty() || !edit) {
    return;
  }
  SetUserText(*text);
  edit->OpenMatchAtLine(0, *text, WindowOpenDisposition::CURRENT_TAB);
}

void OmniboxViewViews::ExecuteCommand(int command_id, int event_flags) {
  switch (command_id) {
    case kPasteAndGo:
      PasteAndGo();
      return;
    case kCopy:
      ExecuteTextEditCommand(kTextEditCopy);
      return;
    case kSelectAll:
      SetSelectedRange(0, GetText().size());
      return;
    case kPaste:
      if (const std::optional<std::u16string> text = GetClipboardText()) {
        SetUserText(GetText() + *text);
      }
      return;
    case kUndo:
    case kCut:
      return;
  }
  // The window's commands (copy clean link among them).
  if (Browser* browser = location_bar_->browser(); browser && browser->command_updater()) {
    browser->command_updater()->ExecuteCommand(command_id);
  }
}

// Keeps Tab from being used for focus traversal while the selected line has a button to move to in
// that direction, so that OnKeyPressed receives it. With no such button, Tab moves the focus as
// usual.
bool OmniboxViewViews::SkipDefaultKeyEventProcessing(const ui::KeyEvent& event) {
  OmniboxEditModel* edit = model();
  return event.key_code() == ui::VKEY_TAB && edit &&
         edit->CanMoveActionFocus(event.IsShiftDown());
}

bool OmniboxViewViews::OnKeyPressed(const ui::KeyEvent& event) {
  OmniboxEditModel* edit = model();
  switch (event.key_code()) {
    case ui::VKEY_RETURN:
      // A focused action button takes Enter before the selected line does. UpdateText then brings
      // the field back in line with the model.
      if (edit && edit->ExecuteFocusedAction()) {
        UpdateText();
        return true;
      }
      if (edit && !edit->result().empty()) {
        edit->OpenMatchAtLine(edit->selected_line(), GetText(),
                              WindowOpenDisposition::CURRENT_TAB);
        UpdateText();
        return true;
      }
      return false;
    case ui::VKEY_ESCAPE:
      RevertAll();
      return true;
    case ui::VKEY_TAB:
      // Into the selected line's buttons and back; past them the focus
      // leaves the field as usual.
      if (edit && edit->FocusNextAction(event.IsShiftDown())) {
        if (popup_view_) {
          // Tab leaves the selected line as it is, but the rows must still refresh which button
          // has the focused look.
          popup_view_->OnSelectionChanged();
        }
        return true;
      }
      return false;
    case ui::VKEY_DOWN:
    case ui::VKEY_UP:
      // An empty result is left out first, as the modulo by count below would divide by zero.
      if (edit && !edit->result().empty()) {
        const size_t line = edit->selected_line();
        const size_t count = edit->result().size();
        // Wraps at both ends: with three lines, Down from 2 gives 3 % 3 = 0, and Up from 0 gives
        // (0 + 3 - 1) % 3 = 2. Adding count before subtracting keeps the unsigned value from going
        // below zero.
        edit->SetSelectedLine(event.key_code() == ui::VKEY_DOWN ? (line + 1) % count
                                                                : (line + count - 1) % count);
        if (popup_view_) {
          popup_view_->OnSelectionChanged();
        }
        return true;
      }
      return false;
    default:
      break;
  }
  // Handled before the base class sees it, so that the copy goes through the model's adjustment of
  // the text.
  if ((event.flags() & ui::EF_COMMAND_DOWN) && event.key_code() == ui::VKEY_C) {
    ExecuteTextEditCommand(kTextEditCopy);
    return true;
  }
  // Every other key goes to the base text field inside the bracket, so typing and deleting start
  // autocomplete and moving the caret does not.
  OnBeforePossibleChange();
  const bool handled = Textfield::OnKeyPressed(event);
  OnAfterPossibleChange(true);
  return handled;
}

void OmniboxViewViews::OnFocus() {
  Textfield::OnFocus();
  if (OmniboxEditModel* edit = model()) {
    edit->OnSetFocus(/*caret_visible=*/true);
  }
  location_bar_->SchedulePaint();
}

void OmniboxViewViews::OnBlur() {
  Textfield::OnBlur();
  // The model learns of the lost focus before the popup updates, since the popup is open or closed
  // by the model's word.
  if (OmniboxEditModel* edit = model()) {
    edit->OnKillFocus();
  }
  if (popup_view_) {
    popup_view_->UpdatePopupAppearance();
  }
  location_bar_->OnOmniboxBlurred();
}

void OmniboxViewViews::OnPaint(gfx::Canvas* canvas) {
  // No outline of its own: the location bar is the field.
  const std::u16string& text = GetText();
  const gfx::FontList font = gfx::FontList().DeriveWithSizeDelta(1);
  // The hint replaces both text and caret, so an empty field shows no caret even when focused.
  if (text.empty()) {
    canvas->DrawStringRect(l10n_util::GetStringUTF16(IDS_OMNIBOX_EMPTY_HINT), font,
                           GetColor(kColorLocationBarSecondaryForeground, SK_ColorGRAY),
                           GetLocalBounds());
    return;
  }
  // Shortening works on a copy; the field's own text keeps its scheme and slash for editing and
  // copying.
  std::u16string shown = text;
  OmniboxEditModel* edit = model();
  // Once the user has begun to edit, the text is shown exactly as it stands.
  if (edit && !edit->user_input_in_progress()) {
    // The page's address without the scheme and the trailing slash.
    for (const std::u16string_view prefix : {u"https://", u"http://"}) {
      if (shown.starts_with(prefix)) {
        shown = shown.substr(prefix.size());
      }
    }
    if (shown.ends_with(u"/")) {
      shown.pop_back();
    }
  }
  canvas->DrawStringRect(shown, font, GetColor(kColorLocationBarForeground, SK_ColorBLACK),
                         GetLocalBounds());
  if (HasFocus()) {
    const int caret = gfx::GetStringWidth(shown.substr(0, GetCursorPosition()), font);
    // One pixel wide and 16 high, centred vertically: in a field 32 high it runs from 8 to 24.
    canvas->FillRect(gfx::Rect(caret, height() / 2 - 8, 1, 16),
                     GetColor(kColorLocationBarForeground, SK_ColorBLACK));
  }
}

BEGIN_METADATA(OmniboxViewViews, "redoze/browser/ui/views/omnibox/omnibox_view_views")
