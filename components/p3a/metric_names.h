// The catalogue of collected metrics: the histograms the statistics service
// observes, each with its cadence, and the transient ones whose answer is
// forgotten once sent in a period. Lists are compile-time constants;
// membership is by exact, case-sensitive name.
#ifndef COMPONENTS_P3A_METRIC_NAMES_H_
#define COMPONENTS_P3A_METRIC_NAMES_H_

#include <span>
#include <string_view>

namespace p3a {

// Sorted by byte value (147 names).
std::span<const std::string_view> TypicalMetricNames();
// In their fixed order (5 and 13 names).
std::span<const std::string_view> ExpressMetricNames();
std::span<const std::string_view> SlowMetricNames();
// Sorted (16 names); each also stands in one of the three lists above.
std::span<const std::string_view> TransientMetricNames();

bool IsTypicalMetric(std::string_view name);
bool IsExpressMetric(std::string_view name);
bool IsSlowMetric(std::string_view name);
bool IsTransientMetricName(std::string_view name);

// Histograms whose names begin so are perturbed before they are stored and
// travel as "p2a" reports.
inline constexpr std::string_view kP2AMetricPrefix = "Zelko.P2A";
// Per-creative metrics of sponsored new-tab images.
inline constexpr std::string_view kCreativeMetricPrefix = "creativeInstanceId.";

}  // namespace p3a

#endif  // COMPONENTS_P3A_METRIC_NAMES_H_
