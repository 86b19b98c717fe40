/*
 * Turns search terms into a results-page address and recognises such an address again, recovering
 * its terms. Both directions work from the same stored pattern: recognition first builds a sample
 * address from it, compares host and path, then finds which query key holds the placeholder.
 */
#include "components/search_engines/template_url.h"

#include <utility>

#include "base/strings/escape.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "net/base/url_util.h"

TemplateURL::TemplateURL(TemplateURLData data) : data_(std::move(data)) {}

TemplateURL::~TemplateURL() = default;

GURL TemplateURL::ReplaceSearchTerms(const std::u16string& terms,
                                     const SearchTermsData& data) const {
  if (data_.url.find(kSearchTermsPlaceholder) == std::string::npos) {
    return GURL();
  }
  std::string url = data_.url;
  // The terms are escaped before they go in, so "a&x=2" becomes "a%26x%3D2" and cannot start a
  // second parameter.
  base::ReplaceSubstringsAfterOffset(&url, 0, kSearchTermsPlaceholder,
                                     net::EscapeQueryParamValue(base::UTF16ToUTF8(terms)));
  GURL result(url);
  return result.is_valid() && result.SchemeIsHTTPOrHTTPS() ? result : GURL();
}

bool TemplateURL::IsSearchURL(const GURL& url, std::u16string* terms) const {
  const GURL pattern(ReplaceSearchTerms(u"x", SearchTermsData()));
  if (!pattern.is_valid() || !url.is_valid() || url.host() != pattern.host() ||
      url.path() != pattern.path()) {
    return false;
  }
  // The query key that carries the terms: the one whose value is the
  // placeholder in the pattern.
  const size_t placeholder = data_.url.find(kSearchTermsPlaceholder);
  const size_t key_start = data_.url.find_last_of("?&", placeholder);
  if (key_start == std::string::npos || placeholder < key_start + 2 ||
      data_.url[placeholder - 1] != '=') {
    return false;
  }
  const std::string key = data_.url.substr(key_start + 1, placeholder - key_start - 2);
  // The pieces point into the query: it lives for the loop.
  const std::string query = url.query();
  for (std::string_view pair :
       base::SplitStringPiece(query, "&", base::KEEP_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    const size_t equals = pair.find('=');
    if (equals == std::string_view::npos || pair.substr(0, equals) != key) {
      continue;
    }
    // Unescaping waits until the query is split; done earlier, an escaped "&" in the terms would
    // cut the value short.
    const std::string value = base::UnescapeURLComponent(
        pair.substr(equals + 1),
        base::UnescapeRule::SPACES | base::UnescapeRule::PATH_SEPARATORS |
            base::UnescapeRule::URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS |
            base::UnescapeRule::REPLACE_PLUS_WITH_SPACE);
    // The first pair with the right key decides: if its value is empty, later pairs are not tried.
    if (value.empty()) {
      return false;
    }
    if (terms) {
      *terms = base::UTF8ToUTF16(value);
    }
    return true;
  }
  return false;
}
