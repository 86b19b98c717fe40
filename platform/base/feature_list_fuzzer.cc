// Feeds arbitrary "enable-features" / "disable-features" strings (split at
// the first newline) to a fresh feature list and reads back every state
// and parameter they could have set.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/feature_list.h"
#include "base/logging.h"
#include "base/metrics/field_trial.h"
#include "base/metrics/field_trial_params.h"

namespace {
BASE_FEATURE(kFuzzFeature, "A", base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE_PARAM(int, kFuzzInt, &kFuzzFeature, "n", 1);
BASE_FEATURE_PARAM(std::string, kFuzzText, &kFuzzFeature, "s", "");
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  logging::SetMinLogLevel(logging::LOGGING_FATAL);
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t newline = input.find('\n');
  std::string_view enable = input.substr(0, newline);
  std::string_view disable =
      newline == std::string_view::npos ? std::string_view()
                                        : input.substr(newline + 1);

  std::unique_ptr<base::FieldTrialList> old_trials =
      base::FieldTrialList::ResetInstanceForTesting();
  std::unique_ptr<base::FeatureList> old_list =
      base::FeatureList::ClearInstanceForTesting();
  {
    auto list = std::make_unique<base::FeatureList>();
    (void)list->InitFromCommandLine(enable, disable);
    std::string enable_out, disable_out;
    list->GetFeatureOverrides(&enable_out, &disable_out);
    base::FeatureList::RestoreInstanceForTesting(std::move(list));

    (void)base::FeatureList::IsEnabled(kFuzzFeature);
    (void)kFuzzInt.Get();
    (void)kFuzzText.Get();

    // What the list writes out for child contexts reads back without
    // complaint.
    base::FeatureList reread;
    CHECK(reread.InitFromCommandLine(enable_out, disable_out))
        << enable_out << " / " << disable_out;
  }
  base::FeatureList::RestoreInstanceForTesting(std::move(old_list));
  base::FieldTrialList::RestoreInstanceForTesting(std::move(old_trials));
  return 0;
}
