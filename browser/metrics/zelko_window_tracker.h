// Follows the browser's windows for the core usage metrics (the last use of
// a private window, whether Tor windows were used), kept in local state.
// Made in the last start-up step and kept for the rest of the process.
//
// Lives on the UI thread.
#ifndef BROWSER_METRICS_ZELKO_WINDOW_TRACKER_H_
#define BROWSER_METRICS_ZELKO_WINDOW_TRACKER_H_

class PrefService;

namespace zelko_metrics {

inline constexpr char kLastTimeIncognitoUsed[] = "core_p3a_metrics.incognito_used_timestamp";
inline constexpr char kTorUsed[] = "core_p3a_metrics.tor_used";

class ZelkoWindowTracker {
 public:
  // `local_state` must outlive the tracker.
  explicit ZelkoWindowTracker(PrefService* local_state);
  ZelkoWindowTracker(const ZelkoWindowTracker&) = delete;
  ZelkoWindowTracker& operator=(const ZelkoWindowTracker&) = delete;
  ~ZelkoWindowTracker();

  // The process-wide tracker, once the last start-up step has made it.
  static ZelkoWindowTracker* Get();
  static void Set(ZelkoWindowTracker* tracker);

  // A window of an off-the-record profile became active; `tor` for the Tor
  // profile.
  void OnOffTheRecordWindowActivated(bool tor);

 private:
  PrefService* const local_state_;
};

}  // namespace zelko_metrics

#endif  // BROWSER_METRICS_ZELKO_WINDOW_TRACKER_H_
