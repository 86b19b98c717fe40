#include "browser/safe_browsing/talvex_safe_browsing_service.h"

#include "components/talvex_safe_browsing/core/browser/diagnostics_recorder.h"

#include "browser/safe_browsing/safe_browsing_keyed_services.h"
#include "components/talvex_safe_browsing/content/browser/download_protection_service.h"
#include "components/talvex_safe_browsing/content/browser/triggers/trigger_manager.h"
#include "content/public/browser/download_manager.h"
#include "components/talvex_safe_browsing/core/browser/download_file_type_table.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_metrics_collector.h"
#include <utility>

#include "base/command_line.h"
#include "base/debug/crash_logging.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/metrics/histogram_functions.h"
#include "base/task/single_thread_task_runner.h"
#include "browser/safe_browsing/safe_browsing_reports.h"
#include "browser/safe_browsing/talvex_blocking_page_factory.h"
#include "browser/safe_browsing/url_checker_delegate_impl.h"
#include "components/prefs/pref_change_registrar.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_safe_browsing/content/browser/renderer_safe_browsing_binder.h"
#include "components/talvex_safe_browsing/content/browser/ui_manager.h"
#include "content/public/browser/browser_thread.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/profiles/profile_manager.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "components/history/core/browser/history_service.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/storage_partition.h"
#include "redoze/browser/history/history_service_factory.h"

namespace safe_browsing {

namespace tsb = talvex_safe_browsing;

namespace {

constexpr char kDisableBackgroundNetworking[] = "disable-background-networking";

void RecordMigrateResult(tsb::MigrateResult result) {
  static auto* key = base::debug::AllocateCrashKeyString("SafeBrowsingMigrateResult",
                                                         base::debug::CrashKeySize::Size32);
  base::debug::SetCrashKeyString(key, tsb::MigrateResultName(result));
}

}  // namespace

TalvexSafeBrowsingService::TalvexSafeBrowsingService(
    const base::FilePath& user_data_dir,
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory)
    : database_path_(user_data_dir.Append(tsb::V4LocalDatabaseManager::kStoreDirectoryName)),
      url_loader_factory_(std::move(url_loader_factory)) {}

TalvexSafeBrowsingService::~TalvexSafeBrowsingService() {
  // The profiles it still follows are alive (a going one leaves first).
  while (!download_checks_.empty()) {
    StopCheckingDownloads(download_checks_.begin()->first);
  }
  if (observing_profile_manager_ && g_browser_process && g_browser_process->profile_manager()) {
    g_browser_process->profile_manager()->RemoveObserver(this);
  }
}

void TalvexSafeBrowsingService::Initialize() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  SafeBrowsingService::Initialize();
  auto factory = std::make_unique<TalvexBlockingPageFactory>();
  blocking_page_factory_ = factory.get();
  ui_manager_ = base::MakeRefCounted<tsb::UIManager>(
      std::move(factory), GURL(kDefaultSafePage),
      g_browser_process ? g_browser_process->GetApplicationLocale() : std::string("en-US"));
  // Reports go through the profiles' ping managers, with their consent.
  ui_manager_->SetReportSenders(MakeReportSenders(ui_manager_.get()));
  // The download file-type table comes from the browser's resources, once.
  tsb::DownloadFileTypeTable::GetInstance();
  // Threat reports are collected within the daily quotas kept in local
  // state.
  trigger_manager_ = std::make_unique<tsb::TriggerManager>(
      ui_manager_, g_browser_process ? g_browser_process->local_state() : nullptr);
  blocking_page_factory_->SetThreatDetailsStarter(
      base::BindRepeating(&StartThreatDetails, trigger_manager_->GetWeakPtr()));
  // Reports finish with the profile's history and its network's cache.
  trigger_manager_->SetCollectorSourcesGetter(base::BindRepeating(
      [](content::BrowserContext* context) {
        tsb::ThreatDetails::CollectorSources sources;
        if (history::HistoryService* history =
                HistoryServiceFactory::GetForBrowserContext(context)) {
          sources.history_service = history->AsWeakPtr();
        }
        sources.url_loader_factory =
            context->GetDefaultStoragePartition()->GetNetworkURLLoaderFactory();
        return sources;
      }));
  // The level is this service's estimate, read on the database's sequence.
  database_manager_ = base::MakeRefCounted<tsb::V4LocalDatabaseManager>(
      database_path_,
      base::BindRepeating(
          [](std::shared_ptr<std::atomic<int>> level) { return level->load(); },
          estimated_extended_reporting_level_),
      base::BindOnce(&RecordMigrateResult), content::GetUIThreadTaskRunner(),
      content::GetIOThreadTaskRunner());
  if (g_browser_process && g_browser_process->profile_manager()) {
    ProfileManager* profile_manager = g_browser_process->profile_manager();
    profile_manager->AddObserver(this);
    observing_profile_manager_ = true;
    // Start-up may load the first profile before it makes this service:
    // profiles already loaded are followed too.
    for (Profile* profile : profile_manager->GetLoadedProfiles()) {
      AddProfile(profile);
    }
  }
  // For a diagnostics page's use.
  tsb::DiagnosticsRecorder::GetInstance()->SetSafeBrowsingService(this);
}

scoped_refptr<UrlCheckerDelegateImpl> TalvexSafeBrowsingService::GetUrlCheckerDelegate() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!url_checker_delegate_ && database_manager_ && ui_manager_ && !shutdown_) {
    url_checker_delegate_ =
        base::MakeRefCounted<UrlCheckerDelegateImpl>(database_manager_, ui_manager_);
  }
  return url_checker_delegate_;
}

void TalvexSafeBrowsingService::OnProfileAdded(Profile* profile) {
  AddProfile(profile);
}

void TalvexSafeBrowsingService::OnProfileManagerDestroying() {
  // Its profiles go next: their preferences are no longer followed, their
  // downloads no longer checked.
  prefs_map_.clear();
  while (!download_checks_.empty()) {
    StopCheckingDownloads(download_checks_.begin()->first);
  }
  if (observing_profile_manager_ && g_browser_process && g_browser_process->profile_manager()) {
    g_browser_process->profile_manager()->RemoveObserver(this);
  }
  observing_profile_manager_ = false;
}

void TalvexSafeBrowsingService::AddProfile(Profile* profile) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!profile || profile->IsSystemProfile() || profile->IsOffTheRecord() || shutdown_) {
    return;
  }
  PrefService* prefs = profile->GetPrefs();
  auto registrar = std::make_unique<PrefChangeRegistrar>();
  registrar->Init(prefs);
  const base::RepeatingClosure refresh = base::BindRepeating(
      &TalvexSafeBrowsingService::RefreshStateFromPrefs, base::Unretained(this));
  for (const char* key : {tsb::prefs::kSafeBrowsingEnabled,
                          tsb::prefs::kSafeBrowsingScoutReportingEnabled,
                          tsb::prefs::kSafeBrowsingEnhanced}) {
    registrar->Add(key, refresh);
  }
  prefs_map_[prefs] = std::move(registrar);
  RefreshStateFromPrefs();
  CheckDownloadsOf(profile);
  for (Profile* off_the_record : profile->GetAllOffTheRecordProfiles()) {
    CheckDownloadsOf(off_the_record);
  }
  if (tsb::SafeBrowsingMetricsCollector* collector = GetMetricsCollector(profile)) {
    collector->BeginDailyLogging();
  }
  base::UmaHistogramBoolean("SafeBrowsing.Pref.General",
                            tsb::GetBooleanPref(*prefs, tsb::prefs::kSafeBrowsingEnabled));
  base::UmaHistogramBoolean("SafeBrowsing.Pref.Enhanced",
                            tsb::GetBooleanPref(*prefs, tsb::prefs::kSafeBrowsingEnhanced));
  tsb::RecordExtendedReportingMetrics(*prefs);
}

void TalvexSafeBrowsingService::RemoveProfile(Profile* profile) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!profile) {
    return;
  }
  prefs_map_.erase(profile->GetPrefs());
  // Its private profiles first: they go with it.
  std::vector<Profile*> private_profiles;
  for (const auto& [followed, check] : download_checks_) {
    if (followed != profile && followed->GetOriginalProfile() == profile) {
      private_profiles.push_back(followed);
    }
  }
  for (Profile* off_the_record : private_profiles) {
    StopCheckingDownloads(off_the_record);
  }
  StopCheckingDownloads(profile);
}

void TalvexSafeBrowsingService::OnOffTheRecordProfileCreated(Profile* off_the_record) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!shutdown_ && off_the_record) {
    CheckDownloadsOf(off_the_record);
  }
}

void TalvexSafeBrowsingService::OnProfileWillBeDestroyed(Profile* profile) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Nothing keeps a profile that is going.
  RemoveProfile(profile);
  RefreshStateFromPrefs();
}

void TalvexSafeBrowsingService::CheckDownloadsOf(Profile* profile) {
  if (download_checks_.count(profile)) {
    return;
  }
  std::unique_ptr<tsb::DownloadProtectionService> check = MakeDownloadProtectionService(profile);
  profile->GetDownloadManager()->SetDelegate(check.get());
  profile->AddObserver(this);
  download_checks_[profile] = std::move(check);
}

void TalvexSafeBrowsingService::StopCheckingDownloads(Profile* profile) {
  auto it = download_checks_.find(profile);
  if (it == download_checks_.end()) {
    return;
  }
  content::DownloadManager* downloads = profile->GetDownloadManager();
  if (downloads->delegate() == it->second.get()) {
    downloads->SetDelegate(nullptr);
  }
  profile->RemoveObserver(this);
  download_checks_.erase(it);
}

void TalvexSafeBrowsingService::RefreshStateFromPrefs() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  bool enabled_by_prefs = false;
  int level = 0;
  for (const auto& [prefs, registrar] : prefs_map_) {
    // A damaged value reads as the default; it never ends the process.
    if (tsb::GetBooleanPref(*prefs, tsb::prefs::kSafeBrowsingEnabled)) {
      enabled_by_prefs = true;
      if (const int profile_level = static_cast<int>(tsb::GetExtendedReportingLevel(*prefs))) {
        level = profile_level;
      }
    }
  }
  enabled_by_prefs_ = enabled_by_prefs;
  *estimated_extended_reporting_level_ = level;
  if (enabled_by_prefs_) {
    StartDatabase();
  } else {
    StopDatabase(/*shutdown=*/false);
  }
}

void TalvexSafeBrowsingService::StartDatabase() {
  if (enabled_ || !database_manager_) {
    return;
  }
  enabled_ = true;
  const bool disable_auto_update =
      !url_loader_factory_ ||
      (base::CommandLine::InitializedForCurrentProcess() &&
       base::CommandLine::ForCurrentProcess()->HasSwitch(kDisableBackgroundNetworking));
  const tsb::V4ProtocolConfig config =
      tsb::GetV4ProtocolConfig(kClientName, disable_auto_update);
  // Start and stop run on the database's sequence in the order posted.
  database_manager_->owning_task_runner()->PostTask(
      FROM_HERE, base::BindOnce(&tsb::V4LocalDatabaseManager::Start, database_manager_,
                                url_loader_factory_, config));
}

void TalvexSafeBrowsingService::StopDatabase(bool shutdown) {
  if (!database_manager_) {
    return;
  }
  enabled_ = false;
  if (shutdown) {
    // The renderers' hosts hold the manager through their delegates: they
    // go first, on the same sequence.
    database_manager_->owning_task_runner()->PostTask(
        FROM_HERE, base::BindOnce(&tsb::CloseRendererSafeBrowsingHostsForShutdown));
    // The task holds the last reference; the manager goes on its sequence.
    database_manager_->owning_task_runner()->PostTask(
        FROM_HERE, base::BindOnce(&tsb::V4LocalDatabaseManager::Stop,
                                  std::move(database_manager_), shutdown));
    return;
  }
  database_manager_->owning_task_runner()->PostTask(
      FROM_HERE,
      base::BindOnce(&tsb::V4LocalDatabaseManager::Stop, database_manager_, shutdown));
}

void TalvexSafeBrowsingService::Stop(bool shutdown) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (shutdown) {
    shutdown_ = true;
    if (tsb::DiagnosticsRecorder::GetInstance()->safe_browsing_service() == this) {
      tsb::DiagnosticsRecorder::GetInstance()->SetSafeBrowsingService(nullptr);
    }
    prefs_map_.clear();
    OnProfileManagerDestroying();
    if (ui_manager_) {
      ui_manager_->Stop(/*shutdown=*/true);
    }
    url_checker_delegate_ = nullptr;
    trigger_manager_.reset();
  }
  StopDatabase(shutdown);
  SafeBrowsingService::Stop(shutdown);
}

}  // namespace safe_browsing
