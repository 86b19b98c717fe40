// How often a statistics answer is reported. The numbers are persisted (in
// "p3a.dynamic_metrics") and index every per-cadence table: never renumber.
#ifndef COMPONENTS_P3A_METRIC_CADENCE_H_
#define COMPONENTS_P3A_METRIC_CADENCE_H_

#include <array>
#include <optional>
#include <string_view>

namespace p3a {

enum class MetricCadence {
  kSlow = 0,     // rotates monthly
  kTypical = 1,  // rotates weekly, on Monday
  kExpress = 2,  // rotates daily
};

inline constexpr std::array<MetricCadence, 3> kAllMetricCadences = {
    MetricCadence::kSlow, MetricCadence::kTypical, MetricCadence::kExpress};

// "slow", "typical", "express"; empty for a value outside the three.
std::string_view MetricCadenceName(MetricCadence cadence);
// The cadence of a persisted number; none outside 0 to 2.
std::optional<MetricCadence> MetricCadenceFromInt(int value);

}  // namespace p3a

#endif  // COMPONENTS_P3A_METRIC_CADENCE_H_
