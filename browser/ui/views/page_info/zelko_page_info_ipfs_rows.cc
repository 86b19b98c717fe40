/*
 * Adds one hover button per table entry to the page-info container, for ipfs and ipns sites only.
 * Pressing one runs OpenIpfsLinkInNewTab, which goes from the delegate to its web contents, then
 * to the profile, then to a window of that profile that takes the tab. The window is looked up at
 * press time, not when the rows are built.
 */
#include "browser/ui/views/page_info/zelko_page_info_ipfs_rows.h"

#include "base/functional/bind.h"
#include "browser/ui/omnibox/omnibox_strings.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/views/page_info/page_info_view_factory.h"

namespace page_info {

namespace {

struct Row {
  const char* url;
  int title_id;
  int tooltip_id;
};

constexpr Row kRows[] = {
    {kIpfsSettingsURL, 57397, 57398},
    {kIpfsInternalsURL, 57399, 57400},
    {kIpfsDocumentationURL, 57401, 57402},
};

}  // namespace

void AddIpfsRows(const GURL& site_url, PageInfoUiDelegate* ui_delegate, views::View* container) {
  if (!container || !ui_delegate || (!site_url.SchemeIs("ipfs") && !site_url.SchemeIs("ipns"))) {
    return;
  }
  for (const Row& row : kRows) {
    const GURL url(row.url);
    // The delegate is bound as a raw pointer, so it has to outlive the buttons.
    container->AddChildView(std::make_unique<PageInfoHoverButton>(
        base::BindRepeating(
            [](PageInfoUiDelegate* delegate, GURL url) { OpenIpfsLinkInNewTab(delegate, url); },
            ui_delegate, url),
        omnibox_ui::LocalizedString(row.title_id), omnibox_ui::LocalizedString(row.tooltip_id)));
  }
}

bool OpenIpfsLinkInNewTab(PageInfoUiDelegate* ui_delegate, const GURL& url) {
  content::WebContents* contents = ui_delegate ? ui_delegate->web_contents() : nullptr;
  if (!contents) {
    return false;
  }
  Profile* profile = Profile::FromBrowserContext(contents->GetBrowserContext());
  const auto& closing = BrowserList::GetInstance()->currently_closing_browsers();
  for (Browser* browser : BrowserList::GetInstance()->GetBrowsersOrderedByActivation()) {
    // A window being closed can still be listed here, and a tab added to it would go away with it.
    if (browser->profile() == profile && !closing.contains(browser)) {
      browser->AddTabAt(url, -1, /*foreground=*/true);
      return true;
    }
  }
  return false;
}

}  // namespace page_info
