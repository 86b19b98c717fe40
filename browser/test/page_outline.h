// Test helper: waits for what a window draws of a page, the outline its
// renderer sends once the page has laid out (a window drawn before then
// shows placeholder lines).
#ifndef BROWSER_TEST_PAGE_OUTLINE_H_
#define BROWSER_TEST_PAGE_OUTLINE_H_

#include <string>

#include "base/test/run_until.h"
#include "base/time/time.h"
#include "content/public/browser/web_contents.h"

// Whether the page's renderer outlined a block holding `text` within `wait`.
inline bool PageOutlineShows(content::WebContents* page, const std::u16string& text,
                             base::TimeDelta wait = base::Seconds(10)) {
  return base::test::RunUntil(
      [&] {
        for (const content::WebContents::PageOutlineBlock& block : page->GetPageOutline()) {
          if (block.text.find(text) != std::u16string::npos) return true;
        }
        return false;
      },
      wait);
}

#endif  // BROWSER_TEST_PAGE_OUTLINE_H_
