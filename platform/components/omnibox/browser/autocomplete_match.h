// One suggestion of the omnibox: where it leads, what it shows, its type
// and the named extra properties its provider attached.
#ifndef COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_MATCH_H_
#define COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_MATCH_H_

#include <map>
#include <string>
#include <vector>

#include "components/omnibox/browser/autocomplete_match_type.h"
#include "url/gurl.h"

struct AutocompleteMatch {
  AutocompleteMatch();
  AutocompleteMatch(AutocompleteMatchType::Type type, const GURL& destination_url,
                    const std::u16string& contents);
  AutocompleteMatch(const AutocompleteMatch&);
  AutocompleteMatch& operator=(const AutocompleteMatch&);
  ~AutocompleteMatch();

  // The search types: typed, from history, suggested or of another engine.
  static bool IsSearchType(AutocompleteMatchType::Type type);

  void RecordAdditionalInfo(const std::string& property, const std::string& value);
  // Empty when the property was never recorded.
  std::string GetAdditionalInfo(const std::string& property) const;

  AutocompleteMatchType::Type type = AutocompleteMatchType::URL_WHAT_YOU_TYPED;
  GURL destination_url;
  std::u16string contents;
  std::map<std::string, std::string> additional_info;
};

// The matches of one query, in the order the popup shows them (line 0
// first).
class AutocompleteResult {
 public:
  AutocompleteResult();
  AutocompleteResult(const AutocompleteResult&);
  AutocompleteResult& operator=(const AutocompleteResult&);
  ~AutocompleteResult();

  void AppendMatch(AutocompleteMatch match) { matches_.push_back(std::move(match)); }
  size_t size() const { return matches_.size(); }
  bool empty() const { return matches_.empty(); }
  const AutocompleteMatch& match_at(size_t index) const { return matches_.at(index); }

 private:
  std::vector<AutocompleteMatch> matches_;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_MATCH_H_
