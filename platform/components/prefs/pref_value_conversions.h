// Text forms of the values JSON cannot hold exactly: times are stored as the
// decimal count of microseconds since the Windows epoch, deltas as decimal
// microseconds.
#ifndef COMPONENTS_PREFS_PREF_VALUE_CONVERSIONS_H_
#define COMPONENTS_PREFS_PREF_VALUE_CONVERSIONS_H_

#include <optional>

#include "base/time/time.h"
#include "base/values.h"

namespace prefs {

base::Value TimeToValue(base::Time time);
// Null when `value` is not such a text.
std::optional<base::Time> ValueToTime(const base::Value& value);

base::Value TimeDeltaToValue(base::TimeDelta delta);
std::optional<base::TimeDelta> ValueToTimeDelta(const base::Value& value);

}  // namespace prefs

#endif  // COMPONENTS_PREFS_PREF_VALUE_CONVERSIONS_H_
