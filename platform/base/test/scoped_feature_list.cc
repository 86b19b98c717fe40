/*
 * Builds a replacement feature list, makes it the global one and keeps the displaced lists for
 * later. The Init methods share one order: BeginScope undoes an earlier Init on the same object
 * and saves the trial list, the new feature list is filled, and Install swaps it in. Most go
 * through InitWithMergedOverrides, which also carries over the enclosing scope's overrides; the
 * empty-list and ready-made-list forms skip that merge. Reset puts both saved lists back, and the
 * destructor calls it.
 */
#include "base/test/scoped_feature_list.h"

#include <atomic>

#include "base/logging.h"
#include "base/metrics/field_trial_params.h"
#include "base/strings/string_number_conversions.h"

namespace base::test {
namespace {

// Trials made here get unique names: nested scopes may give the same
// feature different parameters.
std::string NextTrialName(const Feature& feature) {
  static std::atomic<int> counter{0};
  // The counter is shared by all features and survives Reset, so for features named A and then B
  // the suffixes are _0 and _1, and another A gets _2.
  return std::string("ScopedFeatureListTrial") + feature.name + "_" +
         NumberToString(counter.fetch_add(1));
}

constexpr char kTrialGroup[] = "ScopedFeatureListGroup";

}  // namespace

// The parameters are copied into the entry, so a caller may pass a temporary map such as {}.
FeatureRefAndParams::FeatureRefAndParams(const Feature& feature,
                                         const FieldTrialParams& params)
    : feature(feature), params(params) {}
FeatureRefAndParams::FeatureRefAndParams(const FeatureRefAndParams&) = default;
FeatureRefAndParams::~FeatureRefAndParams() = default;

ScopedFeatureList::ScopedFeatureList() = default;

ScopedFeatureList::ScopedFeatureList(const Feature& enable_feature) {
  InitAndEnableFeature(enable_feature);
}

ScopedFeatureList::~ScopedFeatureList() { Reset(); }

void ScopedFeatureList::Reset() {
  // Without an Init call the saved lists are null, and restoring them would throw away the live
  // ones. This also makes the destructor harmless after an explicit Reset.
  if (!initialized_) return;
  initialized_ = false;
  // The feature list refers to trials of the scope's trial list: put the
  // old feature list back first.
  FeatureList::RestoreInstanceForTesting(std::move(original_feature_list_));
  FieldTrialList::RestoreInstanceForTesting(
      std::move(original_field_trial_list_));
}

void ScopedFeatureList::BeginScope(bool empty_trials) {
  // A second Init replaces the first instead of adding to it: enabling A and then disabling B on
  // one object leaves A as the enclosing scope has it.
  Reset();
  initialized_ = true;
  original_field_trial_list_ = empty_trials
                                   ? FieldTrialList::ResetInstanceForTesting()
                                   : FieldTrialList::BackupInstanceForTesting();
}

void ScopedFeatureList::Install(std::unique_ptr<FeatureList> list) {
  // From here GetInstance no longer returns the enclosing list, so its overrides must have been
  // read before this call.
  original_feature_list_ = FeatureList::ClearInstanceForTesting();
  FeatureList::RestoreInstanceForTesting(std::move(list));
}

void ScopedFeatureList::InitWithMergedOverrides(
    const std::vector<FeatureRefAndParams>& enabled_features,
    const std::vector<FeatureRef>& disabled_features,
    const std::string& enable_string, const std::string& disable_string) {
  // Comes before any trial is created, so that new trials land in this scope's list and go away
  // with it on Reset.
  BeginScope(/*empty_trials=*/false);
  auto list = std::make_unique<FeatureList>();
  // What this scope sets is registered first, so it wins over the
  // enclosing scope's overrides, which are added after.
  for (const FeatureRef& feature : disabled_features) {
    // Disabled features go in before enabled ones, so a feature named in both vectors ends up
    // disabled.
    list->RegisterOverride(feature->name, FeatureList::OVERRIDE_DISABLE_FEATURE);
  }
  for (const FeatureRefAndParams& entry : enabled_features) {
    FieldTrial* trial = nullptr;
    // Without parameters the trial stays null and the feature is simply enabled.
    if (!entry.params.empty()) {
      std::string trial_name = NextTrialName(*entry.feature);
      trial = FieldTrialList::CreateFieldTrial(trial_name, kTrialGroup);
      CHECK(trial);
      // Parameters are attached under the trial and group names, so both must match the trial
      // created above. A failure stops the test here rather than letting it run on with default
      // parameters.
      CHECK(AssociateFieldTrialParams(trial_name, kTrialGroup, entry.params));
    }
    list->RegisterOverride(entry.feature->name,
                           FeatureList::OVERRIDE_ENABLE_FEATURE, trial);
  }
  (void)list->InitFromCommandLine(enable_string, disable_string);
  // Keep what enclosing scopes (or start-up) set. Their trials are found
  // by name in this scope's copy of the trial list.
  if (FeatureList* outer = FeatureList::GetInstance()) {
    // Example: the outer scope enables A and this one disables it. The disable is already
    // registered, so the outer enable has no effect, while an outer override of B still carries
    // over.
    std::string outer_enable, outer_disable;
    outer->GetFeatureOverrides(&outer_enable, &outer_disable);
    (void)list->InitFromCommandLine(outer_enable, outer_disable);
  }
  Install(std::move(list));
}

void ScopedFeatureList::InitAndEnableFeature(const Feature& feature) {
  InitWithFeaturesAndParameters({FeatureRefAndParams(feature, {})}, {});
}

void ScopedFeatureList::InitAndDisableFeature(const Feature& feature) {
  InitWithFeaturesAndParameters({}, {feature});
}

void ScopedFeatureList::InitWithFeatureState(const Feature& feature,
                                             bool enabled) {
  if (enabled) {
    InitAndEnableFeature(feature);
  } else {
    InitAndDisableFeature(feature);
  }
}

void ScopedFeatureList::InitWithFeatures(
    const std::vector<FeatureRef>& enabled_features,
    const std::vector<FeatureRef>& disabled_features) {
  std::vector<FeatureRefAndParams> enabled;
  for (const FeatureRef& feature : enabled_features) {
    enabled.emplace_back(*feature, FieldTrialParams());
  }
  InitWithFeaturesAndParameters(enabled, disabled_features);
}

void ScopedFeatureList::InitAndEnableFeatureWithParameters(
    const Feature& feature, const FieldTrialParams& params) {
  InitWithFeaturesAndParameters({FeatureRefAndParams(feature, params)}, {});
}

void ScopedFeatureList::InitWithFeaturesAndParameters(
    const std::vector<FeatureRefAndParams>& enabled_features,
    const std::vector<FeatureRef>& disabled_features) {
  InitWithMergedOverrides(enabled_features, disabled_features, std::string(),
                          std::string());
}

void ScopedFeatureList::InitFromCommandLine(
    const std::string& enable_features, const std::string& disable_features) {
  // The strings count as this scope's own settings, so they too win over the enclosing scope's.
  InitWithMergedOverrides({}, {}, enable_features, disable_features);
}

void ScopedFeatureList::InitWithEmptyFeatureAndFieldTrialLists() {
  BeginScope(/*empty_trials=*/true);
  Install(std::make_unique<FeatureList>());
}

void ScopedFeatureList::InitWithFeatureList(
    std::unique_ptr<FeatureList> feature_list) {
  BeginScope(/*empty_trials=*/false);
  // Overrides of the enclosing scope are not merged into the given list, although its trials
  // remain available through the copied trial list.
  Install(std::move(feature_list));
}

}  // namespace base::test
