#include "browser/safe_browsing/talvex_safe_browsing_service.h"

#include <utility>

#include "base/command_line.h"
#include "base/debug/crash_logging.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/single_thread_task_runner.h"
#include "content/public/browser/browser_thread.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace safe_browsing {

namespace {

constexpr char kDisableBackgroundNetworking[] = "disable-background-networking";

void RecordMigrateResult(talvex_safe_browsing::MigrateResult result) {
  static auto* key = base::debug::AllocateCrashKeyString(
      "SafeBrowsingMigrateResult", base::debug::CrashKeySize::Size32);
  base::debug::SetCrashKeyString(key, talvex_safe_browsing::MigrateResultName(result));
}

}  // namespace

TalvexSafeBrowsingService::TalvexSafeBrowsingService(
    const base::FilePath& user_data_dir,
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory)
    : database_path_(
          user_data_dir.Append(talvex_safe_browsing::V4LocalDatabaseManager::kStoreDirectoryName)),
      url_loader_factory_(std::move(url_loader_factory)) {}

TalvexSafeBrowsingService::~TalvexSafeBrowsingService() = default;

void TalvexSafeBrowsingService::Initialize() {
  SafeBrowsingService::Initialize();
  const bool disable_auto_update =
      !url_loader_factory_ ||
      (base::CommandLine::InitializedForCurrentProcess() &&
       base::CommandLine::ForCurrentProcess()->HasSwitch(kDisableBackgroundNetworking));
  const talvex_safe_browsing::V4ProtocolConfig config =
      talvex_safe_browsing::GetV4ProtocolConfig(kClientName, disable_auto_update);
  database_manager_ = base::MakeRefCounted<talvex_safe_browsing::V4LocalDatabaseManager>(
      database_path_, base::BindRepeating([] { return 0; }),
      base::BindOnce(&RecordMigrateResult), content::GetUIThreadTaskRunner(),
      content::GetIOThreadTaskRunner());
  database_manager_->owning_task_runner()->PostTask(
      FROM_HERE,
      base::BindOnce(&talvex_safe_browsing::V4LocalDatabaseManager::Start, database_manager_,
                     url_loader_factory_, config));
}

void TalvexSafeBrowsingService::Stop(bool shutdown) {
  if (database_manager_) {
    // The task holds the last reference; the manager goes on its sequence.
    database_manager_->owning_task_runner()->PostTask(
        FROM_HERE, base::BindOnce(&talvex_safe_browsing::V4LocalDatabaseManager::Stop,
                                  std::move(database_manager_), shutdown));
  }
  SafeBrowsingService::Stop(shutdown);
}

}  // namespace safe_browsing
