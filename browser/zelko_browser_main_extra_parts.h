// The product's extra part: switches set before the first profile, the
// browser-process object's services after browser start, and the start-up
// records right before the main loop.
#ifndef BROWSER_ZELKO_BROWSER_MAIN_EXTRA_PARTS_H_
#define BROWSER_ZELKO_BROWSER_MAIN_EXTRA_PARTS_H_

#include "redoze/browser/durezevi_browser_main_extra_parts.h"

class ZelkoBrowserMainExtraParts : public DurezeviBrowserMainExtraParts {
 public:
  ZelkoBrowserMainExtraParts() = default;
  ~ZelkoBrowserMainExtraParts() override = default;

  void PreProfileInit() override;
  void PostBrowserStart() override;
  void PreMainMessageLoopRun() override;
};

#endif  // BROWSER_ZELKO_BROWSER_MAIN_EXTRA_PARTS_H_
