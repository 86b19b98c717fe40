/*
 * Keeps one download's state and tells its observers, within the setter's own call, when something
 * changes. Setters store the new value before they notify, so an observer that reads the item back
 * sees it. Complete and cancelled are final: state and progress then stay fixed, while the danger
 * type and the insecure-download status can still change. Observers still registered at
 * destruction get a last call.
 */
#include "components/download/public/common/download_item.h"

#include <algorithm>
#include <utility>

namespace download {

DownloadItem::DownloadItem(std::vector<GURL> url_chain, base::FilePath target_file_path,
                           bool is_save_package)
    : url_chain_(std::move(url_chain)),
      target_file_path_(std::move(target_file_path)),
      is_save_package_(is_save_package) {}

DownloadItem::~DownloadItem() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (Observer& observer : observers_) {
    observer.OnDownloadDestroyed(this);
  }
}

void DownloadItem::AddObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.AddObserver(observer);
}

void DownloadItem::RemoveObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.RemoveObserver(observer);
}

const GURL& DownloadItem::GetURL() const {
  // The caller gets a reference, so the empty URL must outlive the call; it is never destroyed.
  static const GURL* const kEmpty = new GURL();
  return url_chain_.empty() ? *kEmpty : url_chain_.back();
}

std::string DownloadItem::GetFileNameToReportUser() const {
  return target_file_path_.BaseName().value();
}

int DownloadItem::PercentComplete() const {
  if (total_bytes_ <= 0) {
    // A size of 0 must not reach the division below; such a download counts as full only once it
    // is complete.
    return total_bytes_ == 0 && state_ == COMPLETE ? 100 : -1;
  }
  // Keeps the result within 0 to 100 when more arrives than expected: 120 of 100 gives 100. The
  // fraction is dropped, so 199 of 200 gives 99. Multiplying as double avoids integer overflow for
  // huge sizes.
  const int64_t received = std::clamp<int64_t>(received_bytes_, 0, total_bytes_);
  return static_cast<int>(static_cast<double>(received) * 100 / static_cast<double>(total_bytes_));
}

void DownloadItem::SetProgress(int64_t received_bytes, int64_t total_bytes) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (state_ == COMPLETE || state_ == CANCELLED) {
    return;
  }
  received_bytes_ = std::max<int64_t>(received_bytes, 0);
  total_bytes_ = total_bytes < 0 ? -1 : total_bytes;
  for (Observer& observer : observers_) {
    observer.OnDownloadUpdated(this);
  }
}

void DownloadItem::SetInsecureDownloadStatus(InsecureDownloadStatus status) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (insecure_download_status_ == status) {
    return;
  }
  insecure_download_status_ = status;
  for (Observer& observer : observers_) {
    observer.OnDownloadUpdated(this);
  }
}

void DownloadItem::SetDangerType(DownloadDangerType danger_type) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (danger_type_ == danger_type) {
    return;
  }
  danger_type_ = danger_type;
  for (Observer& observer : observers_) {
    observer.OnDownloadUpdated(this);
  }
}

bool DownloadItem::IsDangerous() const {
  return danger_type_ != DOWNLOAD_DANGER_TYPE_NOT_DANGEROUS &&
         danger_type_ != DOWNLOAD_DANGER_TYPE_ASYNC_SCANNING;
}

void DownloadItem::Cancel() {
  SetState(CANCELLED);
}

void DownloadItem::SetState(DownloadState state) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Interrupted is not final, so an item can go back to in progress. Setting the state it already
  // has notifies no one.
  if (state_ == COMPLETE || state_ == CANCELLED || state_ == state) {
    return;
  }
  state_ = state;
  for (Observer& observer : observers_) {
    observer.OnDownloadUpdated(this);
  }
}

}  // namespace download
