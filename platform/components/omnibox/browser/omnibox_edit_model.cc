/*
 * Holds the state behind the field and turns it into requests, results and navigations.
 * SetUserText only records the text; a separate StartAutocomplete call sends it to the controller,
 * whose results come back through SetResult and decide whether the popup is open. Selection and
 * button focus are indexes into result_, so a new result resets or rechecks them. Opening a line
 * or running an action goes out through the client. Without a controller the model still keeps its
 * state but requests nothing.
 */
#include "components/omnibox/browser/omnibox_edit_model.h"

#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "components/omnibox/browser/actions/omnibox_action.h"
#include "components/omnibox/browser/autocomplete_classifier.h"
#include "components/omnibox/browser/omnibox_controller.h"

namespace {

// Text without a scheme classifier is nobody's address.
class NoSchemes : public AutocompleteSchemeClassifier {
 public:
  metrics::OmniboxInputType GetInputTypeForScheme(const std::string&) const override {
    return metrics::OmniboxInputType::UNKNOWN;
  }
};

}  // namespace

OmniboxEditModel::OmniboxEditModel(std::unique_ptr<OmniboxClient> client)
    : client_(std::move(client)) {
  CHECK(client_);
}

OmniboxEditModel::~OmniboxEditModel() = default;

void OmniboxEditModel::SetUserText(const std::u16string& text) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  user_text_ = text;
  user_input_in_progress_ = true;
}

std::u16string OmniboxEditModel::GetText() const {
  return user_input_in_progress_ ? user_text_ : GetPermanentDisplayText();
}

std::u16string OmniboxEditModel::GetPermanentDisplayText() const {
  return client_->GetFormattedFullURL();
}

void OmniboxEditModel::Revert() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  user_text_.clear();
  user_input_in_progress_ = false;
  popup_open_ = false;
  selected_line_ = 0;
  focused_action_.reset();
  result_ = AutocompleteResult();
  if (controller_) {
    controller_->autocomplete_controller()->Stop(/*clear_result=*/false);
  }
}

AutocompleteInput OmniboxEditModel::MakeInput(const std::u16string& text) const {
  // Used when the client has no classifier, because AutocompleteInput takes an object here and
  // null cannot be dereferenced. Being static, it stays alive after this call returns.
  static const NoSchemes no_schemes;
  const AutocompleteSchemeClassifier* classifier = client_->GetSchemeClassifier();
  return AutocompleteInput(text, GetPageClassification(), classifier ? *classifier : no_schemes);
}

void OmniboxEditModel::StartAutocomplete() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!controller_) {
    return;
  }
  selected_line_ = 0;
  controller_->StartAutocomplete(MakeInput(user_text_));
}

void OmniboxEditModel::StartZeroSuggestRequest() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // An edit in progress blocks on-focus suggestions, so refocusing a half-typed query does not
  // replace its result.
  if (!controller_ || user_input_in_progress_) {
    return;
  }
  AutocompleteInput input = MakeInput(std::u16string());
  input.set_focus_type(metrics::OmniboxFocusType::INTERACTION_FOCUS);
  controller_->StartAutocomplete(input);
}

void OmniboxEditModel::OnSetFocus(bool caret_visible) {
  focus_state_ = caret_visible ? OmniboxFocusState::OMNIBOX_FOCUS_VISIBLE
                               : OmniboxFocusState::OMNIBOX_FOCUS_INVISIBLE;
  // The focus state is set before this request because SetResult opens the popup for an unedited
  // field only while has_focus() is true.
  StartZeroSuggestRequest();
}

void OmniboxEditModel::OnKillFocus() {
  focus_state_ = OmniboxFocusState::OMNIBOX_FOCUS_NONE;
  popup_open_ = false;
}

void OmniboxEditModel::SetResult(AutocompleteResult result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  result_ = std::move(result);
  // A result that arrives after the field lost focus is stored, but the popup stays closed unless
  // an edit is in progress.
  popup_open_ = !result_.empty() && (user_input_in_progress_ || has_focus());
  if (selected_line_ >= result_.size()) {
    selected_line_ = 0;
  }
  // The buttons of the new result are other buttons.
  focused_action_.reset();
}

void OmniboxEditModel::SetSelectedLine(size_t line) {
  if (line < result_.size()) {
    selected_line_ = line;
    focused_action_.reset();
  }
}

bool OmniboxEditModel::CanMoveActionFocus(bool backward) const {
  if (!popup_open_ || selected_line_ >= result_.size()) {
    return false;
  }
  const size_t count = result_.match_at(selected_line_).actions.size();
  if (backward) {
    return focused_action_.has_value();
  }
  // With two buttons, the focus goes from the line to 0 and from 0 to 1, but not further, since 1
  // + 1 < 2 is false. Going back works from any focused button, as button 0 returns the focus to
  // the line.
  return count > 0 && (!focused_action_ || *focused_action_ + 1 < count);
}

bool OmniboxEditModel::FocusNextAction(bool backward) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!CanMoveActionFocus(backward)) {
    return false;
  }
  if (!backward) {
    focused_action_ = focused_action_ ? *focused_action_ + 1 : 0;
  } else if (*focused_action_ == 0) {
    focused_action_.reset();
  } else {
    --*focused_action_;
  }
  return true;
}

bool OmniboxEditModel::ExecuteFocusedAction() {
  if (!focused_action_) {
    return false;
  }
  const size_t action = *focused_action_;
  // The focus is cleared before the action runs, so the action does not find the button still
  // focused if it reads or changes this model.
  focused_action_.reset();
  return ExecuteAction(selected_line_, action, WindowOpenDisposition::CURRENT_TAB);
}

metrics::PageClassification OmniboxEditModel::GetPageClassification() const {
  const GURL url = client_->GetURL();
  if (!url.is_valid()) {
    return metrics::PageClassification::INVALID_SPEC;
  }
  if (url.spec() == "about:blank") {
    return metrics::PageClassification::BLANK;
  }
  if (url.host() == "newtab") {
    return metrics::PageClassification::NTP;
  }
  return metrics::PageClassification::OTHER;
}

bool OmniboxEditModel::ShouldShowCurrentPageIcon() const {
  const std::u16string text = GetText();
  if (PopupIsOpen() || text.empty()) {
    return false;
  }
  if (!user_input_in_progress_) {
    return true;
  }
  // An edit still counts as the page's address in either form, the client's formatted text or the
  // full spec. The URL's validity is not checked first, hence possibly_invalid_spec().
  return text == GetPermanentDisplayText() ||
         text == base::UTF8ToUTF16(client_->GetURL().possibly_invalid_spec());
}

void OmniboxEditModel::AdjustTextForCopy(size_t sel_min, std::u16string* text,
                                         GURL* url_from_text, bool* write_url) const {
  *write_url = false;
  // A selection that starts after the first character is a fragment and copies as plain text.
  // *url_from_text is left untouched whenever *write_url stays false.
  if (!text || text->empty() || sel_min != 0) {
    return;
  }
  // The whole of the page's shown address copies as the page's address.
  if (!user_input_in_progress_ && *text == GetPermanentDisplayText() &&
      client_->GetURL().is_valid()) {
    *url_from_text = client_->GetURL();
    *text = base::UTF8ToUTF16(url_from_text->spec());
    *write_url = true;
    return;
  }
  // Other text counts as an address only if it parses as a URL and the input kept it character for
  // character. *text is not rewritten here, unlike in the case above.
  const AutocompleteInput input = MakeInput(*text);
  if (input.type() == metrics::OmniboxInputType::URL && input.text() == *text &&
      input.canonicalized_url().is_valid()) {
    *url_from_text = input.canonicalized_url();
    *write_url = true;
  }
}

bool OmniboxEditModel::OpenMatchAtLine(size_t line, const std::u16string& user_text,
                                       WindowOpenDisposition disposition,
                                       base::TimeTicks match_selection_timestamp) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (line >= result_.size()) {
    return false;
  }
  // A copy: the client may replace the result while it opens the match.
  const AutocompleteResult result = result_;
  // Both this reference and the log's result pointer refer to the local copy, so neither is
  // affected when SetResult or Revert replaces result_.
  const AutocompleteMatch& match = result.match_at(line);
  OmniboxLog log(user_text, line, &result);
  client_->OnURLOpenedFromOmnibox(&log);
  if (match.takeover_action) {
    // The callback keeps match by reference, so it may be called only until this method returns.
    OmniboxAction::ExecutionContext context(
        *client_,
        [this, &match, match_selection_timestamp](const GURL& url,
                                                  WindowOpenDisposition where) {
          OpenURL(url, where, match, match_selection_timestamp);
        },
        match_selection_timestamp, disposition);
    match.takeover_action->Execute(context);
    return true;
  }
  OpenURL(match.destination_url, disposition, match, match_selection_timestamp);
  return true;
}

bool OmniboxEditModel::ExecuteAction(size_t line, size_t action_index,
                                     WindowOpenDisposition disposition) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (line >= result_.size() || action_index >= result_.match_at(line).actions.size()) {
    return false;
  }
  // Copied because the action may lead to a new result while it runs; the actions list and the
  // callback's match then still refer to this copy.
  const AutocompleteMatch match = result_.match_at(line);
  OmniboxAction::ExecutionContext context(
      *client_,
      [this, &match](const GURL& url, WindowOpenDisposition where) {
        OpenURL(url, where, match, base::TimeTicks::Now());
      },
      base::TimeTicks::Now(), disposition);
  match.actions[action_index]->Execute(context);
  return true;
}

void OmniboxEditModel::OpenURL(const GURL& url, WindowOpenDisposition disposition,
                               const AutocompleteMatch& match,
                               base::TimeTicks match_selection_timestamp) {
  // A core type and a qualifier are combined: a search line gives GENERATED with FROM_ADDRESS_BAR,
  // any other line gives TYPED with it.
  const ui::PageTransition transition = static_cast<ui::PageTransition>(
      (AutocompleteMatch::IsSearchType(match.type) ? ui::PAGE_TRANSITION_GENERATED
                                                   : ui::PAGE_TRANSITION_TYPED) |
      ui::PAGE_TRANSITION_FROM_ADDRESS_BAR);
  client_->OnAutocompleteAccept(url, disposition, transition, match.type,
                                match_selection_timestamp, match);
}
