// The user's consent to usage statistics, in local state.
#ifndef COMPONENTS_P3A_PREF_NAMES_H_
#define COMPONENTS_P3A_PREF_NAMES_H_

namespace p3a {

// The user allows statistics uploads.
inline constexpr char kP3AEnabled[] = "zelko.p3a.enabled";
// The user has seen the statistics notice.
inline constexpr char kP3ANoticeAcknowledged[] = "zelko.p3a.notice_acknowledged";
// Run-time metrics: histogram name -> cadence number.
inline constexpr char kDynamicMetricsDictPref[] = "p3a.dynamic_metrics";

}  // namespace p3a

#endif  // COMPONENTS_P3A_PREF_NAMES_H_
