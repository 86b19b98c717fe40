/*
 * Deletes the user's site-setting rules that fall within a removal's time range and sites, and
 * reports when all steps of the removal have ended. RemoveEmbedderData stores the callback and
 * opens a task for its own run; each opened task raises a shared counter, and OnTaskComplete
 * lowers it and hands over the failure mask at zero. The factory picks which delegate class a
 * profile gets.
 */
#include "redoze/browser/browsing_data/durezevi_browsing_data_remover_delegate.h"

#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/metrics/histogram_functions.h"
#include "base/task/single_thread_task_runner.h"
#include "base/values.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/durezevi_content_settings/core/browser/website_settings_registry.h"
#include "components/durezevi_content_settings/core/common/content_settings.h"
#include "components/durezevi_content_settings/core/common/content_settings_pattern.h"
#include "content/public/browser/browsing_data_filter_builder.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/profiles/profile.h"

namespace durezevi_browsing_data {

bool FilterMatchesPattern(const content::BrowsingDataFilterBuilder& filter,
                          const ContentSettingsPattern& pattern) {
  // Tested before the pattern, so that an unrestricted removal also takes rules written for every
  // host.
  if (filter.MatchesAllOriginsAndDomains()) {
    return true;
  }
  if (pattern.MatchesAllHosts()) {
    return false;
  }
  // Only the primary pattern's host is compared; its scheme and port play no part in the choice.
  return filter.MatchesHost(pattern.GetHost());
}

}  // namespace durezevi_browsing_data

namespace {

DurezeviBrowsingDataRemoverDelegateFactory::Builder g_embedder_builder = nullptr;

}  // namespace

// static
std::unique_ptr<DurezeviBrowsingDataRemoverDelegate>
DurezeviBrowsingDataRemoverDelegateFactory::BuildForProfile(Profile* profile) {
  if (g_embedder_builder) {
    return g_embedder_builder(profile);
  }
  return std::make_unique<DurezeviBrowsingDataRemoverDelegate>(profile);
}

// static
void DurezeviBrowsingDataRemoverDelegateFactory::SetEmbedderBuilder(Builder builder) {
  g_embedder_builder = builder;
}

// static
std::string_view DurezeviBrowsingDataRemoverDelegate::GetTaskTypeName(TaskType type) {
  // These names end the histogram names, so changing one starts a separate series.
  switch (type) {
    case TaskType::kSynchronous:
      return "Synchronous";
    case TaskType::kSiteSettings:
      return "SiteSettings";
    case TaskType::kIpfsCache:
      return "IPFSCache";
  }
  return "Unknown";
}

DurezeviBrowsingDataRemoverDelegate::DurezeviBrowsingDataRemoverDelegate(
    Profile* profile)
    : profile_(profile) {}

DurezeviBrowsingDataRemoverDelegate::~DurezeviBrowsingDataRemoverDelegate() =
    default;

void DurezeviBrowsingDataRemoverDelegate::RemoveEmbedderData(
    base::Time delete_begin, base::Time delete_end, uint64_t remove_mask,
    content::BrowsingDataFilterBuilder* filter_builder, uint64_t origin_type_mask,
    base::OnceCallback<void(uint64_t failed_data_types)> done) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The callback and the failure mask are single slots and the counter is not reset here, so one
  // removal must be reported before the next begins.
  done_ = std::move(done);
  failed_data_types_ = 0;
  // The steps done inside this call count as one task, ended from a posted
  // task: the remover's contract is that completion never runs inside the
  // call, and an embedder's steps registered after it are waited for.
  base::OnceClosure synchronous = CreateTaskCompletionClosure(TaskType::kSynchronous);
  if (remove_mask & durezevi_browsing_data::DATA_TYPE_CONTENT_SETTINGS) {
    base::OnceClosure site_settings = CreateTaskCompletionClosure(TaskType::kSiteSettings);
    if (!RemoveSiteSettings(delete_begin, delete_end, *filter_builder)) {
      // Recorded before the task ends, since the mask is read when the last task completes.
      failed_data_types_ |= durezevi_browsing_data::DATA_TYPE_CONTENT_SETTINGS;
    }
    std::move(site_settings).Run();
  }
  // With site settings requested, the counter goes to 1, then 2, back to 1 when they are done, and
  // to 0 only when this posted task runs.
  base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(FROM_HERE,
                                                              std::move(synchronous));
}

base::OnceClosure DurezeviBrowsingDataRemoverDelegate::CreateTaskCompletionClosure(
    TaskType type) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ++pending_tasks_;
  // The start time is bound at registration, so the duration includes any wait before the work. A
  // closure dropped without being run leaves its task pending, and the removal is then not
  // reported.
  return base::BindOnce(&DurezeviBrowsingDataRemoverDelegate::OnTaskComplete,
                        weak_factory_.GetWeakPtr(), type, base::TimeTicks::Now());
}

void DurezeviBrowsingDataRemoverDelegate::OnTaskComplete(TaskType type,
                                                         base::TimeTicks started) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  base::UmaHistogramMediumTimes(
      "History.ClearBrowsingData.Duration.RedozeTask." + std::string(GetTaskTypeName(type)),
      base::TimeTicks::Now() - started);
  // Running the callback empties done_, so a task opened after the report moves the counter from 0
  // to 1 and back without reporting again.
  if (pending_tasks_ > 0 && --pending_tasks_ == 0 && done_) {
    std::move(done_).Run(failed_data_types_);
  }
}

bool DurezeviBrowsingDataRemoverDelegate::RemoveSiteSettings(
    base::Time delete_begin, base::Time delete_end,
    const content::BrowsingDataFilterBuilder& filter) {
  HostContentSettingsMap* map = HostContentSettingsMapFactory::GetForProfile(profile_);
  if (!map) {
    return false;
  }
  // A filter that selects nothing is a success with no work, but a missing map has already counted
  // as a failure.
  if (filter.MatchesNothing()) {
    return true;
  }
  const bool all_time = delete_begin.is_null() && delete_end == base::Time::Max();
  // Walks every registered type, so a newly registered one is covered without a change here.
  for (const auto& [type, info] : *content_settings::WebsiteSettingsRegistry::GetInstance()) {
    for (const ContentSettingPatternSource& rule : map->GetSettingsForOneType(type)) {
      // Only the user's own rules of this profile: defaults and policy stay,
      // and an off-the-record profile leaves its original's rules alone.
      if (rule.source != content_settings::ProviderType::kPrefProvider ||
          rule.incognito != profile_->IsOffTheRecord()) {
        continue;
      }
      const base::Time modified = rule.metadata.last_modified;
      // The begin is inclusive and the end exclusive. A rule with a null change time sorts before
      // an ordinary begin: it survives a removal of the last hour but goes with all time.
      if (!all_time && (modified < delete_begin ||
                        (!delete_end.is_null() && modified >= delete_end))) {
        continue;
      }
      if (!durezevi_browsing_data::FilterMatchesPattern(filter, rule.primary_pattern)) {
        continue;
      }
      // Writing an empty value under the rule's own two patterns deletes exactly that rule.
      map->SetWebsiteSettingCustomScope(rule.primary_pattern, rule.secondary_pattern,
                                        type, base::Value());
    }
  }
  return true;
}
