// The window's download shelf with the product's item views (each shows
// where its file came from while the pointer is over it).
//
// Lives on the UI thread; owned by the window's view tree.
#ifndef BROWSER_UI_VIEWS_DOWNLOAD_ZELKO_DOWNLOAD_SHELF_VIEW_H_
#define BROWSER_UI_VIEWS_DOWNLOAD_ZELKO_DOWNLOAD_SHELF_VIEW_H_

#include "redoze/browser/ui/views/download/download_shelf_view.h"

class ZelkoDownloadShelfView : public DownloadShelfView {
  METADATA_HEADER(ZelkoDownloadShelfView, DownloadShelfView)

 public:
  using DownloadShelfView::DownloadShelfView;
  ~ZelkoDownloadShelfView() override;

 protected:
  std::unique_ptr<DownloadItemView> CreateItemView(
      std::unique_ptr<download::DownloadUIModel> model) override;
};

#endif  // BROWSER_UI_VIEWS_DOWNLOAD_ZELKO_DOWNLOAD_SHELF_VIEW_H_
