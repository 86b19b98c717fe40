// What kind of suggestion a match is: an address (typed, from history, a
// suggested site) or a search (typed, from history, suggested by the
// engine, of another engine).
#ifndef COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_MATCH_TYPE_H_
#define COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_MATCH_TYPE_H_

struct AutocompleteMatchType {
  enum Type {
    URL_WHAT_YOU_TYPED = 0,
    HISTORY_URL = 1,
    HISTORY_TITLE = 2,
    HISTORY_BODY = 3,
    HISTORY_KEYWORD = 4,
    NAVSUGGEST = 5,
    SEARCH_WHAT_YOU_TYPED = 6,
    SEARCH_HISTORY = 7,
    SEARCH_SUGGEST = 8,
    SEARCH_SUGGEST_ENTITY = 9,
    SEARCH_SUGGEST_TAIL = 10,
    SEARCH_SUGGEST_PERSONALIZED = 11,
    SEARCH_SUGGEST_PROFILE = 12,
    SEARCH_OTHER_ENGINE = 13,
    EXTENSION_APP_DEPRECATED = 14,
    CONTACT_DEPRECATED = 15,
    BOOKMARK_TITLE = 16,
    NAVSUGGEST_PERSONALIZED = 17,
    CALCULATOR = 18,
    CLIPBOARD_URL = 19,
    NUM_TYPES,
  };
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_MATCH_TYPE_H_
