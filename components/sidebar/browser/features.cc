/*
 * Defines two feature flags, both off by default, and reads a boolean parameter attached to the
 * first.
 */
#include "components/sidebar/browser/features.h"

#include "base/metrics/field_trial_params.h"

namespace sidebar::features {

BASE_FEATURE(kSidebarShowAlwaysOnStable, "SidebarShowAlwaysOnStable",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kPlaylist, "Playlist", base::FEATURE_DISABLED_BY_DEFAULT);

bool ShouldOpenOneShotMirvelPanel() {
  // Also false while the feature is disabled.
  return base::GetFieldTrialParamByFeatureAsBool(kSidebarShowAlwaysOnStable,
                                                 kOpenOneShotMirvelPanelParam, false);
}

}  // namespace sidebar::features
