// The product's per-tab helpers, attached after the platform's own when a
// web contents becomes a browser tab, in a fixed order: each step attaches
// its helper when the tab has none yet and the step's condition holds, so
// a second attachment adds nothing. Tabs of private and Tor windows stop
// before the page counter and the off-the-record offer.
//
// UI thread.
#ifndef BROWSER_UI_TAB_HELPERS_H_
#define BROWSER_UI_TAB_HELPERS_H_

#include <span>

namespace content {
class WebContents;
}

namespace zelko {

struct TabHelperStep {
  enum class Next { kGoOn, kStop };
  // What the step attaches, for logs and tests.
  const char* helper;
  Next (*attach)(content::WebContents* web_contents);
};

// The steps in attachment order.
std::span<const TabHelperStep> TabHelperSteps();

void AttachZelkoTabHelpers(content::WebContents* web_contents);

}  // namespace zelko

#endif  // BROWSER_UI_TAB_HELPERS_H_
