#include "components/download/public/common/download_item.h"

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
  static const GURL* const kEmpty = new GURL();
  return url_chain_.empty() ? *kEmpty : url_chain_.back();
}

std::string DownloadItem::GetFileNameToReportUser() const {
  return target_file_path_.BaseName().value();
}

void DownloadItem::Cancel() {
  SetState(CANCELLED);
}

void DownloadItem::SetState(DownloadState state) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (state_ == COMPLETE || state_ == CANCELLED || state_ == state) {
    return;
  }
  state_ = state;
  for (Observer& observer : observers_) {
    observer.OnDownloadUpdated(this);
  }
}

}  // namespace download
