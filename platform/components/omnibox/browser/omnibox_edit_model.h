// The omnibox's state behind its text field: the suggestions it shows and
// the client that opens the one the user picks.
//
// Lives on the UI thread.
#ifndef COMPONENTS_OMNIBOX_BROWSER_OMNIBOX_EDIT_MODEL_H_
#define COMPONENTS_OMNIBOX_BROWSER_OMNIBOX_EDIT_MODEL_H_

#include <memory>
#include <string>

#include "base/sequence_checker.h"
#include "components/omnibox/browser/autocomplete_match.h"
#include "components/omnibox/browser/omnibox_client.h"
#include "ui/base/window_open_disposition.h"

class OmniboxEditModel {
 public:
  explicit OmniboxEditModel(std::unique_ptr<OmniboxClient> client);
  OmniboxEditModel(const OmniboxEditModel&) = delete;
  OmniboxEditModel& operator=(const OmniboxEditModel&) = delete;
  ~OmniboxEditModel();

  OmniboxClient* client() const { return client_.get(); }

  // The suggestions the popup shows now (line 0 first).
  void SetResult(AutocompleteResult result);
  const AutocompleteResult& result() const { return result_; }

  // Opens line `line` of the shown result for `user_text`: the client logs
  // it, then opens its destination with `disposition`. False, and nothing
  // happens, when there is no such line.
  bool OpenMatchAtLine(size_t line, const std::u16string& user_text,
                       WindowOpenDisposition disposition);

 private:
  SEQUENCE_CHECKER(sequence_checker_);
  std::unique_ptr<OmniboxClient> client_;
  AutocompleteResult result_;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_OMNIBOX_EDIT_MODEL_H_
