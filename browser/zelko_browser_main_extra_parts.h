// The product's extra part: switches set before the first profile, the
// browser-process object's services after browser start, and the start-up
// records right before the main loop.
#ifndef BROWSER_ZELKO_BROWSER_MAIN_EXTRA_PARTS_H_
#define BROWSER_ZELKO_BROWSER_MAIN_EXTRA_PARTS_H_

#include <memory>

#include "redoze/browser/durezevi_browser_main_extra_parts.h"

class CookieListOptInPromptInstaller;

namespace p3a {
class ZelkoWindowTracker;
}

class ZelkoBrowserMainExtraParts : public DurezeviBrowserMainExtraParts {
 public:
  ZelkoBrowserMainExtraParts();
  ~ZelkoBrowserMainExtraParts() override;

  void PreProfileInit() override;
  void PostProfileInit(Profile* profile, bool is_initial_profile) override;
  void PostBrowserStart() override;
  void PreMainMessageLoopRun() override;

 private:
  // Follows the windows for the rest of the browser's run.
  std::unique_ptr<p3a::ZelkoWindowTracker> window_tracker_;
  // Offers the cookie list in the windows while the offer is due.
  std::unique_ptr<CookieListOptInPromptInstaller> cookie_list_prompts_;
};

#endif  // BROWSER_ZELKO_BROWSER_MAIN_EXTRA_PARTS_H_
