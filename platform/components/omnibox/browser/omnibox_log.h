// What the omnibox tells its client when the user opens a match: the text
// typed, the line chosen and the result it was chosen from.
#ifndef COMPONENTS_OMNIBOX_BROWSER_OMNIBOX_LOG_H_
#define COMPONENTS_OMNIBOX_BROWSER_OMNIBOX_LOG_H_

#include <cstddef>
#include <string>

#include "components/omnibox/browser/autocomplete_match.h"

struct OmniboxLog {
  OmniboxLog(const std::u16string& text, size_t selected_line, const AutocompleteResult* result)
      : text(text), selected_line(selected_line), result(result) {}

  std::u16string text;
  size_t selected_line;
  // Not owned; outlives the log.
  const AutocompleteResult* result;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_OMNIBOX_LOG_H_
