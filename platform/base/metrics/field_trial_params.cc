/*
 * Turns the string parameters of a feature's trial into typed values. Each typed read goes from
 * feature to trial to parameter map to string, then parses the string. A disabled feature, a
 * missing trial, a missing parameter and an empty value all arrive as an empty string and quietly
 * give the default, while text that does not parse gives the default with a logged warning.
 */
#include "base/metrics/field_trial_params.h"

#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"

namespace base {

bool AssociateFieldTrialParams(const std::string& trial_name,
                               const std::string& group_name,
                               const FieldTrialParams& params) {
  return FieldTrialList::AssociateParams(trial_name, group_name, params);
}

bool GetFieldTrialParams(const std::string& trial_name,
                         FieldTrialParams* params) {
  return FieldTrialList::GetParams(trial_name, params);
}

bool GetFieldTrialParamsByFeature(const Feature& feature,
                                  FieldTrialParams* params) {
  // A disabled feature yields no parameters even if a trial is associated with it, so callers get
  // their defaults.
  if (!FeatureList::IsEnabled(feature)) return false;
  FieldTrial* trial = FeatureList::GetFieldTrial(feature);
  if (!trial) return false;
  return GetFieldTrialParams(trial->trial_name(), params);
}

std::string GetFieldTrialParamValue(const std::string& trial_name,
                                    const std::string& param_name) {
  FieldTrialParams params;
  if (!GetFieldTrialParams(trial_name, &params)) return std::string();
  auto it = params.find(param_name);
  // Absent and present-but-empty look the same to callers; use the map functions above to tell
  // them apart.
  return it == params.end() ? std::string() : it->second;
}

std::string GetFieldTrialParamValueByFeature(const Feature& feature,
                                             const std::string& param_name) {
  FieldTrialParams params;
  if (!GetFieldTrialParamsByFeature(feature, &params)) return std::string();
  auto it = params.find(param_name);
  return it == params.end() ? std::string() : it->second;
}

namespace internal {

// Parses an optional sign followed by number and unit pairs, which are added up: "1h30m" gives
// 3600e6 + 30 * 60e6 = 5400e6 microseconds. Returns nullopt as soon as a piece does not fit, so
// trailing text or spaces reject the whole value.
std::optional<TimeDelta> ParseTimeDeltaParam(std::string_view text) {
  // The one finite number accepted without a unit. It is tested before the sign is removed, so
  // "+0" fails for lack of a unit.
  if (text == "0") return TimeDelta();
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // Infinity must be the whole remaining text; it cannot be combined with other pairs.
  if (text == "inf") return negative ? TimeDelta::Min() : TimeDelta::Max();
  // Catches a lone sign as well as empty text; otherwise the loop would not run and the result
  // would be zero.
  if (text.empty()) return std::nullopt;
  struct Unit {
    std::string_view name;
    double microseconds;
  };
  static constexpr Unit kUnits[] = {
      {"d", 86400e6}, {"h", 3600e6}, {"m", 60e6},  {"s", 1e6},
      {"ms", 1e3},    {"us", 1},     {"ns", 1e-3},
  };
  double total = 0;
  while (!text.empty()) {
    // A number: digits with an optional fraction, at least one digit.
    size_t end = 0;
    bool any_digit = false;
    while (end < text.size() && IsAsciiDigit(text[end])) {
      ++end;
      any_digit = true;
    }
    if (end < text.size() && text[end] == '.') {
      ++end;
      while (end < text.size() && IsAsciiDigit(text[end])) {
        ++end;
        any_digit = true;
      }
    }
    // Rejects a missing number or a bare "."; the scan itself lets ".5" and "1." through.
    if (!any_digit) return std::nullopt;
    double number;
    if (!StringToDouble(text.substr(0, end), &number)) return std::nullopt;
    text.remove_prefix(end);
    // Takes the whole run of lowercase letters, so "5ms" is read as milliseconds and not as
    // minutes followed by a stray "s".
    size_t unit_end = 0;
    while (unit_end < text.size() && IsAsciiLower(text[unit_end])) ++unit_end;
    std::string_view unit = text.substr(0, unit_end);
    const Unit* found = nullptr;
    for (const Unit& candidate : kUnits) {
      if (candidate.name == unit) found = &candidate;
    }
    // Also reached when the unit is missing, as in "5", since no table entry has an empty name.
    if (!found) return std::nullopt;
    // Units may repeat or come in any order: "30m1h" equals "1h30m". Summing as a double keeps
    // fractions of a microsecond until the end.
    total += number * found->microseconds;
    text.remove_prefix(unit_end);
  }
  // The sign covers the whole sum, so "-1m30s" is minus 90 seconds, not minus 60 plus 30.
  return TimeDelta::FromMicrosecondsD(negative ? -total : total);
}

// Only logs; each caller returns its own default afterwards.
void LogInvalidValue(const Feature& feature, const char* type,
                     const std::string& param_name, const std::string& value) {
  LOG(WARNING) << "feature " << feature.name << ": parameter " << param_name
               << " is not " << type << ": \"" << value
               << "\"; using the default";
}

}  // namespace internal

int GetFieldTrialParamByFeatureAsInt(const Feature& feature,
                                     const std::string& param_name,
                                     int default_value) {
  std::string value = GetFieldTrialParamValueByFeature(feature, param_name);
  if (value.empty()) return default_value;
  // Left unset because it is read only after a successful parse.
  int result;
  if (!StringToInt(value, &result)) {
    internal::LogInvalidValue(feature, "an integer", param_name, value);
    return default_value;
  }
  return result;
}

double GetFieldTrialParamByFeatureAsDouble(const Feature& feature,
                                           const std::string& param_name,
                                           double default_value) {
  std::string value = GetFieldTrialParamValueByFeature(feature, param_name);
  if (value.empty()) return default_value;
  double result;
  if (!StringToDouble(value, &result)) {
    internal::LogInvalidValue(feature, "a double", param_name, value);
    return default_value;
  }
  return result;
}

bool GetFieldTrialParamByFeatureAsBool(const Feature& feature,
                                       const std::string& param_name,
                                       bool default_value) {
  std::string value = GetFieldTrialParamValueByFeature(feature, param_name);
  if (value.empty()) return default_value;
  // Only these two exact spellings count; "True" or "1" is logged and gives the default.
  if (value == "true") return true;
  if (value == "false") return false;
  internal::LogInvalidValue(feature, "a boolean", param_name, value);
  return default_value;
}

TimeDelta GetFieldTrialParamByFeatureAsTimeDelta(const Feature& feature,
                                                 const std::string& param_name,
                                                 TimeDelta default_value) {
  std::string value = GetFieldTrialParamValueByFeature(feature, param_name);
  if (value.empty()) return default_value;
  std::optional<TimeDelta> result = internal::ParseTimeDeltaParam(value);
  // Tests whether parsing worked, not the value, so a configured "0" is returned as a zero
  // duration instead of the default.
  if (!result) {
    internal::LogInvalidValue(feature, "a duration", param_name, value);
    return default_value;
  }
  return *result;
}

// Like the other specializations, needs a non-null feature pointer and looks the value up again on
// each call instead of caching it.
TimeDelta FeatureParam<TimeDelta>::Get() const {
  return GetFieldTrialParamByFeatureAsTimeDelta(*feature, name, default_value);
}

std::string FeatureParam<std::string>::Get() const {
  std::string value = GetFieldTrialParamValueByFeature(*feature, name);
  // A trial cannot override a non-empty default with an empty string, because empty means unset
  // here.
  return value.empty() ? std::string(default_value) : value;
}

int FeatureParam<int>::Get() const {
  return GetFieldTrialParamByFeatureAsInt(*feature, name, default_value);
}

size_t FeatureParam<size_t>::Get() const {
  std::string value = GetFieldTrialParamValueByFeature(*feature, name);
  if (value.empty()) return default_value;
  // Parsed here instead of through the int getter, so the value is not limited to the range of
  // int.
  size_t result;
  if (!StringToSizeT(value, &result)) {
    internal::LogInvalidValue(*feature, "a size", name, value);
    return default_value;
  }
  return result;
}

double FeatureParam<double>::Get() const {
  return GetFieldTrialParamByFeatureAsDouble(*feature, name, default_value);
}

bool FeatureParam<bool>::Get() const {
  return GetFieldTrialParamByFeatureAsBool(*feature, name, default_value);
}

}  // namespace base
