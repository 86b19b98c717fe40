#include "redoze/browser/browsing_data/durezevi_browsing_data_remover_delegate.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/single_thread_task_runner.h"
#include "base/values.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/profiles/profile.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/durezevi_content_settings/core/browser/website_settings_registry.h"
#include "components/durezevi_content_settings/core/common/content_settings.h"

DurezeviBrowsingDataRemoverDelegate::DurezeviBrowsingDataRemoverDelegate(
    Profile* profile)
    : profile_(profile) {}

DurezeviBrowsingDataRemoverDelegate::~DurezeviBrowsingDataRemoverDelegate() =
    default;

void DurezeviBrowsingDataRemoverDelegate::RemoveEmbedderData(
    base::Time delete_begin, base::Time delete_end, uint64_t remove_mask,
    uint64_t origin_type_mask,
    base::OnceCallback<void(uint64_t failed_data_types)> done) {
  uint64_t failed = 0;
  if ((remove_mask & durezevi_browsing_data::DATA_TYPE_CONTENT_SETTINGS) &&
      !RemoveSiteSettings(delete_begin, delete_end)) {
    failed |= durezevi_browsing_data::DATA_TYPE_CONTENT_SETTINGS;
  }
  // The remover's contract: completion never runs inside the call.
  base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(std::move(done), failed));
}

bool DurezeviBrowsingDataRemoverDelegate::RemoveSiteSettings(
    base::Time delete_begin, base::Time delete_end) {
  HostContentSettingsMap* map = HostContentSettingsMapFactory::GetForProfile(profile_);
  if (!map) {
    return false;
  }
  const bool all_time = delete_begin.is_null() && delete_end == base::Time::Max();
  for (const auto& [type, info] : *content_settings::WebsiteSettingsRegistry::GetInstance()) {
    for (const ContentSettingPatternSource& rule : map->GetSettingsForOneType(type)) {
      // Only the user's own rules of this profile: defaults and policy stay,
      // and an off-the-record profile leaves its original's rules alone.
      if (rule.source != content_settings::ProviderType::kPrefProvider ||
          rule.incognito != profile_->IsOffTheRecord()) {
        continue;
      }
      const base::Time modified = rule.metadata.last_modified;
      if (!all_time && (modified < delete_begin || modified >= delete_end)) {
        continue;
      }
      map->SetWebsiteSettingCustomScope(rule.primary_pattern, rule.secondary_pattern,
                                        type, base::Value());
    }
  }
  return true;
}
