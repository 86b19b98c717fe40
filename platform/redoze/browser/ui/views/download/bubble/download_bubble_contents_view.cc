/*
 * Builds the list of downloads as a column of rows in a bubble anchored to a view. Show replaces
 * the window's open bubble with a new one, whose constructor starts observing the update service
 * and fills the list. A change in the service posts a task that throws the rows away and makes
 * them again from fresh models, so a row never updates itself in place. Each row owns its model,
 * and the view tree owns the rows.
 */
#include "redoze/browser/ui/views/download/bubble/download_bubble_contents_view.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "components/download/ui/download_ui_model.h"
#include "ui/views/controls/button/label_button.h"
#include "ui/views/controls/label.h"
#include "ui/views/layout/box_layout.h"
#include "ui/views/widget/widget.h"

DownloadBubbleRowView::DownloadBubbleRowView(std::unique_ptr<download::DownloadUIModel> model)
    : model_(std::move(model)) {
  auto* layout = SetLayoutManager(std::make_unique<views::BoxLayout>(
      views::BoxLayout::Orientation::kHorizontal, gfx::Insets::VH(6, 12), 8));
  auto* texts = AddChildView(std::make_unique<views::View>());
  texts->SetLayoutManager(
      std::make_unique<views::BoxLayout>(views::BoxLayout::Orientation::kVertical));
  name_ = texts->AddChildView(std::make_unique<views::Label>(model_->GetTooltipText()));
  status_ = texts->AddChildView(std::make_unique<views::Label>(model_->GetStatusText()));
  status_->SetEnabledColorId(ui::kColorLabelForegroundSecondary);
  // The text column takes the width left over, which pushes the cancel button to the row's far
  // end.
  layout->SetFlexForView(texts, 1);
  // Decided once, when the row is made: the button goes away because the next rebuild makes a row
  // without it.
  if (model_->CanCancel()) {
    // Unretained holds because the row owns both the model and the button, so no press can arrive
    // after the model is gone.
    cancel_ = AddChildView(std::make_unique<views::MdTextButton>(
        base::BindRepeating(&download::DownloadUIModel::Cancel, base::Unretained(model_.get())),
        u"Cancel"));
  }
}

DownloadBubbleRowView::~DownloadBubbleRowView() = default;

BEGIN_METADATA(DownloadBubbleRowView, "redoze/browser/ui/views/download/bubble/download_bubble_contents_view")

// static
DownloadBubbleContentsView* DownloadBubbleContentsView::Show(views::View* anchor,
                                                             DownloadBubbleUpdateService* service) {
  views::Widget* window = anchor ? anchor->GetWidget() : nullptr;
  if (!window || !service || !service->IsInitialized()) {
    return nullptr;
  }
  // Keeps one bubble per window: the open one is closed before its successor is made.
  if (DownloadBubbleContentsView* open = GetOpenBubble(window)) {
    open->GetWidget()->Close();
  }
  auto bubble = std::make_unique<DownloadBubbleContentsView>(anchor, service);
  // The pointer is taken before the move; from CreateBubble on, the widget side owns the view.
  DownloadBubbleContentsView* raw = bubble.get();
  views::Widget* widget =
      window->AddOwnedChildWidget(views::BubbleDialogDelegateView::CreateBubble(std::move(bubble)));
  widget->Show();
  return raw;
}

// static
DownloadBubbleContentsView* DownloadBubbleContentsView::GetOpenBubble(
    views::Widget* window_widget) {
  return window_widget ? FindOpenDialog<DownloadBubbleContentsView>(window_widget) : nullptr;
}

DownloadBubbleContentsView::DownloadBubbleContentsView(views::View* anchor,
                                                       DownloadBubbleUpdateService* service)
    : BubbleDialogDelegateView(anchor, Arrow::kTopRight), service_(service) {
  SetButtons(0);
  SetTitle(u"Recent downloads");
  set_fixed_width(kWidth);
  SetLayoutManager(std::make_unique<views::BoxLayout>(views::BoxLayout::Orientation::kVertical));
  // Paired with RemoveObserver in the destructor, so the service has to outlive the bubble.
  service_->AddObserver(this);
  Rebuild();
}

DownloadBubbleContentsView::~DownloadBubbleContentsView() {
  service_->RemoveObserver(this);
}

// The weak pointer drops the task if the bubble is destroyed before it runs. Several changes in a
// row post several rebuilds, each reading the list as it stands at that time.
void DownloadBubbleContentsView::OnDisplayedDownloadsChanged() {
  // Not from inside a row's own button press: the row goes with the list.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&DownloadBubbleContentsView::Rebuild,
                                weak_factory_.GetWeakPtr()));
}

void DownloadBubbleContentsView::Rebuild() {
  // Destroys the row views, so rows_ and empty_label_, which only point at them, are reset right
  // after and before anything reads them.
  RemoveAllChildViews();
  rows_.clear();
  empty_label_ = nullptr;
  std::vector<std::unique_ptr<download::DownloadUIModel>> models;
  service_->GetAllModelsToDisplay(&models, /*force_backfill_download_items=*/false);
  for (auto& model : models) {
    // Rows keep the order in which the service hands out the models.
    rows_.push_back(AddChildView(std::make_unique<DownloadBubbleRowView>(std::move(model))));
  }
  if (rows_.empty()) {
    empty_label_ = AddChildView(std::make_unique<views::Label>(u"No downloads"));
  }
  InvalidateLayout();
  // There is no widget yet when the constructor calls this; later calls resize the open bubble to
  // its new number of rows.
  if (views::Widget* widget = GetWidget()) {
    widget->SizeToContents();
  }
  SchedulePaint();
}

BEGIN_METADATA(DownloadBubbleContentsView,
               "redoze/browser/ui/views/download/bubble/download_bubble_contents_view")
