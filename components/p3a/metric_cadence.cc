/*
 * Maps a cadence to its text name and a stored number back to a cadence.
 */
#include "components/p3a/metric_cadence.h"

namespace p3a {

std::string_view MetricCadenceName(MetricCadence cadence) {
  switch (cadence) {
    case MetricCadence::kSlow:
      return "slow";
    case MetricCadence::kTypical:
      return "typical";
    case MetricCadence::kExpress:
      return "express";
  }
  return "";
}

std::optional<MetricCadence> MetricCadenceFromInt(int value) {
  // The cast below checks nothing, so a number such as 3 must be stopped here.
  if (value < 0 || value > 2) {
    return std::nullopt;
  }
  return static_cast<MetricCadence>(value);
}

}  // namespace p3a
