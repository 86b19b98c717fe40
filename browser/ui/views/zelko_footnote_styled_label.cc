/*
 * Splits a footnote into styled runs, turning placeholders into links or plain text, and gives the
 * label an opener that loads a clicked page in a new tab.
 */
#include "browser/ui/views/zelko_footnote_styled_label.h"

#include "base/functional/bind.h"
#include "redoze/browser/ui/browser.h"

namespace {

void OpenPageInNewForegroundTab(base::WeakPtr<Browser> browser, const GURL& page) {
  if (browser) {
    browser->AddTabAt(page, -1, /*foreground=*/true);
  }
}

}  // namespace

std::unique_ptr<StyledLabelWithLinks> CreateFootnoteStyledLabel(
    Browser* browser, const std::u16string& footnote, const std::vector<std::u16string>& replacements,
    const std::vector<GURL>& pages) {
  using Run = StyledLabelWithLinks::Run;
  using Style = StyledLabelWithLinks::Style;
  const size_t links = std::min(pages.size(), replacements.size());
  std::vector<Run> runs;
  // "See $1." with the replacement "terms" and one page becomes "See ", the link "terms" with
  // index 0, and ".". Only one digit is read, so "$12" is $1 followed by "2"; a placeholder
  // without a replacement stays as written.
  for (size_t i = 0; i < footnote.size(); ++i) {
    const bool placeholder = footnote[i] == u'$' && i + 1 < footnote.size() &&
                             footnote[i + 1] >= u'1' && footnote[i + 1] <= u'9' &&
                             static_cast<size_t>(footnote[i + 1] - u'1') < replacements.size();
    if (placeholder) {
      const size_t index = footnote[i + 1] - u'1';
      if (index < links) {
        runs.push_back(Run{replacements[index], Style::kLink, static_cast<int>(index)});
      } else {
        runs.push_back(Run{replacements[index], Style::kSecondary, -1});
      }
      // Steps onto the digit; the loop's own increment then passes it.
      ++i;
      continue;
    }
    // Literal characters join the preceding secondary run, including a replacement that has no
    // page.
    if (runs.empty() || runs.back().style != Style::kSecondary) {
      runs.push_back(Run{std::u16string(), Style::kSecondary, -1});
    }
    runs.back().text += footnote[i];
  }
  return std::make_unique<StyledLabelWithLinks>(
      runs, std::vector<GURL>(pages.begin(), pages.begin() + links),
      base::BindRepeating(&OpenPageInNewForegroundTab,
                          browser ? browser->AsWeakPtr() : base::WeakPtr<Browser>()));
}
