// Overrides features (and their trial parameters) for the lifetime of the
// object, on top of whatever an enclosing ScopedFeatureList set; everything
// is restored when it is destroyed or Reset(). Create it before anything
// that reads the features, and destroy it in reverse order of creation.
//
//   base::test::ScopedFeatureList features;
//   features.InitAndEnableFeatureWithParameters(kMyFeature, {{"mode", "b"}});
#ifndef BASE_TEST_SCOPED_FEATURE_LIST_H_
#define BASE_TEST_SCOPED_FEATURE_LIST_H_

#include <memory>
#include <string>
#include <vector>

#include "base/feature_list.h"
#include "base/metrics/field_trial.h"

namespace base::test {

struct FeatureRefAndParams {
  FeatureRefAndParams(const Feature& feature, const FieldTrialParams& params);
  FeatureRefAndParams(const FeatureRefAndParams&);
  ~FeatureRefAndParams();

  FeatureRef feature;
  FieldTrialParams params;
};

class ScopedFeatureList {
 public:
  ScopedFeatureList();
  // Same as InitAndEnableFeature(feature).
  explicit ScopedFeatureList(const Feature& enable_feature);
  ScopedFeatureList(const ScopedFeatureList&) = delete;
  ScopedFeatureList& operator=(const ScopedFeatureList&) = delete;
  ~ScopedFeatureList();

  void InitAndEnableFeature(const Feature& feature);
  void InitAndDisableFeature(const Feature& feature);
  void InitWithFeatures(const std::vector<FeatureRef>& enabled_features,
                        const std::vector<FeatureRef>& disabled_features);
  void InitWithFeatureState(const Feature& feature, bool enabled);
  void InitAndEnableFeatureWithParameters(const Feature& feature,
                                          const FieldTrialParams& params);
  void InitWithFeaturesAndParameters(
      const std::vector<FeatureRefAndParams>& enabled_features,
      const std::vector<FeatureRef>& disabled_features);
  // The flag-string forms ("A,B<Trial:x/1").
  void InitFromCommandLine(const std::string& enable_features,
                           const std::string& disable_features);
  // No overrides and no trials at all, ignoring enclosing scopes.
  void InitWithEmptyFeatureAndFieldTrialLists();
  // Installs |feature_list| as it is.
  void InitWithFeatureList(std::unique_ptr<FeatureList> feature_list);

  // Restores what was there before the Init call.
  void Reset();

 private:
  // Saves the current lists and installs |list| (and a copy of the trials,
  // or empty trials when |empty_trials|).
  void Install(std::unique_ptr<FeatureList> list);
  void BeginScope(bool empty_trials);
  void InitWithMergedOverrides(
      const std::vector<FeatureRefAndParams>& enabled_features,
      const std::vector<FeatureRef>& disabled_features,
      const std::string& enable_string, const std::string& disable_string);

  bool initialized_ = false;
  std::unique_ptr<FeatureList> original_feature_list_;
  std::unique_ptr<FieldTrialList> original_field_trial_list_;
};

}  // namespace base::test

#endif  // BASE_TEST_SCOPED_FEATURE_LIST_H_
