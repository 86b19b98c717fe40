#include "components/download/ui/download_ui_model.h"

#include "base/strings/utf_string_conversions.h"
#include "components/download/public/common/download_item.h"

namespace download {

DownloadUIModel::DownloadUIModel(const DownloadItem* item) : item_(item) {}

DownloadUIModel::~DownloadUIModel() = default;

std::u16string DownloadUIModel::GetTooltipText() const {
  return item_ ? base::UTF8ToUTF16(item_->GetFileNameToReportUser()) : std::u16string();
}

}  // namespace download
