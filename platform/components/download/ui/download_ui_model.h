// DownloadUIModel: what a download list entry's view reads about its item,
// and the one thing it may do to it (cancel it). The view owns the model;
// the model does not own the item.
#ifndef COMPONENTS_DOWNLOAD_UI_DOWNLOAD_UI_MODEL_H_
#define COMPONENTS_DOWNLOAD_UI_DOWNLOAD_UI_MODEL_H_

#include <cstdint>
#include <string>

namespace download {

class DownloadItem;

// "0 B", "999 B", "1.0 KB", "12.3 MB", "4.0 GB" (units of 1024).
std::u16string FormatByteCount(int64_t bytes);

class DownloadUIModel {
 public:
  // `item` may be null (an entry whose download has gone) and must outlive
  // the model otherwise. A model made from a const item cannot cancel it.
  explicit DownloadUIModel(const DownloadItem* item);
  explicit DownloadUIModel(DownloadItem* item);
  DownloadUIModel(const DownloadUIModel&) = delete;
  DownloadUIModel& operator=(const DownloadUIModel&) = delete;
  virtual ~DownloadUIModel();

  const DownloadItem* GetDownloadItem() const { return item_; }
  // The entry's tooltip: the file's name; empty without an item.
  virtual std::u16string GetTooltipText() const;
  // What has become of the download: its progress, "Done" with its size,
  // "Failed", "Cancelled", the insecure warning, or what the file check
  // found (checking, blocked as dangerous, uncommon).
  virtual std::u16string GetStatusText() const;
  // A running download the model may stop.
  bool CanCancel() const;
  void Cancel();

 private:
  const DownloadItem* const item_;
  DownloadItem* const mutable_item_ = nullptr;
};

}  // namespace download

#endif  // COMPONENTS_DOWNLOAD_UI_DOWNLOAD_UI_MODEL_H_
