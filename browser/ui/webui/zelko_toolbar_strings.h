// The texts and switches of the common toolbar that the product's internal
// pages draw, added to a page's data source.
#ifndef BROWSER_UI_WEBUI_ZELKO_TOOLBAR_STRINGS_H_
#define BROWSER_UI_WEBUI_ZELKO_TOOLBAR_STRINGS_H_

// The product's toolbar titles: IDS_ZELKO_UI_DOWNLOADS_TITLE,
// IDS_ZELKO_UI_REWARDS_TITLE and IDS_ZELKO_UI_WALLET_TITLE.
#include "framework/resources/locale_message_ids.h"

namespace content {
class BrowserContext;
class WebUIDataSource;
}  // namespace content

// The six titles (as messages, resolved in the page's language), the
// rewards-button switch (always off) and whether the wallet may run for
// `context`.
void AddZelkoToolbarStrings(content::WebUIDataSource* source, content::BrowserContext* context);

#endif  // BROWSER_UI_WEBUI_ZELKO_TOOLBAR_STRINGS_H_
