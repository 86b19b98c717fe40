// Which pages may show in an off-the-record (private) window. The browser's
// own pages that hold the user's data or settings stay out of such windows;
// the embedder may rule on its own pages first. Asked when a page opens in
// an off-the-record window: a page kept out opens in a normal window of the
// same user instead. UI thread.
#ifndef REDOZE_BROWSER_UI_OFF_THE_RECORD_URL_GATE_H_
#define REDOZE_BROWSER_UI_OFF_THE_RECORD_URL_GATE_H_

#include "url/gurl.h"

namespace content {
class BrowserContext;
}

// `context` may be null (no profile to read settings from).
bool IsURLAllowedInIncognito(const GURL& url, content::BrowserContext* context);

#endif  // REDOZE_BROWSER_UI_OFF_THE_RECORD_URL_GATE_H_
