/*
 * Turns the download service's events into calls on the manager, which it holds only weakly, so
 * events that arrive after the manager is gone do nothing. Failure reasons become the manager's
 * own error type, and a success goes through only if its headers name the right MIME type. Start
 * and progress events are ignored here, because the manager learns of a start from the callback in
 * its own download parameters.
 */
#include "components/talvex_shields/browser/ad_block_subscription_download_client.h"

#include <optional>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "components/talvex_shields/browser/ad_block_subscription_download_manager.h"

namespace talvex_shields {
namespace {

SubscriptionDownloadError ErrorFor(download::FailureReason reason) {
  switch (reason) {
    case download::FailureReason::SERVER_RESPONDED:
      return SubscriptionDownloadError::kHttpStatus;
    case download::FailureReason::TOO_LARGE:
      return SubscriptionDownloadError::kTooLarge;
    case download::FailureReason::ABORTED:
      return SubscriptionDownloadError::kCancelled;
    case download::FailureReason::FILE_ERROR:
      return SubscriptionDownloadError::kWriteFailed;
    case download::FailureReason::NETWORK:
    case download::FailureReason::TIMEDOUT:
      return SubscriptionDownloadError::kNetwork;
  }
  // Reached only by a value that no case names; it counts as a network error.
  return SubscriptionDownloadError::kNetwork;
}

}  // namespace

AdBlockSubscriptionDownloadClient::AdBlockSubscriptionDownloadClient(
    base::WeakPtr<AdBlockSubscriptionDownloadManager> manager)
    : manager_(std::move(manager)) {}

AdBlockSubscriptionDownloadClient::~AdBlockSubscriptionDownloadClient() = default;

// Downloads the service still holds are not taken over: when one ends, the manager finds no entry
// for its guid and reports nothing.
void AdBlockSubscriptionDownloadClient::OnServiceInitialized(
    bool state_lost, const std::vector<download::DownloadMetaData>& downloads) {}

void AdBlockSubscriptionDownloadClient::OnServiceUnavailable() {
  if (manager_) {
    manager_->OnServiceUnavailable();
  }
}

void AdBlockSubscriptionDownloadClient::OnDownloadStarted(
    const std::string& guid, const std::vector<GURL>& url_chain,
    scoped_refptr<const net::HttpResponseHeaders> headers) {}

void AdBlockSubscriptionDownloadClient::OnDownloadUpdated(const std::string& guid,
                                                          uint64_t bytes_uploaded,
                                                          uint64_t bytes_downloaded) {}

void AdBlockSubscriptionDownloadClient::OnDownloadFailed(
    const std::string& guid, const download::CompletionInfo& completion_info,
    download::FailureReason reason) {
  if (manager_) {
    manager_->OnDownloadFailed(guid, ErrorFor(reason));
  }
}

void AdBlockSubscriptionDownloadClient::OnDownloadSucceeded(
    const std::string& guid, const download::CompletionInfo& completion_info) {
  if (!manager_) {
    return;
  }
  std::string mime_type;
  // Missing headers or a missing type count as a refusal too. GetMimeType leaves out parameters,
  // so "text/plain; charset=utf-8" passes.
  if (!completion_info.response_headers ||
      !completion_info.response_headers->GetMimeType(&mime_type) || mime_type != "text/plain") {
    // Unlike the call in OnDownloadFailed, this one passes the path, because a complete file
    // exists and the manager has to delete it.
    manager_->OnDownloadFailed(guid, SubscriptionDownloadError::kNotPlainText,
                               completion_info.path);
    return;
  }
  manager_->OnDownloadSucceeded(guid, completion_info.path);
}

bool AdBlockSubscriptionDownloadClient::CanServiceRemoveDownloadedFile(const std::string& guid,
                                                                       bool force) {
  return true;
}

void AdBlockSubscriptionDownloadClient::GetUploadData(const std::string& guid,
                                                      GetUploadDataCallback callback) {
  // Subscriptions are fetched by GET, so there is no body to give. The answer is posted, so the
  // callback runs after this method has returned.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(std::move(callback), std::nullopt));
}

}  // namespace talvex_shields
