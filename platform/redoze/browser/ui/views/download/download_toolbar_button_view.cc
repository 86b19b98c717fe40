/*
 * Drives the toolbar's download button from the list the update service reports. Each change
 * recomputes the whole display in UpdateDownloadDisplay: which downloads run, which finished
 * without being looked at, the progress, and whether the button shows at all. A press marks
 * finished downloads as seen and opens or closes the list, whose widget is observed so that the
 * button stays while the list is open. Painting only reads the state left by the last
 * recomputation.
 */
#include "redoze/browser/ui/views/download/download_toolbar_button_view.h"

#include <cmath>
#include <vector>

#include "base/functional/bind.h"
#include "components/download/public/common/download_item.h"
#include "components/download/ui/download_ui_model.h"
#include "redoze/browser/download/bubble/download_bubble_ui_controller.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/views/download/bubble/download_bubble_contents_view.h"
#include "redoze/browser/ui/views/frame/browser_view.h"
#include "ui/gfx/canvas.h"

DownloadToolbarButtonViewDurezevi::DownloadToolbarButtonViewDurezevi(BrowserView* browser_view)
    : ToolbarButton_DurezeviImpl(PressedCallback(), Icon::kDownload),
      browser_(browser_view ? browser_view->browser() : nullptr),
      bubble_controller_(std::make_unique<DownloadBubbleUIController>(browser_)) {
  // The button outlives its own callback: it owns it.
  SetCallback(base::BindRepeating(&DownloadToolbarButtonViewDurezevi::OnPressed,
                                  base::Unretained(this)));
  SetTooltipText(u"Downloads");
  if (DownloadBubbleUpdateService* service = bubble_controller_->update_service()) {
    service->AddObserver(this);
  }
  // Downloads already listed when the window opens count at once, without waiting for a change.
  UpdateDownloadDisplay();
}

DownloadToolbarButtonViewDurezevi::~DownloadToolbarButtonViewDurezevi() {
  // The service can be absent, as in the constructor. The controller is still alive here, since
  // members are destroyed after this body.
  if (DownloadBubbleUpdateService* service = bubble_controller_->update_service()) {
    service->RemoveObserver(this);
  }
}

void DownloadToolbarButtonViewDurezevi::OnDisplayedDownloadsChanged() {
  UpdateDownloadDisplay();
}

// Compares the new list with running_ from the previous pass, so a completion is noticed only for
// a download this button has seen running. Downloads that were complete before that do not light
// the button.
void DownloadToolbarButtonViewDurezevi::UpdateDownloadDisplay() {
  std::vector<std::unique_ptr<download::DownloadUIModel>> models;
  DownloadBubbleUpdateService* service = bubble_controller_->update_service();
  if (service) {
    service->GetAllModelsToDisplay(&models, /*force_backfill_download_items=*/false);
  }
  std::set<const download::DownloadItem*> listed;
  std::set<const download::DownloadItem*> running;
  int64_t received = 0;
  int64_t total = 0;
  bool size_unknown = false;
  for (const auto& model : models) {
    const download::DownloadItem* item = model->GetDownloadItem();
    listed.insert(item);
    if (item->GetState() == download::DownloadItem::IN_PROGRESS) {
      running.insert(item);
      // A negative total means the size is not known; one such download makes the whole ring
      // indeterminate.
      if (item->GetTotalBytes() < 0) {
        size_unknown = true;
      } else {
        // Capped so that one download cannot push the sum past its own total. With 150 of 100
        // bytes and 50 of 300, the sums are 100 + 50 = 150 and 400, which gives 37 percent after
        // truncation.
        received += std::min(item->GetReceivedBytes(), item->GetTotalBytes());
        total += item->GetTotalBytes();
      }
    } else if (item->GetState() == download::DownloadItem::COMPLETE && running_.count(item)) {
      unseen_complete_.insert(item);
    }
  }
  // Items the list no longer shows are forgotten (they may be gone).
  std::erase_if(unseen_complete_, [&](const download::DownloadItem* item) {
    return !listed.count(item);
  });
  // Only after the loop, which still needs the previous set to spot completions.
  running_ = std::move(running);

  icon_state_ = running_.empty() ? DownloadDisplay::IconState::kComplete
                                 : DownloadDisplay::IconState::kProgress;
  const bool active = !running_.empty() || !unseen_complete_.empty();
  icon_active_ = active ? DownloadDisplay::IconActive::kActive : DownloadDisplay::IconActive::kInactive;
  if (running_.empty()) {
    // A total of 0 also lands here, which keeps the division below from dividing by zero.
    progress_percent_ = 100;
  } else if (size_unknown || total <= 0) {
    progress_percent_ = kIndeterminate;
  } else {
    progress_percent_ =
        static_cast<int>(static_cast<double>(received) * 100 / static_cast<double>(total));
  }
  // The open list stays anchored to a shown button.
  const bool visible = active || list_observation_.IsObserving();
  // The parent lays out again only when visibility really flips, not on each progress report.
  if (GetVisible() != visible) {
    SetVisible(visible);
    if (parent()) {
      parent()->InvalidateLayout();
    }
  }
  UpdateIcon();
}

void DownloadToolbarButtonViewDurezevi::OnPressed() {
  // Pressing counts as having seen the finished downloads, so from here on only running ones or
  // the open list keep the button visible.
  unseen_complete_.clear();
  // A second press closes the list it opened.
  if (DownloadBubbleContentsView* open = DownloadBubbleContentsView::GetOpenBubble(GetWidget())) {
    open->GetWidget()->Close();
  } else if (!list_closed_by_press_) {
    if (DownloadBubbleContentsView* shown =
            DownloadBubbleContentsView::Show(this, bubble_controller_->update_service())) {
      // The observation holds one widget at a time, so an earlier one is dropped before the new
      // list is observed.
      list_observation_.Reset();
      list_observation_.Observe(shown->GetWidget());
    }
  }
  // Spent by this press, so the next one can open the list.
  list_closed_by_press_ = false;
  // Runs after Observe, so the button stays visible under the new list although the finished
  // downloads were just cleared.
  UpdateDownloadDisplay();
}

void DownloadToolbarButtonViewDurezevi::OnWidgetClosing(views::Widget* widget) {
  // True only when the list lost focus while this button was held down; a list closed by a click
  // elsewhere leaves the next press free to open it.
  list_closed_by_press_ = widget->closed_reason() == views::Widget::ClosedReason::kLostFocus &&
                          GetState() == views::Button::ButtonState::kPressed;
  // Must come before the update, which reads IsObserving: with nothing running and nothing unseen,
  // the button hides here.
  list_observation_.Reset();
  UpdateDownloadDisplay();
}

// Covers a widget destroyed while still observed; after OnWidgetClosing there is nothing left to
// drop.
void DownloadToolbarButtonViewDurezevi::OnWidgetDestroying(views::Widget* widget) {
  list_observation_.Reset();
}

void DownloadToolbarButtonViewDurezevi::UpdateIcon() {
  ToolbarButton_DurezeviImpl::UpdateIcon();
  // Colours come from the widget's theme. The constructor's call ends here, as the button is in no
  // widget yet.
  if (!GetWidget()) {
    return;
  }
  const SkColor color = GetIconColor();
  // Set after the base class so that these images win. The three live states share one colour, and
  // only the disabled one differs.
  for (ButtonState state : {ButtonState::kNormal, ButtonState::kHovered, ButtonState::kPressed}) {
    SetImage(state, IconImage{Icon::kDownload, false, color, kIconSize});
  }
  SetImage(ButtonState::kDisabled,
           IconImage{Icon::kDownload, false,
                     GetColor(kColorToolbarButtonIconInactive, SK_ColorLTGRAY), kIconSize});
}

SkColor DownloadToolbarButtonViewDurezevi::GetIconColor() const {
  return icon_active_ == DownloadDisplay::IconActive::kActive
             ? GetColor(kColorDownloadToolbarButtonActive, 0xFF3B82F6)
             : GetColor(kColorDownloadToolbarButtonInactive, SK_ColorDKGRAY);
}

void DownloadToolbarButtonViewDurezevi::OnPaint(gfx::Canvas* canvas) {
  // The base paints first, so the ring lies over the button.
  ToolbarButton_DurezeviImpl::OnPaint(canvas);
  PaintButtonContents(canvas);
}

void DownloadToolbarButtonViewDurezevi::PaintButtonContents(gfx::Canvas* canvas) {
  if (icon_state_ != DownloadDisplay::IconState::kProgress) {
    return;
  }
  const gfx::Point c = GetLocalBounds().CenterPoint();
  // Gives one point every 6 degrees, so a full circle has 61, the last closing it. The 0.01 lets
  // the end angle in despite rounding. Taking 90 off puts 0 degrees at the top, and as y grows
  // downwards, larger angles run clockwise.
  auto arc = [&](double from_deg, double to_deg) {
    std::vector<gfx::Point> points;
    // Clockwise from the top.
    for (double deg = from_deg; deg <= to_deg + 0.01; deg += 6) {
      const double r = (deg - 90) * 3.14159265358979 / 180;
      points.push_back({c.x + static_cast<int>(std::lround(kRingRadius * std::cos(r))),
                        c.y + static_cast<int>(std::lround(kRingRadius * std::sin(r)))});
    }
    return points;
  };
  canvas->StrokePolyline(arc(0, 360),
                         kRingWidth, GetColor(kColorDownloadToolbarButtonRingBackground, SK_ColorLTGRAY));
  const SkColor progress_color = GetColor(kColorDownloadToolbarButtonActive, 0xFF3B82F6);
  // Tested before the percentage is used as a number. Unknown progress shows as a fixed quarter
  // from the top to the right.
  if (progress_percent_ == kIndeterminate) {
    canvas->StrokePolyline(arc(0, 90), kRingWidth, progress_color);
  } else if (progress_percent_ > 0) {
    // The arc stops at the last whole step: 37 percent is 133.2 degrees, so its final point is at
    // 132.
    canvas->StrokePolyline(arc(0, 360.0 * progress_percent_ / 100), kRingWidth, progress_color);
  }
}

BEGIN_METADATA(DownloadToolbarButtonViewDurezevi,
               "redoze/browser/ui/views/download/download_toolbar_button_view")
