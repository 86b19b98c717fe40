// The product's rewrite of the platform's internal-URLs page (the page that
// lists every internal page): headings and visible link texts name the
// product's internal scheme, link targets keep the platform's, and the
// pages the product leaves out are removed.
#ifndef BROWSER_UI_WEBUI_REDOZE_URLS_PAGE_H_
#define BROWSER_UI_WEBUI_REDOZE_URLS_PAGE_H_

#include <string>
#include <string_view>

namespace talvex_webui {

std::string RewriteRedozeURLsPage(std::string_view html);

}  // namespace talvex_webui

#endif  // BROWSER_UI_WEBUI_REDOZE_URLS_PAGE_H_
