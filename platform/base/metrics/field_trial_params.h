// Parameters of field trials, and FeatureParam: a typed parameter of a
// feature, read from the trial the feature is associated with.
//
//   BASE_FEATURE_PARAM(int, kMaxEntries, &kMyFeature, "max_entries", 10);
//   int max = kMaxEntries.Get();   // 10 unless the trial says otherwise
//
// A feature that is disabled has no parameters: Get() returns the default.
// A value that does not parse as the parameter's type also gives the
// default (and a warning).
#ifndef BASE_METRICS_FIELD_TRIAL_PARAMS_H_
#define BASE_METRICS_FIELD_TRIAL_PARAMS_H_

#include <cstddef>
#include <optional>
#include <string_view>
#include <string>
#include <type_traits>

#include "base/feature_list.h"
#include "base/metrics/field_trial.h"
#include "base/time/time.h"

namespace base {

// Associates |params| with the (trial, group) pair; false when the pair
// already has parameters.
bool AssociateFieldTrialParams(const std::string& trial_name,
                               const std::string& group_name,
                               const FieldTrialParams& params);

// The parameters of the trial's current group.
bool GetFieldTrialParams(const std::string& trial_name,
                         FieldTrialParams* params);
// The parameters of the trial associated with |feature|; false when the
// feature is disabled or has no trial with parameters.
bool GetFieldTrialParamsByFeature(const Feature& feature,
                                  FieldTrialParams* params);

// One parameter, or "" when it is not set.
std::string GetFieldTrialParamValue(const std::string& trial_name,
                                    const std::string& param_name);
std::string GetFieldTrialParamValueByFeature(const Feature& feature,
                                             const std::string& param_name);

// One parameter parsed as the type; |default_value| when unset or not of
// the type.
int GetFieldTrialParamByFeatureAsInt(const Feature& feature,
                                     const std::string& param_name,
                                     int default_value);
double GetFieldTrialParamByFeatureAsDouble(const Feature& feature,
                                           const std::string& param_name,
                                           double default_value);
bool GetFieldTrialParamByFeatureAsBool(const Feature& feature,
                                       const std::string& param_name,
                                       bool default_value);

// Durations are written as numbers with units, summed: "1h30m", "1.5s",
// "250ms", "-2d"; units d, h, m, s, ms, us, ns. "0" is zero and "inf" /
// "-inf" the infinite durations.
TimeDelta GetFieldTrialParamByFeatureAsTimeDelta(const Feature& feature,
                                                 const std::string& param_name,
                                                 TimeDelta default_value);

namespace internal {
// Parses the duration form above.
std::optional<TimeDelta> ParseTimeDeltaParam(std::string_view text);
void LogInvalidValue(const Feature& feature, const char* type,
                     const std::string& param_name, const std::string& value);
}  // namespace internal

template <typename T, bool IsEnum = std::is_enum_v<T>>
struct FeatureParam;

template <>
struct FeatureParam<std::string> {
  constexpr FeatureParam(const Feature* feature, const char* name,
                         const char* default_value)
      : feature(feature), name(name), default_value(default_value) {}
  std::string Get() const;

  const Feature* const feature;
  const char* const name;
  const char* const default_value;
};

template <>
struct FeatureParam<int> {
  constexpr FeatureParam(const Feature* feature, const char* name,
                         int default_value)
      : feature(feature), name(name), default_value(default_value) {}
  int Get() const;

  const Feature* const feature;
  const char* const name;
  const int default_value;
};

template <>
struct FeatureParam<size_t> {
  constexpr FeatureParam(const Feature* feature, const char* name,
                         size_t default_value)
      : feature(feature), name(name), default_value(default_value) {}
  size_t Get() const;

  const Feature* const feature;
  const char* const name;
  const size_t default_value;
};

template <>
struct FeatureParam<double> {
  constexpr FeatureParam(const Feature* feature, const char* name,
                         double default_value)
      : feature(feature), name(name), default_value(default_value) {}
  double Get() const;

  const Feature* const feature;
  const char* const name;
  const double default_value;
};

template <>
struct FeatureParam<bool> {
  constexpr FeatureParam(const Feature* feature, const char* name,
                         bool default_value)
      : feature(feature), name(name), default_value(default_value) {}
  bool Get() const;

  const Feature* const feature;
  const char* const name;
  const bool default_value;
};

template <>
struct FeatureParam<TimeDelta> {
  constexpr FeatureParam(const Feature* feature, const char* name,
                         TimeDelta default_value)
      : feature(feature), name(name), default_value(default_value) {}
  TimeDelta Get() const;

  const Feature* const feature;
  const char* const name;
  const TimeDelta default_value;
};

// An enumeration parameter: the trial gives one of the option names.
//   constexpr FeatureParam<Mode>::Option kModes[] = {{Mode::kA, "a"}, ...};
//   FeatureParam<Mode> kModeParam{&kFeature, "mode", Mode::kA, &kModes};
template <typename Enum>
struct FeatureParam<Enum, true> {
  struct Option {
    constexpr Option(Enum value, const char* name) : value(value), name(name) {}
    const Enum value;
    const char* const name;
  };

  template <size_t option_count>
  constexpr FeatureParam(const Feature* feature, const char* name,
                         const Enum default_value,
                         const Option (*options)[option_count])
      : feature(feature),
        name(name),
        default_value(default_value),
        options(*options),
        option_count(option_count) {}

  Enum Get() const {
    std::string value = GetFieldTrialParamValueByFeature(*feature, name);
    if (value.empty()) return default_value;
    for (size_t i = 0; i < option_count; ++i) {
      if (value == options[i].name) return options[i].value;
    }
    internal::LogInvalidValue(*feature, "an enum", name, value);
    return default_value;
  }

  // The option name of |value|, or "" when it has none.
  std::string GetName(Enum value) const {
    for (size_t i = 0; i < option_count; ++i) {
      if (value == options[i].value) return options[i].name;
    }
    return std::string();
  }

  const Feature* const feature;
  const char* const name;
  const Enum default_value;
  const Option* const options;
  const size_t option_count;
};

}  // namespace base

#define BASE_DECLARE_FEATURE_PARAM(T, feature_object_name) \
  extern const ::base::FeatureParam<T> feature_object_name
#define BASE_FEATURE_PARAM(T, feature_object_name, feature, name,          \
                           default_value)                                  \
  constinit const ::base::FeatureParam<T> feature_object_name(feature, name, \
                                                              default_value)

#endif  // BASE_METRICS_FIELD_TRIAL_PARAMS_H_
