// The footnote of the product's dialogs and prompts: a sentence whose
// placeholders $1, $2, ... are replaced by texts, the first of them links
// to pages that open in a new foreground tab of the window. Replacements
// beyond the pages stay plain text; an empty replacement is a link no one
// can click.
#ifndef BROWSER_UI_VIEWS_ZELKO_FOOTNOTE_STYLED_LABEL_H_
#define BROWSER_UI_VIEWS_ZELKO_FOOTNOTE_STYLED_LABEL_H_

#include <memory>
#include <string>
#include <vector>

#include "browser/ui/views/permission_bubble/styled_label_with_links.h"
#include "url/gurl.h"

class Browser;

// `browser` is held weakly by the links: a click after the window went
// does nothing. Pages past the replacements are ignored.
std::unique_ptr<StyledLabelWithLinks> CreateFootnoteStyledLabel(
    Browser* browser, const std::u16string& footnote, const std::vector<std::u16string>& replacements,
    const std::vector<GURL>& pages);

#endif  // BROWSER_UI_VIEWS_ZELKO_FOOTNOTE_STYLED_LABEL_H_
