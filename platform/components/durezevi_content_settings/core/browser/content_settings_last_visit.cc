/*
 * Decides whether visits are tracked for a type, by asking an optional process-wide embedder hook
 * first and then applying the built-in rule.
 */
#include "components/durezevi_content_settings/core/browser/content_settings_last_visit.h"

#include "components/durezevi_content_settings/core/browser/content_settings_info.h"
#include "components/durezevi_content_settings/core/browser/content_settings_registry.h"

namespace content_settings {
namespace {
// One slot for the whole process: setting a new exclusion replaces the previous one.
LastVisitExclusion g_exclusion = nullptr;
}  // namespace

void SetLastVisitTrackingExclusion(LastVisitExclusion exclusion) {
  g_exclusion = exclusion;
}

bool CanTrackLastVisit(ContentSettingsType type) {
  if (g_exclusion && g_exclusion(type)) {
    return false;
  }
  if (type == ContentSettingsType::NOTIFICATIONS) {
    return false;
  }
  const ContentSettingsInfo* info = ContentSettingsRegistry::GetInstance()->Get(type);
  // A type without a content-settings entry has no info and is not tracked.
  return info && info->GetInitialDefaultSetting() == CONTENT_SETTING_ASK;
}

}  // namespace content_settings
