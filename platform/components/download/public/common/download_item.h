// DownloadItem: one download as the download list knows it — the URLs it
// was fetched through (redirects included, the last is where the bytes came
// from), the file it is saved to, how far it got, and whether it is a page
// saved with its resources. Observers hear of every change of state and of
// the item's end. Lives on the UI thread.
#ifndef COMPONENTS_DOWNLOAD_PUBLIC_COMMON_DOWNLOAD_ITEM_H_
#define COMPONENTS_DOWNLOAD_PUBLIC_COMMON_DOWNLOAD_ITEM_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "url/gurl.h"

namespace download {

class DownloadItem {
 public:
  enum DownloadState {
    IN_PROGRESS = 0,
    COMPLETE,
    CANCELLED,
    // Stopped by a failure; it may go on later, so it is not finished.
    INTERRUPTED,
  };

  // What the insecure-download check decided about the item; warned and
  // blocked items are held back for the user to decide.
  enum class InsecureDownloadStatus {
    UNKNOWN = 0,
    SAFE = 1,
    VALIDATED = 2,
    WARN = 3,
    BLOCK = 4,
    SILENT_BLOCK = 5,
  };

  // What the browser's check of the file found. While the check runs the
  // item is ASYNC_SCANNING; a file found dangerous never becomes complete.
  enum DownloadDangerType {
    DOWNLOAD_DANGER_TYPE_NOT_DANGEROUS = 0,
    DOWNLOAD_DANGER_TYPE_DANGEROUS_URL = 1,
    DOWNLOAD_DANGER_TYPE_DANGEROUS_CONTENT = 2,
    DOWNLOAD_DANGER_TYPE_UNCOMMON_CONTENT = 3,
    DOWNLOAD_DANGER_TYPE_DANGEROUS_HOST = 4,
    DOWNLOAD_DANGER_TYPE_POTENTIALLY_UNWANTED = 5,
    DOWNLOAD_DANGER_TYPE_DANGEROUS_ACCOUNT_COMPROMISE = 6,
    DOWNLOAD_DANGER_TYPE_ASYNC_SCANNING = 7,
  };

  class Observer {
   public:
    virtual void OnDownloadUpdated(DownloadItem* item) {}
    // The item is about to go; it must not be used afterwards.
    virtual void OnDownloadDestroyed(DownloadItem* item) {}

   protected:
    virtual ~Observer() = default;
  };

  DownloadItem(std::vector<GURL> url_chain, base::FilePath target_file_path,
               bool is_save_package = false);
  DownloadItem(const DownloadItem&) = delete;
  DownloadItem& operator=(const DownloadItem&) = delete;
  ~DownloadItem();

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  const std::vector<GURL>& GetUrlChain() const { return url_chain_; }
  // The last URL of the chain; an empty URL when the chain is empty.
  const GURL& GetURL() const;
  const base::FilePath& GetTargetFilePath() const { return target_file_path_; }
  // The name the list shows: the target file's base name.
  std::string GetFileNameToReportUser() const;

  DownloadState GetState() const { return state_; }
  // A page saved with its resources (not a fetched file).
  bool IsSavePackageDownload() const { return is_save_package_; }
  // Whether the browser's download list shows the item.
  bool ShouldShowInUi() const { return show_in_ui_; }
  void SetShouldShowInUi(bool show) { show_in_ui_ = show; }

  // Bytes written so far, and the size expected (-1 while unknown).
  int64_t GetReceivedBytes() const { return received_bytes_; }
  int64_t GetTotalBytes() const { return total_bytes_; }
  // 0 to 100, or -1 while the size is unknown.
  int PercentComplete() const;
  // Observers hear of it; a finished item keeps its figures.
  void SetProgress(int64_t received_bytes, int64_t total_bytes);

  InsecureDownloadStatus GetInsecureDownloadStatus() const { return insecure_download_status_; }
  void SetInsecureDownloadStatus(InsecureDownloadStatus status);

  DownloadDangerType GetDangerType() const { return danger_type_; }
  // Observers hear of a change.
  void SetDangerType(DownloadDangerType danger_type);
  // A type the file check ends a download with (not its "checking" state
  // and not "not dangerous").
  bool IsDangerous() const;

  // A download not finished yet ends as cancelled.
  void Cancel();
  // The download's own progress; observers hear of each change. A finished
  // item (complete or cancelled) keeps its state.
  void SetState(DownloadState state);

 private:
  const std::vector<GURL> url_chain_;
  const base::FilePath target_file_path_;
  const bool is_save_package_;
  DownloadState state_ = IN_PROGRESS;
  int64_t received_bytes_ = 0;
  int64_t total_bytes_ = -1;
  InsecureDownloadStatus insecure_download_status_ = InsecureDownloadStatus::UNKNOWN;
  DownloadDangerType danger_type_ = DOWNLOAD_DANGER_TYPE_NOT_DANGEROUS;
  bool show_in_ui_ = true;
  base::ObserverList<Observer>::Unchecked observers_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace download

#endif  // COMPONENTS_DOWNLOAD_PUBLIC_COMMON_DOWNLOAD_ITEM_H_
