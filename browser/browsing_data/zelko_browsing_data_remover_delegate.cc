#include "browser/browsing_data/zelko_browsing_data_remover_delegate.h"

#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/task/thread_pool.h"
#include "base/values.h"
#include "browser/ipfs/ipfs_service_factory.h"
#include "components/durezevi_content_settings/core/browser/content_settings_pref_provider.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/durezevi_content_settings/core/common/content_settings.h"
#include "components/ipfs/ipfs_service.h"
#include "content/public/browser/browsing_data_filter_builder.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/profiles/profile.h"

namespace {

std::unique_ptr<DurezeviBrowsingDataRemoverDelegate> BuildZelkoDelegate(Profile* profile) {
  return std::make_unique<ZelkoBrowsingDataRemoverDelegate>(profile);
}

}  // namespace

// static
void ZelkoBrowsingDataRemoverDelegate::InstallForAllProfiles() {
  DurezeviBrowsingDataRemoverDelegateFactory::SetEmbedderBuilder(&BuildZelkoDelegate);
}

ZelkoBrowsingDataRemoverDelegate::ZelkoBrowsingDataRemoverDelegate(Profile* profile)
    : DurezeviBrowsingDataRemoverDelegate(profile) {}

ZelkoBrowsingDataRemoverDelegate::~ZelkoBrowsingDataRemoverDelegate() = default;

void ZelkoBrowsingDataRemoverDelegate::RemoveEmbedderData(
    base::Time delete_begin, base::Time delete_end, uint64_t remove_mask,
    content::BrowsingDataFilterBuilder* filter_builder, uint64_t origin_type_mask,
    base::OnceCallback<void(uint64_t failed_data_types)> done) {
  // 1. The platform's own removal, unchanged; it reports once every task,
  // ours included, is done.
  DurezeviBrowsingDataRemoverDelegate::RemoveEmbedderData(
      delete_begin, delete_end, remove_mask, filter_builder, origin_type_mask, std::move(done));
  // 2.
  if (remove_mask & durezevi_browsing_data::DATA_TYPE_CONTENT_SETTINGS) {
    ResetShieldSettingsForRange(delete_begin, delete_end, *filter_builder);
  }
  // 3. The repository holds every site's content together: a removal
  // restricted by site leaves it.
  if ((remove_mask & content::BrowsingDataRemover::DATA_TYPE_CACHE) &&
      filter_builder->MatchesAllOriginsAndDomains()) {
    ClearIPFSCache();
  }
}

void ZelkoBrowsingDataRemoverDelegate::ResetShieldSettingsForRange(
    base::Time delete_begin, base::Time delete_end,
    const content::BrowsingDataFilterBuilder& filter) {
  // 1. For all time the platform's own step has removed these already.
  if (delete_begin.is_null() && (delete_end.is_null() || delete_end == base::Time::Max())) {
    return;
  }
  // 2.
  HostContentSettingsMap* map = HostContentSettingsMapFactory::GetForProfile(profile());
  content_settings::PrefProvider* provider = map ? map->GetPrefProvider() : nullptr;
  if (!provider || filter.MatchesNothing()) {
    return;
  }
  // 3. Reset what changed in [begin, end) (a null end: no end) for the
  // filter's sites.
  for (ContentSettingsType type : kShieldSettingTypes) {
    for (const ContentSettingPatternSource& setting : map->GetSettingsForOneType(type)) {
      const base::Time modified = setting.metadata.last_modified;
      if (modified < delete_begin || (!delete_end.is_null() && modified >= delete_end)) {
        continue;
      }
      if (!durezevi_browsing_data::FilterMatchesPattern(filter, setting.primary_pattern)) {
        continue;
      }
      provider->SetWebsiteSetting(setting.primary_pattern, setting.secondary_pattern, type,
                                  base::Value(), {});
    }
  }
}

void ZelkoBrowsingDataRemoverDelegate::ClearIPFSCache() {
  // 1.
  ipfs::IpfsService* service = ipfs::IpfsServiceFactory::GetForContext(profile());
  if (!service) {
    return;
  }
  // 2. Only the installed component's own program: a path written into the
  // preferences by anyone else is refused (and logged) here.
  const base::FilePath program = service->GetNodeProgramPath();
  if (program.empty()) {
    return;
  }
  // 3.-5.
  base::LaunchOptions options;
  options.environment["IPFS_PATH"] = service->data_root().value();
  options.silence_stdout = true;
  base::Process process = base::LaunchProcess({program.value(), "repo", "gc"}, options);
  // 6.
  if (!process.IsValid()) {
    return;
  }
  // 7. The wait touches only the process; it is bounded, so it ends the
  // collection even when this delegate has gone meanwhile.
  base::ThreadPool::PostTaskAndReply(
      FROM_HERE, {base::MayBlock(), base::TaskShutdownBehavior::CONTINUE_ON_SHUTDOWN},
      base::BindOnce(&ZelkoBrowsingDataRemoverDelegate::WaitForIpfsGcProcess, std::move(process),
                     ipfs_gc_timeout_),
      CreateTaskCompletionClosure(TaskType::kIpfsCache));
}

// static
void ZelkoBrowsingDataRemoverDelegate::WaitForIpfsGcProcess(base::Process process,
                                                            base::TimeDelta timeout) {
  // 1.-2. The exit code is not looked at.
  if (process.WaitForExitWithTimeout(timeout)) {
    return;
  }
  // 3. Asked to end first; a collection that ignores that is killed soon
  // after, so nothing is left running or unreaped.
  LOG(WARNING) << "IPFS repository collection ran past " << timeout << "; ending it";
  (void)process.Terminate(base::Seconds(2));
}
