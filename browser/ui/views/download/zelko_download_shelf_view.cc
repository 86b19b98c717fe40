/*
 * Makes the shelf build its items as ZelkoDownloadItemView: CreateItemView takes ownership of the
 * model and hands it on to the view it returns.
 */
#include "browser/ui/views/download/zelko_download_shelf_view.h"

#include "browser/ui/views/download/zelko_download_item_view.h"
#include "components/download/ui/download_ui_model.h"

ZelkoDownloadShelfView::~ZelkoDownloadShelfView() = default;

std::unique_ptr<DownloadItemView> ZelkoDownloadShelfView::CreateItemView(
    std::unique_ptr<download::DownloadUIModel> model) {
  return std::make_unique<ZelkoDownloadItemView>(std::move(model));
}

BEGIN_METADATA(ZelkoDownloadShelfView, "browser/ui/views/download/zelko_download_shelf_view")
