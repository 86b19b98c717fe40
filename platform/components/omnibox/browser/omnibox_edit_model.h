// The omnibox's state behind its text field: the user's text and whether an
// edit is in progress, the focus, the suggestions the popup shows and the
// client that opens the one the user picks.
//
// Lives on the UI thread.
#ifndef COMPONENTS_OMNIBOX_BROWSER_OMNIBOX_EDIT_MODEL_H_
#define COMPONENTS_OMNIBOX_BROWSER_OMNIBOX_EDIT_MODEL_H_

#include <memory>
#include <optional>
#include <string>

#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "components/omnibox/browser/autocomplete_input.h"
#include "components/omnibox/browser/autocomplete_match.h"
#include "components/omnibox/browser/omnibox_client.h"
#include "ui/base/window_open_disposition.h"

class OmniboxController;

enum class OmniboxFocusState {
  OMNIBOX_FOCUS_NONE,
  // Focused with the caret showing.
  OMNIBOX_FOCUS_VISIBLE,
  // Focused, the caret hidden (the page asked for the focus to stay).
  OMNIBOX_FOCUS_INVISIBLE,
};

class OmniboxEditModel {
 public:
  explicit OmniboxEditModel(std::unique_ptr<OmniboxClient> client);
  OmniboxEditModel(const OmniboxEditModel&) = delete;
  OmniboxEditModel& operator=(const OmniboxEditModel&) = delete;
  ~OmniboxEditModel();

  OmniboxClient* client() const { return client_.get(); }
  // The controller that runs the providers; null until the location bar
  // made one.
  void set_controller(OmniboxController* controller) { controller_ = controller; }
  OmniboxController* controller() const { return controller_; }

  // The user's text: an edit is in progress from here until Revert.
  void SetUserText(const std::u16string& text);
  const std::u16string& user_text() const { return user_text_; }
  bool user_input_in_progress() const { return user_input_in_progress_; }
  // What the field shows: the user's text while editing, else the page's
  // address as the client formats it.
  std::u16string GetText() const;
  std::u16string GetPermanentDisplayText() const;
  // Drops the edit and the suggestions; the popup closes.
  void Revert();

  // The input the providers get for the current text.
  AutocompleteInput MakeInput(const std::u16string& text) const;
  // Runs the providers for the user's text.
  void StartAutocomplete();
  // Suggestions for the focused, empty field.
  void StartZeroSuggestRequest();

  void OnSetFocus(bool caret_visible);
  void OnKillFocus();
  OmniboxFocusState focus_state() const { return focus_state_; }
  bool has_focus() const { return focus_state_ != OmniboxFocusState::OMNIBOX_FOCUS_NONE; }

  // The suggestions the popup shows now (line 0 first).
  void SetResult(AutocompleteResult result);
  const AutocompleteResult& result() const { return result_; }
  bool PopupIsOpen() const { return popup_open_; }
  void ClosePopup() { popup_open_ = false; }
  size_t selected_line() const { return selected_line_; }
  void SetSelectedLine(size_t line);

  metrics::PageClassification GetPageClassification() const;
  AutocompleteClassifier* autocomplete_classifier() const {
    return client_->GetAutocompleteClassifier();
  }
  TemplateURLService* GetTemplateURLService() const { return client_->GetTemplateURLService(); }

  // Whether the location icon shows the page's own icon: no popup, some
  // text, and no edit (or an edit that equals the page's address).
  bool ShouldShowCurrentPageIcon() const;

  // How copying `*text` (selected from `sel_min`) goes: when it names an
  // address, `*url_from_text` is that address and `*write_url` is set.
  void AdjustTextForCopy(size_t sel_min, std::u16string* text, GURL* url_from_text,
                         bool* write_url) const;

  // Opens line `line` of the shown result for `user_text`: the client logs
  // it, then opens its destination with `disposition` (or the line's
  // takeover action runs). False, and nothing happens, when there is no
  // such line.
  bool OpenMatchAtLine(size_t line, const std::u16string& user_text,
                       WindowOpenDisposition disposition,
                       base::TimeTicks match_selection_timestamp = base::TimeTicks::Now());
  // Runs action `action_index` of line `line` (a button of the line).
  bool ExecuteAction(size_t line, size_t action_index, WindowOpenDisposition disposition);

  // The keyboard's way to a line's buttons: the selected line's button that
  // has the focus (Tab moves to the next, Shift+Tab back to the previous or
  // to the line itself), cleared when the selection or the result changes.
  const std::optional<size_t>& focused_action() const { return focused_action_; }
  // False when the focus cannot move that way (no button there).
  bool CanMoveActionFocus(bool backward) const;
  bool FocusNextAction(bool backward);
  // Enter on a focused button: runs it in the current tab; false when no
  // button has the focus.
  bool ExecuteFocusedAction();

 private:
  void OpenURL(const GURL& url, WindowOpenDisposition disposition, const AutocompleteMatch& match,
               base::TimeTicks match_selection_timestamp);

  SEQUENCE_CHECKER(sequence_checker_);
  std::unique_ptr<OmniboxClient> client_;
  OmniboxController* controller_ = nullptr;
  std::u16string user_text_;
  bool user_input_in_progress_ = false;
  OmniboxFocusState focus_state_ = OmniboxFocusState::OMNIBOX_FOCUS_NONE;
  AutocompleteResult result_;
  bool popup_open_ = false;
  size_t selected_line_ = 0;
  std::optional<size_t> focused_action_;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_OMNIBOX_EDIT_MODEL_H_
