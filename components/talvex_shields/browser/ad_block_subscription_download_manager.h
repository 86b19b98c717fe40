// Downloads subscribed filter lists through the profile's background
// download service and stores each in its subscription directory as
// "list_text.txt". A download that fails in any way (network, HTTP status,
// not plain text, too large, not UTF-8, file errors) leaves the stored list
// as it was and is reported with its reason.
//
// Main thread; file work runs on the given sequence.
#ifndef COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_SUBSCRIPTION_DOWNLOAD_MANAGER_H_
#define COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_SUBSCRIPTION_DOWNLOAD_MANAGER_H_

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "url/gurl.h"

namespace base {
class SequencedTaskRunner;
}

namespace download {
class BackgroundDownloadService;
}

namespace talvex_shields {

enum class SubscriptionDownloadError {
  kNetwork,          // the load failed or was cut short
  kHttpStatus,       // the server answered with a status other than 2xx
  kNotPlainText,     // no "text/plain" response
  kTooLarge,         // the body is longer than the limit
  kNotUtf8,          // the body is not UTF-8 text
  kDirectoryFailed,  // the subscription directory could not be made
  kWriteFailed,      // the list could not be stored
  kCancelled,        // cancelled before it finished
};

const char* SubscriptionDownloadErrorToString(SubscriptionDownloadError error);

class AdBlockSubscriptionDownloadManager {
 public:
  static constexpr char kListFile[] = "list_text.txt";
  // Larger lists are refused.
  static constexpr size_t kDefaultMaxListSize = 16 * 1024 * 1024;

  using DirectoryCallback = base::RepeatingCallback<base::FilePath(const GURL&)>;
  using SuccessCallback = base::RepeatingCallback<void(const GURL&)>;
  using FailureCallback = base::RepeatingCallback<void(const GURL&, SubscriptionDownloadError)>;

  // A manager whose downloads go through `download_service` (which must
  // outlive it), with its client registered there.
  static std::unique_ptr<AdBlockSubscriptionDownloadManager> Create(
      download::BackgroundDownloadService* download_service,
      scoped_refptr<base::SequencedTaskRunner> file_task_runner);

  AdBlockSubscriptionDownloadManager(download::BackgroundDownloadService* download_service,
                                     scoped_refptr<base::SequencedTaskRunner> file_task_runner);
  AdBlockSubscriptionDownloadManager(const AdBlockSubscriptionDownloadManager&) = delete;
  AdBlockSubscriptionDownloadManager& operator=(const AdBlockSubscriptionDownloadManager&) =
      delete;
  ~AdBlockSubscriptionDownloadManager();

  // `from_ui`: the user asked; the download is wanted now. A download the
  // service does not accept leaves no trace.
  void StartDownload(const GURL& list_url, bool from_ui);
  // Every pending download ends with kCancelled (when the service reports
  // it).
  void CancelAllPendingDownloads();
  // No more downloads from now on.
  void Shutdown();

  // From the download client: `downloaded_file` becomes the list. It is
  // deleted when it cannot be stored, and when the download is not one of
  // this manager's.
  void OnDownloadSucceeded(const std::string& guid, const base::FilePath& downloaded_file);
  // `refused_file`, when given, is a downloaded file that is not taken (it
  // is deleted).
  void OnDownloadFailed(const std::string& guid, SubscriptionDownloadError error,
                        const base::FilePath& refused_file = base::FilePath());
  // The download service can take no more downloads.
  void OnServiceUnavailable() { available_for_downloads_ = false; }

  bool available_for_downloads() const { return available_for_downloads_; }
  size_t pending_download_count() const { return pending_.size(); }

  void set_subscription_path_callback(DirectoryCallback callback) {
    directory_callback_ = std::move(callback);
  }
  void set_on_download_succeeded_callback(SuccessCallback callback) {
    success_callback_ = std::move(callback);
  }
  void set_on_download_failed_callback(FailureCallback callback) {
    failure_callback_ = std::move(callback);
  }
  void set_max_list_size_for_testing(size_t max_size) { max_list_size_ = max_size; }

  base::WeakPtr<AdBlockSubscriptionDownloadManager> AsWeakPtr() {
    return weak_factory_.GetWeakPtr();
  }

  // A new version-4 UUID text, lower-case hexadecimal.
  static std::string MakeDownloadGuid();

 private:
  void OnDownloadStarted(const GURL& list_url, const std::string& guid,
                         int start_result);
  // A stored list (or a failure to store it) goes to the subscription
  // record; the histogram counted the download when it finished.
  void OnListStored(const GURL& list_url, std::optional<SubscriptionDownloadError> error);
  void DeleteDownloadedFile(const base::FilePath& file);
  void ReportFailure(const GURL& list_url, SubscriptionDownloadError error);

  download::BackgroundDownloadService* const download_service_;
  // Downloads the service accepted and that have not finished.
  std::map<std::string, GURL> pending_;
  bool available_for_downloads_ = true;
  size_t max_list_size_ = kDefaultMaxListSize;
  scoped_refptr<base::SequencedTaskRunner> file_task_runner_;
  DirectoryCallback directory_callback_;
  SuccessCallback success_callback_;
  FailureCallback failure_callback_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<AdBlockSubscriptionDownloadManager> weak_factory_{this};
};

}  // namespace talvex_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_SUBSCRIPTION_DOWNLOAD_MANAGER_H_
