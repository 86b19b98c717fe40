/*
 * Turns a download item's current state into the text a list entry shows, and passes a cancel
 * request back to the item. No text is cached: the item is read on every call, so the status
 * follows the download as it moves on. GetStatusText picks one message by a fixed precedence and
 * takes its sizes from FormatByteCount.
 */
#include "components/download/ui/download_ui_model.h"

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "components/download/public/common/download_item.h"

namespace download {

std::u16string FormatByteCount(int64_t bytes) {
  if (bytes < 1024) {
    return base::NumberToString16(bytes < 0 ? 0 : bytes) + u" B";
  }
  static constexpr const char16_t* kUnits[] = {u" KB", u" MB", u" GB", u" TB"};
  double value = static_cast<double>(bytes) / 1024;
  size_t unit = 0;
  // Stops at the last unit, so very large sizes stay in TB with a growing number. For 1572864
  // bytes, value goes from 1536 to 1.5 and unit from 0 to 1; tenths is then 15 and the result "1.5
  // MB".
  while (value >= 1024 && unit + 1 < std::size(kUnits)) {
    value /= 1024;
    ++unit;
  }
  // One decimal, rounded.
  const int64_t tenths = static_cast<int64_t>(value * 10 + 0.5);
  return base::NumberToString16(tenths / 10) + u"." + base::NumberToString16(tenths % 10) +
         kUnits[unit];
}

DownloadUIModel::DownloadUIModel(const DownloadItem* item) : item_(item) {}

// Only this overload sets mutable_item_; after the const one it stays null, which makes CanCancel
// false.
DownloadUIModel::DownloadUIModel(DownloadItem* item) : item_(item), mutable_item_(item) {}

DownloadUIModel::~DownloadUIModel() = default;

std::u16string DownloadUIModel::GetTooltipText() const {
  return item_ ? base::UTF8ToUTF16(item_->GetFileNameToReportUser()) : std::u16string();
}

std::u16string DownloadUIModel::GetStatusText() const {
  if (!item_) {
    return std::u16string();
  }
  // The order of the checks is the precedence: a dangerous file is reported as such even when it
  // is complete, cancelled or also insecure.
  if (item_->IsDangerous()) {
    return item_->GetDangerType() == DownloadItem::DOWNLOAD_DANGER_TYPE_UNCOMMON_CONTENT
               ? u"Uncommon file"
               : u"Blocked: dangerous file";
  }
  if (item_->GetDangerType() == DownloadItem::DOWNLOAD_DANGER_TYPE_ASYNC_SCANNING &&
      item_->GetState() == DownloadItem::IN_PROGRESS) {
    return u"Checking the file";
  }
  const auto insecure = item_->GetInsecureDownloadStatus();
  if (insecure == DownloadItem::InsecureDownloadStatus::WARN ||
      insecure == DownloadItem::InsecureDownloadStatus::BLOCK) {
    return u"Not secure: the file came over an insecure connection";
  }
  switch (item_->GetState()) {
    case DownloadItem::IN_PROGRESS:
      // A negative total counts as an unknown size, so only the received bytes are shown.
      if (item_->GetTotalBytes() >= 0) {
        return FormatByteCount(item_->GetReceivedBytes()) + u" of " +
               FormatByteCount(item_->GetTotalBytes());
      }
      return FormatByteCount(item_->GetReceivedBytes()) + u" so far";
    case DownloadItem::COMPLETE:
      return u"Done, " + FormatByteCount(item_->GetReceivedBytes());
    case DownloadItem::CANCELLED:
      return u"Cancelled";
    case DownloadItem::INTERRUPTED:
      return u"Failed";
  }
  return std::u16string();
}

bool DownloadUIModel::CanCancel() const {
  return mutable_item_ && mutable_item_->GetState() == DownloadItem::IN_PROGRESS;
}

void DownloadUIModel::Cancel() {
  if (CanCancel()) {
    mutable_item_->Cancel();
  }
}

}  // namespace download
