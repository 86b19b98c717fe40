/*
 * Implements one omnibox line and the list that holds such lines. A match carries its relevance,
 * destination, extra properties and actions, and offers lookups over them. The result gathers
 * matches by appending and puts them in order only in SortAndCull, which ranks by relevance, drops
 * repeated destinations and limits the count. After an append the list is therefore unsorted and
 * may be too long until that call.
 */
#include "components/omnibox/browser/autocomplete_match.h"

#include <algorithm>
#include <set>

#include "components/omnibox/browser/actions/omnibox_action.h"

AutocompleteMatch::AutocompleteMatch() = default;
// Leaves destination_url empty. Until the caller sets a valid one, SortAndCull treats the match as
// having no destination.
AutocompleteMatch::AutocompleteMatch(AutocompleteProvider* provider, int relevance, bool deletable,
                                     AutocompleteMatchType::Type type)
    : provider(provider), relevance(relevance), deletable(deletable), type(type) {}
AutocompleteMatch::AutocompleteMatch(AutocompleteMatchType::Type type, const GURL& destination_url,
                                     const std::u16string& contents)
    : type(type), destination_url(destination_url), fill_into_edit(contents), contents(contents) {}
// A copy shares its actions with the source, since the list holds counted references.
AutocompleteMatch::AutocompleteMatch(const AutocompleteMatch&) = default;
AutocompleteMatch& AutocompleteMatch::operator=(const AutocompleteMatch&) = default;
AutocompleteMatch::AutocompleteMatch(AutocompleteMatch&&) = default;
AutocompleteMatch& AutocompleteMatch::operator=(AutocompleteMatch&&) = default;
AutocompleteMatch::~AutocompleteMatch() = default;

// static
bool AutocompleteMatch::IsSearchType(AutocompleteMatchType::Type type) {
  // A range check, so it depends on the enum's order: a search type placed outside these two ends
  // would not count as one.
  return type >= AutocompleteMatchType::SEARCH_WHAT_YOU_TYPED &&
         type <= AutocompleteMatchType::SEARCH_OTHER_ENGINE;
}

// static
bool AutocompleteMatch::MoreRelevant(const AutocompleteMatch& a, const AutocompleteMatch& b) {
  // Strictly greater, as the sort requires; equal relevance must compare false both ways.
  return a.relevance > b.relevance;
}

// static
ACMatchClassifications AutocompleteMatch::ClassifyLocationInString(size_t match_location,
                                                                   size_t match_length,
                                                                   size_t overall_length,
                                                                   int style) {
  // Each entry holds a start offset and a style that lasts until the next entry. Location 3,
  // length 4 in a text of 10 gives starts 0, 3 and 7, with MATCH added to the middle one.
  ACMatchClassifications classes;
  // No match, or one starting past the end, yields a single plain run. An empty text also ends
  // here, as any location is >= 0.
  if (match_location == std::u16string::npos || match_location >= overall_length) {
    classes.emplace_back(0, style);
    return classes;
  }
  // A match at 0 needs no leading run, which would put two entries at the same offset.
  if (match_location > 0) {
    classes.emplace_back(0, style);
  }
  classes.emplace_back(match_location, style | ACMatchClassification::MATCH);
  const size_t end = match_location + match_length;
  if (end < overall_length) {
    classes.emplace_back(end, style);
  }
  return classes;
}

void AutocompleteMatch::RecordAdditionalInfo(const std::string& property,
                                             const std::string& value) {
  // Recording a property again replaces its earlier value.
  additional_info[property] = value;
}

void AutocompleteMatch::RecordAdditionalInfo(const std::string& property, int value) {
  additional_info[property] = std::to_string(value);
}

std::string AutocompleteMatch::GetAdditionalInfo(const std::string& property) const {
  // Uses find because operator[] would insert a missing key and cannot be called on a const map. A
  // missing property reads the same as one recorded as empty.
  const auto found = additional_info.find(property);
  return found == additional_info.end() ? std::string() : found->second;
}

OmniboxAction* AutocompleteMatch::GetActionWithId(int action_id) const {
  for (const scoped_refptr<OmniboxAction>& action : actions) {
    // Null entries are skipped, and the first action with the id wins. The returned pointer is
    // borrowed from this match's list.
    if (action && action->GetID() == action_id) {
      return action.get();
    }
  }
  return nullptr;
}

AutocompleteResult::AutocompleteResult() = default;
AutocompleteResult::AutocompleteResult(const AutocompleteResult&) = default;
AutocompleteResult& AutocompleteResult::operator=(const AutocompleteResult&) = default;
AutocompleteResult::AutocompleteResult(AutocompleteResult&&) = default;
AutocompleteResult& AutocompleteResult::operator=(AutocompleteResult&&) = default;
AutocompleteResult::~AutocompleteResult() = default;

void AutocompleteResult::AppendMatches(const std::vector<AutocompleteMatch>& matches) {
  matches_.insert(matches_.end(), matches.begin(), matches.end());
}

void AutocompleteResult::SortAndCull() {
  // Stable, so matches of equal relevance stay in the order they were appended, which also decides
  // which of two equal duplicates is kept.
  std::stable_sort(matches_.begin(), matches_.end(), &AutocompleteMatch::MoreRelevant);
  // After the sort the first match of a destination is its most relevant.
  std::set<std::string> seen;
  std::vector<AutocompleteMatch> kept;
  kept.reserve(std::min(matches_.size(), kMaxMatches));
  for (AutocompleteMatch& match : matches_) {
    // Checked before a match is looked at, so duplicates skipped below use up none of the limit.
    if (kept.size() == kMaxMatches) {
      break;
    }
    // Matches without a destination (commands) never collapse.
    if (match.destination_url.is_valid() && !seen.insert(match.destination_url.spec()).second) {
      continue;
    }
    kept.push_back(std::move(match));
  }
  // Replaces the whole list, including the elements moved from above, which must not be read
  // again.
  matches_ = std::move(kept);
}
