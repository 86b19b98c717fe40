#include "components/omnibox/browser/autocomplete_input.h"

#include <utility>

#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"

namespace {

bool IsSchemeChar(char16_t c, bool first) {
  if (base::IsAsciiAlpha(c)) {
    return true;
  }
  return !first && (base::IsAsciiDigit(c) || c == u'+' || c == u'-' || c == u'.');
}

// The scheme in front of `text` ("ipfs" of "ipfs://x"); empty when the text
// has none, or when what stands before the colon is a host with a port
// ("localhost:8080/x").
std::string ExtractScheme(const std::u16string& text) {
  const size_t colon = text.find(u':');
  if (colon == std::u16string::npos || colon == 0) {
    return std::string();
  }
  for (size_t i = 0; i < colon; ++i) {
    if (!IsSchemeChar(text[i], i == 0)) {
      return std::string();
    }
  }
  size_t port_end = colon + 1;
  while (port_end < text.size() && base::IsAsciiDigit(text[port_end])) {
    ++port_end;
  }
  if (port_end > colon + 1 && (port_end == text.size() || text[port_end] == u'/')) {
    return std::string();
  }
  return base::UTF16ToUTF8(text.substr(0, colon));
}

// One word that names a host: "example.test", "localhost", "10.0.0.1",
// optionally with a port and a path.
bool LooksLikeHost(const std::u16string& text) {
  for (char16_t c : text) {
    if (base::IsAsciiWhitespace(c)) {
      return false;
    }
  }
  const std::u16string host = text.substr(0, text.find_first_of(u":/?#"));
  if (host.empty()) {
    return false;
  }
  if (base::EqualsCaseInsensitiveASCII(host, u"localhost")) {
    return true;
  }
  const size_t dot = host.rfind(u'.');
  if (dot == std::u16string::npos || dot == 0 || dot + 1 == host.size()) {
    return false;
  }
  // The last label must be a name or a number, not punctuation.
  for (size_t i = dot + 1; i < host.size(); ++i) {
    if (!base::IsAsciiAlpha(host[i]) && !base::IsAsciiDigit(host[i]) && host[i] != u'-') {
      return false;
    }
  }
  return GURL(base::UTF16ToUTF8(u"http://" + text)).is_valid();
}

}  // namespace

AutocompleteInput::AutocompleteInput(std::u16string text,
                                     metrics::PageClassification page_classification,
                                     const AutocompleteSchemeClassifier& scheme_classifier)
    : text_(base::TrimWhitespaceASCII(text, base::TRIM_ALL)),
      page_classification_(page_classification) {
  if (text_.empty()) {
    type_ = metrics::OmniboxInputType::EMPTY;
    return;
  }
  scheme_ = ExtractScheme(text_);
  if (!scheme_.empty()) {
    type_ = scheme_classifier.GetInputTypeForScheme(scheme_);
    if (type_ == metrics::OmniboxInputType::URL) {
      canonicalized_url_ = GURL(base::UTF16ToUTF8(text_));
      if (!canonicalized_url_.is_valid()) {
        type_ = metrics::OmniboxInputType::UNKNOWN;
        canonicalized_url_ = GURL();
      }
    }
    return;
  }
  if (LooksLikeHost(text_)) {
    type_ = metrics::OmniboxInputType::URL;
    canonicalized_url_ = GURL(base::UTF16ToUTF8(u"http://" + text_));
    return;
  }
  // One word may still name a host of the local network or the start of an
  // address; several words are a query.
  type_ = text_.find_first_of(u" \t\r\n") == std::u16string::npos
              ? metrics::OmniboxInputType::UNKNOWN
              : metrics::OmniboxInputType::QUERY;
}

AutocompleteInput::AutocompleteInput(const AutocompleteInput&) = default;
AutocompleteInput& AutocompleteInput::operator=(const AutocompleteInput&) = default;
AutocompleteInput::~AutocompleteInput() = default;
