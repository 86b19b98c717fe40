// Which content-settings types keep the time a site last used a granted
// setting: the ones a user is asked about (initial default ASK), but not
// notifications or protocol handlers. An embedder may keep more of its
// types out. The unused-permission review only looks at these types.
#ifndef COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_LAST_VISIT_H_
#define COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_LAST_VISIT_H_

#include "components/durezevi_content_settings/core/common/content_settings_types.h"

namespace content_settings {

bool CanTrackLastVisit(ContentSettingsType type);

// True for types the embedder keeps out of the tracking, decided before
// the rule above; null removes it.
using LastVisitExclusion = bool (*)(ContentSettingsType type);
void SetLastVisitTrackingExclusion(LastVisitExclusion exclusion);

}  // namespace content_settings

#endif  // COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_LAST_VISIT_H_
