// The product's part in the safety hub's review of unused permissions:
// three of the shields' own settings are never reviewed, whatever their
// defaults, so the review never resets a shields choice.
#ifndef BROWSER_UI_SAFETY_HUB_ZELKO_SAFETY_HUB_H_
#define BROWSER_UI_SAFETY_HUB_ZELKO_SAFETY_HUB_H_

#include "components/durezevi_content_settings/core/common/content_settings_types.h"

namespace zelko {

// True for cosmetic filtering, the shields' cookie setting and the skim
// view setting.
bool IsExcludedFromUnusedPermissionReview(ContentSettingsType type);

// Installs the exclusion and the review's factory (which registers its
// preference); before any profile.
void InstallSafetyHubRules();

}  // namespace zelko

#endif  // BROWSER_UI_SAFETY_HUB_ZELKO_SAFETY_HUB_H_
