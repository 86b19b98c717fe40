// Text handed to the omnibox, parsed: what kind of input it is (an address,
// a query, nothing) and, for an address, the URL it names. The scheme in
// front of the text, when there is one, is judged by the scheme classifier
// the caller hands in; text without a scheme is an address when it looks
// like a host name (one word with a dot, "localhost", an IP address, each
// optionally with a port and path); any other single word is unknown (it
// may name a host of the local network or begin an address), and several
// words are a query.
#ifndef COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_INPUT_H_
#define COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_INPUT_H_

#include <string>

#include "components/omnibox/browser/autocomplete_scheme_classifier.h"
#include "url/gurl.h"

namespace metrics {

// Where the text was typed or came from; logged.
enum class PageClassification {
  INVALID_SPEC = 0,
  NTP = 1,
  BLANK = 2,
  HOME_PAGE = 3,
  OTHER = 4,
};

// How the input came: typed text, or the field taking the focus (a
// request for suggestions without text).
enum class OmniboxFocusType {
  INTERACTION_DEFAULT = 0,
  INTERACTION_FOCUS = 1,
};

}  // namespace metrics

class AutocompleteInput {
 public:
  AutocompleteInput(std::u16string text, metrics::PageClassification page_classification,
                    const AutocompleteSchemeClassifier& scheme_classifier);
  AutocompleteInput(const AutocompleteInput&);
  AutocompleteInput& operator=(const AutocompleteInput&);
  ~AutocompleteInput();

  // The text without white space around it.
  const std::u16string& text() const { return text_; }
  metrics::OmniboxInputType type() const { return type_; }
  // The scheme in front of the text as typed (empty when none).
  const std::string& scheme() const { return scheme_; }
  // For an address: the URL it names (http:// added when no scheme was
  // typed). Empty otherwise.
  const GURL& canonicalized_url() const { return canonicalized_url_; }
  metrics::PageClassification current_page_classification() const {
    return page_classification_;
  }
  metrics::OmniboxFocusType focus_type() const { return focus_type_; }
  void set_focus_type(metrics::OmniboxFocusType type) { focus_type_ = type; }
  // An on-focus request: suggestions for the field before anything is typed.
  bool IsZeroSuggest() const {
    return focus_type_ != metrics::OmniboxFocusType::INTERACTION_DEFAULT;
  }

 private:
  std::u16string text_;
  metrics::PageClassification page_classification_;
  metrics::OmniboxInputType type_ = metrics::OmniboxInputType::EMPTY;
  metrics::OmniboxFocusType focus_type_ = metrics::OmniboxFocusType::INTERACTION_DEFAULT;
  std::string scheme_;
  GURL canonicalized_url_;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_INPUT_H_
