/*
 * Downloads filter lists through the background download service and stores each one in a
 * directory chosen by a callback. StartDownload hands over a request under a fresh guid, and once
 * the service accepts it, pending_ maps that guid to the list URL. The client later reports
 * success or failure by guid, which removes the entry. A successful file is then checked and moved
 * into place on the file task runner, and the result comes back to OnListStored. The manager's own
 * state is used on one sequence, and work on that other runner gets copies of what it needs.
 */
#include "components/talvex_shields/browser/ad_block_subscription_download_manager.h"

#include <cinttypes>
#include <cstdio>
#include <utility>
#include <vector>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "base/rand_util.h"
#include "base/strings/string_util.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "components/download/public/background_service/background_download_service.h"
#include "components/talvex_shields/browser/ad_block_subscription_download_client.h"
#include "net/traffic_annotation/network_traffic_annotation.h"

namespace talvex_shields {
namespace {

constexpr net::NetworkTrafficAnnotationTag kSubscriptionTrafficAnnotation =
    net::DefineNetworkTrafficAnnotation("adblock_subscription_download", R"(
      semantics {
        sender: "Ad-block list subscriptions"
        description: "Downloads a filter list the user subscribed to by its URL."
        trigger: "The user adds or refreshes a subscription, or the list expired."
        data: "None; a plain GET of the list URL without cookies."
      }
      policy { setting: "Remove the subscription in the shields settings." })");

// Takes one sample for each tracked download that ends: true in OnDownloadSucceeded, false in
// ReportFailure.
constexpr char kHistogramName[] =
    "ZelkoShields.AdBlockSubscriptionDownloadManager.DownloadSucceeded";
// On the file sequence: makes the list's directory and replaces its list
// with the downloaded file. The stored list is replaced only by a whole new
// one, and only by UTF-8 text; the downloaded file goes either way, also
// when the manager is gone before the reply.
std::optional<SubscriptionDownloadError> StoreList(const base::FilePath& downloaded_file,
                                                   const base::FilePath& dir, size_t max_size) {
  std::string list_text;
  std::optional<SubscriptionDownloadError> error;
  // The steps run in order and the first failure skips the rest, so the existing list is untouched
  // until the new text has passed its checks.
  if (!base::CreateDirectory(dir)) {
    error = SubscriptionDownloadError::kDirectoryFailed;
  } else if (!base::ReadFileToStringWithMaxSize(downloaded_file, &list_text, max_size)) {
    // A read that hits the limit fails but leaves the text cut at max_size, which tells the two
    // cases apart. With a limit of 10, a 12-byte file leaves 10 bytes and gives kTooLarge, while a
    // file that cannot be opened leaves 0 and gives kWriteFailed.
    error = list_text.size() >= max_size ? SubscriptionDownloadError::kTooLarge
                                         : SubscriptionDownloadError::kWriteFailed;
  } else if (!base::IsStringUTF8AllowingNoncharacters(list_text)) {
    // Malformed byte sequences are refused, but valid encodings of noncharacters such as U+FFFE
    // are accepted.
    error = SubscriptionDownloadError::kNotUtf8;
  } else if (!base::ReplaceFile(downloaded_file,
                                dir.Append(AdBlockSubscriptionDownloadManager::kListFile))) {
    error = SubscriptionDownloadError::kWriteFailed;
  }
  // On success ReplaceFile has already moved the file away, so only the error paths have something
  // to delete.
  if (error) {
    (void)base::DeleteFile(downloaded_file);
  }
  return error;
}

}  // namespace

const char* SubscriptionDownloadErrorToString(SubscriptionDownloadError error) {
  switch (error) {
    case SubscriptionDownloadError::kNetwork:
      return "network error";
    case SubscriptionDownloadError::kHttpStatus:
      return "HTTP error status";
    case SubscriptionDownloadError::kNotPlainText:
      return "not a text/plain response";
    case SubscriptionDownloadError::kTooLarge:
      return "list too large";
    case SubscriptionDownloadError::kNotUtf8:
      return "list is not UTF-8 text";
    case SubscriptionDownloadError::kDirectoryFailed:
      return "cannot create the subscription directory";
    case SubscriptionDownloadError::kWriteFailed:
      return "cannot store the list";
    case SubscriptionDownloadError::kCancelled:
      return "cancelled";
  }
  return "unknown";
}

// static
std::unique_ptr<AdBlockSubscriptionDownloadManager> AdBlockSubscriptionDownloadManager::Create(
    download::BackgroundDownloadService* download_service,
    scoped_refptr<base::SequencedTaskRunner> file_task_runner) {
  // The manager has to exist before the client, which needs a weak pointer to it. With no service,
  // the caller still gets a manager, but its StartDownload returns without doing anything.
  auto manager = std::make_unique<AdBlockSubscriptionDownloadManager>(
      download_service, std::move(file_task_runner));
  if (download_service) {
    // Must be the same client id that StartDownload puts in its parameters, or the events would
    // not reach this client.
    download_service->SetClient(
        download::DownloadClient::CUSTOM,
        std::make_unique<AdBlockSubscriptionDownloadClient>(manager->AsWeakPtr()));
  }
  return manager;
}

AdBlockSubscriptionDownloadManager::AdBlockSubscriptionDownloadManager(
    download::BackgroundDownloadService* download_service,
    scoped_refptr<base::SequencedTaskRunner> file_task_runner)
    : download_service_(download_service),
      available_for_downloads_(download_service != nullptr),
      file_task_runner_(std::move(file_task_runner)) {}

AdBlockSubscriptionDownloadManager::~AdBlockSubscriptionDownloadManager() = default;

// static
std::string AdBlockSubscriptionDownloadManager::MakeDownloadGuid() {
  // The first number supplies the first three groups of the guid, the second the last two. The
  // masks overwrite just the fixed bits: a third group of abcd becomes 4bcd, and a fourth group of
  // ffff becomes bfff.
  uint64_t bytes[2] = {base::RandUint64(), base::RandUint64()};
  // Version 4, variant 10.
  bytes[0] = (bytes[0] & 0xffffffffffff0fffULL) | 0x0000000000004000ULL;
  bytes[1] = (bytes[1] & 0x3fffffffffffffffULL) | 0x8000000000000000ULL;
  // 32 hex digits, 4 hyphens and the terminating null make 37.
  char text[37];
  std::snprintf(text, sizeof(text), "%08x-%04x-%04x-%04x-%012" PRIx64,
                static_cast<unsigned>(bytes[0] >> 32),
                static_cast<unsigned>((bytes[0] >> 16) & 0xffff),
                static_cast<unsigned>(bytes[0] & 0xffff),
                static_cast<unsigned>(bytes[1] >> 48),
                static_cast<uint64_t>(bytes[1] & 0x0000ffffffffffffULL));
  return text;
}

void AdBlockSubscriptionDownloadManager::StartDownload(const GURL& list_url, bool from_ui) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Returns silently, without running the failure callback. The constructor clears the flag when
  // the service is null, so this check also guards the use of download_service_ below.
  if (!available_for_downloads_ || !list_url.is_valid() || !list_url.SchemeIsHTTPOrHTTPS()) {
    return;
  }
  download::DownloadParams params;
  params.guid = MakeDownloadGuid();
  params.client = download::DownloadClient::CUSTOM;
  // The service may answer after the manager is destroyed, so the callback holds a weak pointer
  // and its own copy of the URL, which the service's answer does not include.
  params.callback = base::BindOnce(
      [](base::WeakPtr<AdBlockSubscriptionDownloadManager> self, GURL url,
         const std::string& guid, download::DownloadParams::StartResult result) {
        if (self) {
          self->OnDownloadStarted(url, guid, result);
        }
      },
      weak_factory_.GetWeakPtr(), list_url);
  params.request_params.url = list_url;
  params.request_params.method = "GET";
  // The same limit is applied again when StoreList reads the file.
  params.request_params.max_body_bytes = max_list_size_;
  using Scheduling = download::SchedulingParams;
  // A request from the UI gets the higher priority and no network condition; other requests can be
  // held back until the network suits them.
  params.scheduling_params.priority =
      from_ui ? Scheduling::Priority::UI : Scheduling::Priority::NORMAL;
  params.scheduling_params.network_requirements =
      from_ui ? Scheduling::NetworkRequirements::NONE : Scheduling::NetworkRequirements::OPTIMISTIC;
  params.scheduling_params.battery_requirements =
      Scheduling::BatteryRequirements::BATTERY_INSENSITIVE;
  params.traffic_annotation =
      net::MutableNetworkTrafficAnnotationTag(kSubscriptionTrafficAnnotation);
  download_service_->StartDownload(std::move(params));
}

void AdBlockSubscriptionDownloadManager::OnDownloadStarted(const GURL& list_url,
                                                           const std::string& guid,
                                                           int start_result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Refused downloads are dropped; the next update check tries again.
  if (start_result == download::DownloadParams::ACCEPTED) {
    pending_[guid] = list_url;
  }
}

void AdBlockSubscriptionDownloadManager::CancelAllPendingDownloads() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!download_service_) {
    return;
  }
  // Only asks the service to cancel. The loop itself removes no entry; that happens when the
  // client reports how the download ended.
  for (const auto& [guid, url] : pending_) {
    download_service_->CancelDownload(guid);
  }
}

void AdBlockSubscriptionDownloadManager::Shutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Cleared before cancelling, so any StartDownload from here on returns at its first check.
  available_for_downloads_ = false;
  CancelAllPendingDownloads();
}

void AdBlockSubscriptionDownloadManager::OnDownloadSucceeded(
    const std::string& guid, const base::FilePath& downloaded_file) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = pending_.find(guid);
  if (it == pending_.end()) {
    // Nobody takes the file of a download this manager did not start.
    DeleteDownloadedFile(downloaded_file);
    return;
  }
  // Copied because erasing the entry destroys the URL it holds. With the entry gone, a second
  // report for the same guid is treated as unknown.
  const GURL list_url = it->second;
  pending_.erase(it);
  // The download itself succeeded, whatever storing it gives.
  base::UmaHistogramBoolean(kHistogramName, true);
  // An unset callback gives an empty path, handled just like a callback that returns one.
  const base::FilePath dir =
      directory_callback_ ? directory_callback_.Run(list_url) : base::FilePath();
  if (dir.empty()) {
    DeleteDownloadedFile(downloaded_file);
    OnListStored(list_url, SubscriptionDownloadError::kDirectoryFailed);
    return;
  }
  // StoreList does blocking file work, so it runs on the file task runner with copies of its
  // arguments. If the manager is destroyed meanwhile, the list is still stored and only the reply
  // is dropped.
  file_task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE, base::BindOnce(&StoreList, downloaded_file, dir, max_list_size_),
      base::BindOnce(&AdBlockSubscriptionDownloadManager::OnListStored,
                     weak_factory_.GetWeakPtr(), list_url));
}

void AdBlockSubscriptionDownloadManager::DeleteDownloadedFile(const base::FilePath& file) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Failures that come without a file pass an empty path and need no task.
  if (!file.empty()) {
    file_task_runner_->PostTask(FROM_HERE,
                                base::BindOnce(base::IgnoreResult(&base::DeleteFile), file));
  }
}

void AdBlockSubscriptionDownloadManager::OnListStored(
    const GURL& list_url, std::optional<SubscriptionDownloadError> error) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Does not go through ReportFailure: this download was already counted as a success, and a false
  // sample would count it twice.
  if (error) {
    LOG(WARNING) << "Filter list subscription not stored: "
                 << SubscriptionDownloadErrorToString(*error);
    if (failure_callback_) {
      failure_callback_.Run(list_url, *error);
    }
    return;
  }
  if (success_callback_) {
    success_callback_.Run(list_url);
  }
}

void AdBlockSubscriptionDownloadManager::OnDownloadFailed(const std::string& guid,
                                                          SubscriptionDownloadError error,
                                                          const base::FilePath& refused_file) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Comes before the lookup, so that the file is removed even when the guid is unknown.
  DeleteDownloadedFile(refused_file);
  auto it = pending_.find(guid);
  if (it == pending_.end()) {
    return;
  }
  const GURL list_url = it->second;
  pending_.erase(it);
  ReportFailure(list_url, error);
}

void AdBlockSubscriptionDownloadManager::ReportFailure(const GURL& list_url,
                                                       SubscriptionDownloadError error) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  LOG(WARNING) << "Filter list subscription download failed: "
               << SubscriptionDownloadErrorToString(error);
  base::UmaHistogramBoolean(kHistogramName, false);
  if (failure_callback_) {
    failure_callback_.Run(list_url, error);
  }
}

}  // namespace talvex_shields
