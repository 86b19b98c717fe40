// The bubble the toolbar's download button opens: one row per download the
// window's bubble lists (newest first), each with its file name, what has
// become of it, and, while it runs, a button that cancels it. The rows
// follow the list while the bubble is open.
//
// Lives on the UI thread; owned by its widget, a child of the window.
#ifndef REDOZE_BROWSER_UI_VIEWS_DOWNLOAD_BUBBLE_DOWNLOAD_BUBBLE_CONTENTS_VIEW_H_
#define REDOZE_BROWSER_UI_VIEWS_DOWNLOAD_BUBBLE_DOWNLOAD_BUBBLE_CONTENTS_VIEW_H_

#include <memory>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "redoze/browser/download/bubble/download_bubble_update_service.h"
#include "ui/views/window/dialog_delegate.h"

namespace download {
class DownloadUIModel;
}

namespace views {
class Label;
class MdTextButton;
}

class DownloadBubbleRowView : public views::View {
  METADATA_HEADER(DownloadBubbleRowView, views::View)

 public:
  explicit DownloadBubbleRowView(std::unique_ptr<download::DownloadUIModel> model);
  ~DownloadBubbleRowView() override;

  const download::DownloadUIModel* model() const { return model_.get(); }
  const views::Label* name_label() const { return name_; }
  const views::Label* status_label() const { return status_; }
  // Null once the download no longer runs.
  views::MdTextButton* cancel_button() const { return cancel_; }

 private:
  std::unique_ptr<download::DownloadUIModel> model_;
  views::Label* name_ = nullptr;
  views::Label* status_ = nullptr;
  views::MdTextButton* cancel_ = nullptr;
};

class DownloadBubbleContentsView : public views::BubbleDialogDelegateView,
                                   public DownloadBubbleUpdateService::Observer {
  METADATA_HEADER(DownloadBubbleContentsView, views::BubbleDialogDelegateView)

 public:
  static constexpr int kWidth = 360;

  // Opens the bubble under `anchor` (the button) over `service`'s list;
  // null when the anchor is in no widget or there is no list.
  static DownloadBubbleContentsView* Show(views::View* anchor,
                                          DownloadBubbleUpdateService* service);
  static DownloadBubbleContentsView* GetOpenBubble(views::Widget* window_widget);

  DownloadBubbleContentsView(views::View* anchor, DownloadBubbleUpdateService* service);
  ~DownloadBubbleContentsView() override;

  const std::vector<DownloadBubbleRowView*>& rows() const { return rows_; }

  // DownloadBubbleUpdateService::Observer:
  void OnDisplayedDownloadsChanged() override;

 private:
  void Rebuild();

  DownloadBubbleUpdateService* const service_;
  views::Label* empty_label_ = nullptr;
  std::vector<DownloadBubbleRowView*> rows_;
  base::WeakPtrFactory<DownloadBubbleContentsView> weak_factory_{this};
};

#endif  // REDOZE_BROWSER_UI_VIEWS_DOWNLOAD_BUBBLE_DOWNLOAD_BUBBLE_CONTENTS_VIEW_H_
