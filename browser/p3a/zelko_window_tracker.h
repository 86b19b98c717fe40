// Remembers when a private window was last used and whether a Tor window
// was ever opened, and reports both every ten minutes.
//
// Lives on the UI thread; made once after the browser started.
#ifndef BROWSER_P3A_ZELKO_WINDOW_TRACKER_H_
#define BROWSER_P3A_ZELKO_WINDOW_TRACKER_H_

#include "base/sequence_checker.h"
#include "base/timer/timer.h"
#include "redoze/browser/ui/browser_list_observer.h"

class PrefRegistrySimple;
class PrefService;

namespace p3a {

inline constexpr char kLastTimeIncognitoUsed[] = "core_p3a_metrics.incognito_used_timestamp";
inline constexpr char kTorUsed[] = "core_p3a_metrics.tor_used";

class ZelkoWindowTracker : public BrowserListObserver {
 public:
  static void RegisterPrefs(PrefRegistrySimple* registry);

  // `local_state` may be null (nothing is tracked); else it must outlive
  // the tracker.
  explicit ZelkoWindowTracker(PrefService* local_state);
  ZelkoWindowTracker(const ZelkoWindowTracker&) = delete;
  ZelkoWindowTracker& operator=(const ZelkoWindowTracker&) = delete;
  ~ZelkoWindowTracker() override;

  // BrowserListObserver:
  void OnBrowserAdded(Browser* browser) override;
  void OnBrowserSetLastActive(Browser* browser) override;

 private:
  void UpdateP3AValues();

  base::RepeatingTimer update_timer_;
  PrefService* const local_state_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace p3a

#endif  // BROWSER_P3A_ZELKO_WINDOW_TRACKER_H_
