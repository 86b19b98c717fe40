// The page-info bubble's security subpage of a page from the decentralised
// web ("ipfs" or "ipns"): three rows after the platform's content, to the
// product's IPFS settings, the IPFS internals page and the IPFS project's
// documentation, each opening in a new tab of the page's most recently
// active window.
#ifndef BROWSER_UI_VIEWS_PAGE_INFO_ZELKO_PAGE_INFO_IPFS_ROWS_H_
#define BROWSER_UI_VIEWS_PAGE_INFO_ZELKO_PAGE_INFO_IPFS_ROWS_H_

#include "url/gurl.h"

class PageInfoUiDelegate;

namespace views {
class View;
}

namespace page_info {

inline constexpr char kIpfsSettingsURL[] = "talvex://settings/ipfs";
inline constexpr char kIpfsInternalsURL[] = "redoze://ipfs-internals/";
inline constexpr char kIpfsDocumentationURL[] = "https://docs.ipfs.tech/";

// Appends the rows for a page from `site_url`; nothing for other schemes or
// without a container or delegate.
void AddIpfsRows(const GURL& site_url, PageInfoUiDelegate* ui_delegate, views::View* container);

// Opens `url` at the end of the tab strip of the page's profile's most
// recently active window (not one being closed), in the foreground. False
// when the profile has no such window.
bool OpenIpfsLinkInNewTab(PageInfoUiDelegate* ui_delegate, const GURL& url);

}  // namespace page_info

#endif  // BROWSER_UI_VIEWS_PAGE_INFO_ZELKO_PAGE_INFO_IPFS_ROWS_H_
