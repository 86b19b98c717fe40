#include "components/omnibox/browser/omnibox_edit_model.h"

#include "base/logging.h"

OmniboxEditModel::OmniboxEditModel(std::unique_ptr<OmniboxClient> client)
    : client_(std::move(client)) {
  CHECK(client_);
}

OmniboxEditModel::~OmniboxEditModel() = default;

void OmniboxEditModel::SetResult(AutocompleteResult result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  result_ = std::move(result);
}

bool OmniboxEditModel::OpenMatchAtLine(size_t line, const std::u16string& user_text,
                                       WindowOpenDisposition disposition) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (line >= result_.size()) {
    return false;
  }
  // A copy: the client may replace the result while it opens the match.
  const AutocompleteResult result = result_;
  const AutocompleteMatch& match = result.match_at(line);
  OmniboxLog log(user_text, line, &result);
  client_->OnURLOpenedFromOmnibox(&log);
  const ui::PageTransition transition = static_cast<ui::PageTransition>(
      (AutocompleteMatch::IsSearchType(match.type) ? ui::PAGE_TRANSITION_GENERATED
                                                   : ui::PAGE_TRANSITION_TYPED) |
      ui::PAGE_TRANSITION_FROM_ADDRESS_BAR);
  client_->OnAutocompleteAccept(match.destination_url, disposition, transition, match.type,
                                base::TimeTicks::Now(), match);
  return true;
}
