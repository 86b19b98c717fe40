#include "components/omnibox/browser/autocomplete_match.h"

AutocompleteMatch::AutocompleteMatch() = default;
AutocompleteMatch::AutocompleteMatch(AutocompleteMatchType::Type type, const GURL& destination_url,
                                     const std::u16string& contents)
    : type(type), destination_url(destination_url), contents(contents) {}
AutocompleteMatch::AutocompleteMatch(const AutocompleteMatch&) = default;
AutocompleteMatch& AutocompleteMatch::operator=(const AutocompleteMatch&) = default;
AutocompleteMatch::~AutocompleteMatch() = default;

// static
bool AutocompleteMatch::IsSearchType(AutocompleteMatchType::Type type) {
  return type >= AutocompleteMatchType::SEARCH_WHAT_YOU_TYPED &&
         type <= AutocompleteMatchType::SEARCH_OTHER_ENGINE;
}

void AutocompleteMatch::RecordAdditionalInfo(const std::string& property,
                                             const std::string& value) {
  additional_info[property] = value;
}

std::string AutocompleteMatch::GetAdditionalInfo(const std::string& property) const {
  const auto found = additional_info.find(property);
  return found == additional_info.end() ? std::string() : found->second;
}

AutocompleteResult::AutocompleteResult() = default;
AutocompleteResult::AutocompleteResult(const AutocompleteResult&) = default;
AutocompleteResult& AutocompleteResult::operator=(const AutocompleteResult&) = default;
AutocompleteResult::~AutocompleteResult() = default;
