// One suggestion of the omnibox: where it leads, what it shows (contents
// and description, each with its styled runs), how relevant its provider
// found it, its type, the actions it offers and the named extra properties
// its provider attached.
#ifndef COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_MATCH_H_
#define COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_MATCH_H_

#include <map>
#include <string>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "components/omnibox/browser/autocomplete_match_type.h"
#include "url/gurl.h"

class AutocompleteProvider;
class OmniboxAction;

// A styled run of a match's text: from `offset` to the next run's offset.
struct ACMatchClassification {
  // Bits; combined for a URL run that also matches the input.
  enum Style {
    NONE = 0,
    URL = 1 << 0,
    MATCH = 1 << 1,
    DIM = 1 << 2,
  };
  ACMatchClassification(size_t offset, int style) : offset(offset), style(style) {}
  bool operator==(const ACMatchClassification&) const = default;

  size_t offset;
  int style;
};
using ACMatchClassifications = std::vector<ACMatchClassification>;

struct AutocompleteMatch {
  AutocompleteMatch();
  AutocompleteMatch(AutocompleteProvider* provider, int relevance, bool deletable,
                    AutocompleteMatchType::Type type);
  AutocompleteMatch(AutocompleteMatchType::Type type, const GURL& destination_url,
                    const std::u16string& contents);
  AutocompleteMatch(const AutocompleteMatch&);
  AutocompleteMatch& operator=(const AutocompleteMatch&);
  AutocompleteMatch(AutocompleteMatch&&);
  AutocompleteMatch& operator=(AutocompleteMatch&&);
  ~AutocompleteMatch();

  // The search types: typed, from history, suggested or of another engine.
  static bool IsSearchType(AutocompleteMatchType::Type type);
  // Orders by relevance, highest first.
  static bool MoreRelevant(const AutocompleteMatch& a, const AutocompleteMatch& b);

  // The runs of a text of `overall_length` in which `match_length` units
  // from `match_location` match the input: `style` before and after, plus
  // MATCH over the matched part (npos: no match).
  static ACMatchClassifications ClassifyLocationInString(size_t match_location,
                                                         size_t match_length,
                                                         size_t overall_length, int style);

  void RecordAdditionalInfo(const std::string& property, const std::string& value);
  void RecordAdditionalInfo(const std::string& property, int value);
  // Empty when the property was never recorded.
  std::string GetAdditionalInfo(const std::string& property) const;

  // The first action with `action_id`; null when there is none.
  OmniboxAction* GetActionWithId(int action_id) const;

  // Not owned; the controller keeps its providers alive as long as it
  // keeps their matches.
  AutocompleteProvider* provider = nullptr;
  int relevance = 0;
  bool deletable = false;
  AutocompleteMatchType::Type type = AutocompleteMatchType::URL_WHAT_YOU_TYPED;
  GURL destination_url;
  // The text the edit shows when the line is selected.
  std::u16string fill_into_edit;
  std::u16string contents;
  ACMatchClassifications contents_class;
  std::u16string description;
  ACMatchClassifications description_class;
  // Shown with the description first (a command's title before its
  // annotation).
  bool swap_contents_and_description = false;
  std::u16string keyword;
  bool allowed_to_be_default_match = false;
  // The popup's group of the line; 0: none.
  int suggestion_group_id = 0;
  // Whether the page of the match is open in a tab (set by the controller's
  // open-tab step, which marks `has_tab_match_checked`).
  bool has_tab_match = false;
  bool has_tab_match_checked = false;
  // Opening the match runs this action in place of navigating.
  scoped_refptr<OmniboxAction> takeover_action;
  // The buttons of the line.
  std::vector<scoped_refptr<OmniboxAction>> actions;
  std::map<std::string, std::string> additional_info;
};

// The matches of one query, in the order the popup shows them (line 0
// first).
class AutocompleteResult {
 public:
  // At most this many lines are kept.
  static constexpr size_t kMaxMatches = 8;

  using iterator = std::vector<AutocompleteMatch>::iterator;
  using const_iterator = std::vector<AutocompleteMatch>::const_iterator;

  AutocompleteResult();
  AutocompleteResult(const AutocompleteResult&);
  AutocompleteResult& operator=(const AutocompleteResult&);
  AutocompleteResult(AutocompleteResult&&);
  AutocompleteResult& operator=(AutocompleteResult&&);
  ~AutocompleteResult();

  void AppendMatch(AutocompleteMatch match) { matches_.push_back(std::move(match)); }
  void AppendMatches(const std::vector<AutocompleteMatch>& matches);
  // Sorts by relevance (stable: equal relevances keep their order), keeps
  // the more relevant of two matches with one destination, and keeps the
  // first kMaxMatches.
  void SortAndCull();
  size_t size() const { return matches_.size(); }
  bool empty() const { return matches_.empty(); }
  const AutocompleteMatch& match_at(size_t index) const { return matches_.at(index); }
  AutocompleteMatch* mutable_match_at(size_t index) { return &matches_.at(index); }
  iterator begin() { return matches_.begin(); }
  iterator end() { return matches_.end(); }
  const_iterator begin() const { return matches_.begin(); }
  const_iterator end() const { return matches_.end(); }
  std::vector<AutocompleteMatch>& matches() { return matches_; }
  const std::vector<AutocompleteMatch>& matches() const { return matches_; }
  void Reset() { matches_.clear(); }

 private:
  std::vector<AutocompleteMatch> matches_;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_MATCH_H_
