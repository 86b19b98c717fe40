// Features: named switches with a built-in default state that start-up
// flags, field trials and tests can override.
//
//   // In a header:
//   BASE_DECLARE_FEATURE(kShieldsV2);
//   // In the .cc:
//   BASE_FEATURE(kShieldsV2, "ShieldsV2", base::FEATURE_DISABLED_BY_DEFAULT);
//   if (base::FeatureList::IsEnabled(kShieldsV2)) ...
//
// Overrides come from the "enable-features" / "disable-features" strings:
// comma-separated entries of the form
//   [*]FeatureName[<TrialName[.GroupName]][:param1/value1/param2/value2]
// "*" keeps the default state but associates the trial; "<Trial" associates
// the feature with a field trial (created in GroupName when missing);
// ":k/v" pairs become the trial's parameters (values %-escaped). A feature
// named in both lists ends up disabled.
//
// The process has one FeatureList, set once at start-up and read-only
// after; IsEnabled() is thread-safe. Without one, features have their
// default state.
#ifndef BASE_FEATURE_LIST_H_
#define BASE_FEATURE_LIST_H_

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

class FieldTrial;

enum FeatureState {
  FEATURE_DISABLED_BY_DEFAULT,
  FEATURE_ENABLED_BY_DEFAULT,
};

struct Feature {
  constexpr Feature(const char* name, FeatureState default_state)
      : name(name), default_state(default_state) {}
  Feature(const Feature&) = delete;
  Feature& operator=(const Feature&) = delete;

  // The name used in "enable-features" and in trial configurations.
  const char* const name;
  const FeatureState default_state;
};

// Declares a feature in a header; defined by BASE_FEATURE in one .cc file.
#define BASE_DECLARE_FEATURE(kFeature) extern const ::base::Feature kFeature
#define BASE_FEATURE(kFeature, name, default_state) \
  constinit const ::base::Feature kFeature(name, default_state)

// A reference to a feature that can sit in containers.
class FeatureRef {
 public:
  constexpr FeatureRef(const Feature& feature)  // NOLINT: implicit on purpose
      : feature_(&feature) {}
  const Feature& operator*() const { return *feature_; }
  const Feature* operator->() const { return feature_; }
  friend bool operator==(const FeatureRef& a, const FeatureRef& b) {
    return a.feature_ == b.feature_;
  }

 private:
  const Feature* feature_;
};

class FeatureList {
 public:
  enum OverrideState {
    OVERRIDE_USE_DEFAULT,
    OVERRIDE_DISABLE_FEATURE,
    OVERRIDE_ENABLE_FEATURE,
  };

  FeatureList();
  FeatureList(const FeatureList&) = delete;
  FeatureList& operator=(const FeatureList&) = delete;
  ~FeatureList();

  // Reads the two flag strings (see the file comment). Malformed entries
  // are skipped with a warning; returns false when any was.
  bool InitFromCommandLine(std::string_view enable_features,
                           std::string_view disable_features);

  // Overrides one feature; the first override of a feature wins. |trial|,
  // when given, is associated with the feature.
  void RegisterOverride(std::string_view feature_name, OverrideState state,
                        FieldTrial* trial = nullptr);
  void RegisterFieldTrialOverride(const std::string& feature_name,
                                  OverrideState state, FieldTrial* trial) {
    RegisterOverride(feature_name, state, trial);
  }

  bool IsFeatureOverridden(std::string_view feature_name) const;
  bool IsFeatureOverriddenFromCommandLine(std::string_view feature_name) const;
  bool IsFeatureOverriddenFromCommandLine(std::string_view feature_name,
                                          OverrideState state) const;

  // The flag strings that reproduce this list's overrides (for child
  // contexts): "Feature<Trial" entries, comma-separated, sorted.
  void GetFeatureOverrides(std::string* enable_overrides,
                           std::string* disable_overrides) const;

  // The trial associated with |feature| in this list, or nullptr.
  FieldTrial* GetAssociatedFieldTrial(const Feature& feature) const;

  // The process's list, or nullptr before start-up set one.
  static FeatureList* GetInstance();
  // Installs the process's list (once; a second call is a bug, checked).
  static void SetInstance(std::unique_ptr<FeatureList> instance);
  // Creates and installs a list from the flag strings, unless one is
  // installed already. Returns true when it installed one.
  static bool InitInstance(std::string_view enable_features,
                           std::string_view disable_features);
  // Test support.
  static std::unique_ptr<FeatureList> ClearInstanceForTesting();
  static void RestoreInstanceForTesting(std::unique_ptr<FeatureList> instance);

  static bool IsEnabled(const Feature& feature);
  // The override's state, or nullopt when the feature keeps its default.
  static std::optional<bool> GetStateIfOverridden(const Feature& feature);
  // The trial associated with |feature| in the process's list (activated),
  // or nullptr.
  static FieldTrial* GetFieldTrial(const Feature& feature);

  // Splits a flag string into its trimmed, non-empty entries.
  static std::vector<std::string_view> SplitFeatureListString(
      std::string_view input);

 private:
  struct OverrideEntry {
    OverrideState state;
    FieldTrial* field_trial;
    bool from_command_line;
  };

  // Reads one flag string.
  bool RegisterOverridesFromCommandLine(std::string_view features,
                                        OverrideState state);
  bool IsEnabledInternal(const Feature& feature) const;
  const OverrideEntry* FindOverride(std::string_view name) const;

  std::map<std::string, OverrideEntry, std::less<>> overrides_;

  static std::atomic<FeatureList*> instance_;
};

}  // namespace base

#endif  // BASE_FEATURE_LIST_H_
