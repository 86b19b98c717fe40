#include "components/download/public/common/download_item.h"

#include <utility>

namespace download {

DownloadItem::DownloadItem(std::vector<GURL> url_chain, base::FilePath target_file_path)
    : url_chain_(std::move(url_chain)), target_file_path_(std::move(target_file_path)) {}

DownloadItem::~DownloadItem() = default;

const GURL& DownloadItem::GetURL() const {
  static const GURL* const kEmpty = new GURL();
  return url_chain_.empty() ? *kEmpty : url_chain_.back();
}

std::string DownloadItem::GetFileNameToReportUser() const {
  return target_file_path_.BaseName().value();
}

}  // namespace download
