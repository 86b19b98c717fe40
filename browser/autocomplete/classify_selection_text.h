// How the page context menu understands selected text: as the omnibox
// would if the text were typed (the product's own pages and IPFS addresses
// included), through a classifier built for this one question and gone
// when it is answered.
#ifndef BROWSER_AUTOCOMPLETE_CLASSIFY_SELECTION_TEXT_H_
#define BROWSER_AUTOCOMPLETE_CLASSIFY_SELECTION_TEXT_H_

#include <string>

#include "components/omnibox/browser/autocomplete_match.h"

class Profile;

// The best match for `text` in `profile`; an empty match when there is
// none.
AutocompleteMatch ClassifySelectionText(Profile* profile, const std::u16string& text);

#endif  // BROWSER_AUTOCOMPLETE_CLASSIFY_SELECTION_TEXT_H_
