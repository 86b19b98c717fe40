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
#include "net/base/net_errors.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"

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

constexpr char kHistogramName[] =
    "ZelkoShields.AdBlockSubscriptionDownloadManager.DownloadSucceeded";
constexpr int kScheduledRetries = 2;
constexpr base::TimeDelta kDownloadTimeout = base::Minutes(5);

// On the file sequence. The stored list is replaced only by a whole new
// one: the text goes to a temporary file beside it first.
std::optional<SubscriptionDownloadError> StoreList(const base::FilePath& dir,
                                                   const std::string& list_text) {
  if (!base::IsStringUTF8AllowingNoncharacters(list_text)) {
    return SubscriptionDownloadError::kNotUtf8;
  }
  if (!base::CreateDirectory(dir)) {
    return SubscriptionDownloadError::kDirectoryFailed;
  }
  base::FilePath temp;
  if (!base::CreateTemporaryFileInDir(dir, &temp)) {
    return SubscriptionDownloadError::kWriteFailed;
  }
  if (!base::WriteFile(temp, list_text) ||
      !base::ReplaceFile(temp, dir.Append(AdBlockSubscriptionDownloadManager::kListFile))) {
    (void)base::DeleteFile(temp);
    return SubscriptionDownloadError::kWriteFailed;
  }
  return std::nullopt;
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

AdBlockSubscriptionDownloadManager::PendingDownload::PendingDownload() = default;
AdBlockSubscriptionDownloadManager::PendingDownload::PendingDownload(PendingDownload&&) = default;
AdBlockSubscriptionDownloadManager::PendingDownload&
AdBlockSubscriptionDownloadManager::PendingDownload::operator=(PendingDownload&&) = default;
AdBlockSubscriptionDownloadManager::PendingDownload::~PendingDownload() = default;

AdBlockSubscriptionDownloadManager::AdBlockSubscriptionDownloadManager(
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
    scoped_refptr<base::SequencedTaskRunner> file_task_runner)
    : url_loader_factory_(std::move(url_loader_factory)),
      file_task_runner_(std::move(file_task_runner)) {}

AdBlockSubscriptionDownloadManager::~AdBlockSubscriptionDownloadManager() = default;

// static
std::string AdBlockSubscriptionDownloadManager::MakeDownloadGuid() {
  uint64_t bytes[2] = {base::RandUint64(), base::RandUint64()};
  // Version 4, variant 10.
  bytes[0] = (bytes[0] & 0xffffffffffff0fffULL) | 0x0000000000004000ULL;
  bytes[1] = (bytes[1] & 0x3fffffffffffffffULL) | 0x8000000000000000ULL;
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
  if (!available_for_downloads_ || !list_url.is_valid() || !list_url.SchemeIsHTTPOrHTTPS()) {
    return;
  }
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = list_url;
  request->method = "GET";
  request->credentials_mode = network::mojom::CredentialsMode::kOmit;

  const std::string guid = MakeDownloadGuid();
  PendingDownload& pending = pending_[guid];
  pending.url = list_url;
  pending.loader =
      network::SimpleURLLoader::Create(std::move(request), kSubscriptionTrafficAnnotation);
  if (!from_ui) {
    pending.loader->SetRetryOptions(kScheduledRetries,
                                    network::SimpleURLLoader::RETRY_ON_5XX |
                                        network::SimpleURLLoader::RETRY_ON_NETWORK_CHANGE);
  }
  pending.loader->SetTimeoutDuration(kDownloadTimeout);
  pending.loader->DownloadToString(
      url_loader_factory_.get(),
      base::BindOnce(&AdBlockSubscriptionDownloadManager::OnBodyDownloaded,
                     weak_factory_.GetWeakPtr(), guid),
      max_list_size_);
}

void AdBlockSubscriptionDownloadManager::CancelAllPendingDownloads() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::map<std::string, PendingDownload> cancelled = std::move(pending_);
  pending_.clear();
  for (auto& [guid, pending] : cancelled) {
    ReportFailure(pending.url, SubscriptionDownloadError::kCancelled);
  }
}

void AdBlockSubscriptionDownloadManager::Shutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  available_for_downloads_ = false;
  CancelAllPendingDownloads();
}

void AdBlockSubscriptionDownloadManager::OnBodyDownloaded(const std::string& guid,
                                                          std::optional<std::string> body) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = pending_.find(guid);
  if (it == pending_.end()) {
    return;
  }
  PendingDownload pending = std::move(it->second);
  pending_.erase(it);

  std::optional<SubscriptionDownloadError> error;
  const network::mojom::URLResponseHead* head = pending.loader->ResponseInfo();
  const int net_error = pending.loader->NetError();
  if (!body) {
    if (net_error == net::ERR_INSUFFICIENT_RESOURCES) {
      error = SubscriptionDownloadError::kTooLarge;
    } else if (net_error == net::ERR_HTTP_RESPONSE_CODE_FAILURE) {
      error = SubscriptionDownloadError::kHttpStatus;
    } else {
      error = SubscriptionDownloadError::kNetwork;
    }
  } else {
    std::string mime_type;
    // An HTML error page is never installed as a list.
    if (!head || !head->headers || !head->headers->GetMimeType(&mime_type) ||
        mime_type != "text/plain") {
      error = SubscriptionDownloadError::kNotPlainText;
    }
  }
  if (error) {
    ReportFailure(pending.url, *error);
    return;
  }
  const base::FilePath dir =
      directory_callback_ ? directory_callback_.Run(pending.url) : base::FilePath();
  if (dir.empty()) {
    ReportFailure(pending.url, SubscriptionDownloadError::kDirectoryFailed);
    return;
  }
  file_task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE, base::BindOnce(&StoreList, dir, std::move(*body)),
      base::BindOnce(&AdBlockSubscriptionDownloadManager::OnListStored,
                     weak_factory_.GetWeakPtr(), pending.url));
}

void AdBlockSubscriptionDownloadManager::OnListStored(
    const GURL& list_url, std::optional<SubscriptionDownloadError> error) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (error) {
    ReportFailure(list_url, *error);
    return;
  }
  base::UmaHistogramBoolean(kHistogramName, true);
  if (success_callback_) {
    success_callback_.Run(list_url);
  }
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
