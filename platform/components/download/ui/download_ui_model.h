// DownloadUIModel: what a download list entry's view reads about its item.
// The view owns the model; the model does not own the item.
#ifndef COMPONENTS_DOWNLOAD_UI_DOWNLOAD_UI_MODEL_H_
#define COMPONENTS_DOWNLOAD_UI_DOWNLOAD_UI_MODEL_H_

#include <string>

namespace download {

class DownloadItem;

class DownloadUIModel {
 public:
  // `item` may be null (an entry whose download has gone) and must outlive
  // the model otherwise.
  explicit DownloadUIModel(const DownloadItem* item);
  DownloadUIModel(const DownloadUIModel&) = delete;
  DownloadUIModel& operator=(const DownloadUIModel&) = delete;
  virtual ~DownloadUIModel();

  const DownloadItem* GetDownloadItem() const { return item_; }
  // The entry's tooltip: the file's name; empty without an item.
  virtual std::u16string GetTooltipText() const;

 private:
  const DownloadItem* const item_;
};

}  // namespace download

#endif  // COMPONENTS_DOWNLOAD_UI_DOWNLOAD_UI_MODEL_H_
