/*
 * Shows one download as two labels beside a painted page icon, with a button covering it all.
 * Texts are pulled from the model whenever UpdateLabels runs, and both SetMode and
 * OnDownloadUpdated lead there. The labels show only in the normal mode; in the others they are
 * filled in but hidden. The child views belong to the view tree, and the item holds plain pointers
 * to them.
 */
#include "redoze/browser/ui/views/download/download_item_view.h"

#include "base/strings/utf_string_conversions.h"
#include "components/download/public/common/download_item.h"
#include "components/download/ui/download_ui_model.h"
#include "redoze/browser/ui/color/redoze_color_id.h"

DownloadItemView::DownloadItemView(std::unique_ptr<download::DownloadUIModel> model,
                                   std::unique_ptr<views::Button> button)
    : model_(std::move(model)) {
  file_name_label_ = AddChildView(std::make_unique<views::Label>());
  file_name_label_->SetEnabledColorId(kColorDownloadItemForeground);
  status_label_ = AddChildView(std::make_unique<views::Label>());
  status_label_->SetFontList(gfx::FontList().DeriveWithSizeDelta(-1));
  status_label_->SetEnabledColorId(ui::kColorSecondaryForeground);
  // Last: over the labels, it takes the pointer for the whole item.
  transparent_button_ =
      AddChildView(button ? std::move(button) : std::make_unique<TransparentButton>());
  SetFocusBehavior(true);
  // Needs both labels to exist. Called from a constructor, it runs this class's version even when
  // a subclass overrides it.
  UpdateLabels();
}

DownloadItemView::~DownloadItemView() = default;

// kDeepScanning does not count as a warning, although it hides the labels as the warning modes do.
bool DownloadItemView::IsWarningMode() const {
  return mode_ == Mode::kDangerous || mode_ == Mode::kMalicious ||
         mode_ == Mode::kInsecureDownloadWarn || mode_ == Mode::kInsecureDownloadBlock;
}

void DownloadItemView::SetMode(Mode mode) {
  // Setting kNormal again goes through on purpose of the refresh: OnDownloadUpdated passes the
  // current mode to renew the texts and the accessible name. Repeating any other mode stops here.
  if (mode != Mode::kNormal && mode == mode_) {
    return;
  }
  mode_ = mode;
  UpdateLabels();
  const download::DownloadItem* item = model_->GetDownloadItem();
  set_accessible_name(item ? base::UTF8ToUTF16(item->GetFileNameToReportUser()) : std::u16string());
}

void DownloadItemView::UpdateLabels() {
  const download::DownloadItem* item = model_->GetDownloadItem();
  file_name_label_->SetText(item ? base::UTF8ToUTF16(item->GetFileNameToReportUser()) : u"");
  const bool done = item && item->GetState() == download::DownloadItem::COMPLETE;
  // A file the browser's check refused or marked, and a download that did
  // not finish, say what became of it.
  const bool ended_otherwise =
      item && (item->IsDangerous() || item->GetState() == download::DownloadItem::CANCELLED ||
               item->GetState() == download::DownloadItem::INTERRUPTED);
  // The order matters: a finished file that is marked dangerous is both `done` and
  // `ended_otherwise`, and shows the model's status instead of "Done". A model without an item
  // gets an empty name and the downloading text.
  status_label_->SetText(ended_otherwise ? model_->GetStatusText()
                         : done          ? u"Done"
                                         : u"Downloading\u2026");
  file_name_label_->SetVisible(mode_ == Mode::kNormal);
  status_label_->SetVisible(mode_ == Mode::kNormal);
}

void DownloadItemView::OnDownloadUpdated() {
  SetMode(mode_);
  // A text put in with set_tooltip_text lasts until an update finds that the model's own text
  // differs from it.
  const std::u16string tooltip = model_->GetTooltipText();
  if (tooltip != tooltip_text_) {
    tooltip_text_ = tooltip;
  }
}

gfx::Size DownloadItemView::CalculatePreferredSize() const {
  return gfx::Size(240, 48);
}

void DownloadItemView::Layout() {
  // The labels start right of the icon, which ends at x 34, and stop 12 short of the right edge.
  // In an item 220 by 40 with line heights of 16 and 14, they are 163 wide, `top` is (40 - 16 - 14
  // - 4) / 2 = 3, and the status starts at 3 + 16 + 4 = 23. The max calls keep a very small item
  // from giving negative values.
  const int x = 45;
  const int w = std::max(0, width() - x - 12);
  const int line = file_name_label_->GetLineHeight();
  const int status = status_label_->GetLineHeight();
  const int top = std::max(0, (height() - line - status - 4) / 2);
  file_name_label_->SetBounds(x, top, w, line);
  status_label_->SetBounds(x, top + line + 4, w, status);
  transparent_button_->SetBoundsRect(GetLocalBounds());
}

void DownloadItemView::OnPaint(gfx::Canvas* canvas) {
  // The file's icon: a page with a folded corner.
  const int cy = height() / 2;
  // Centred on the item's height: at height 40, cy is 20 and the page runs from y 8 to 32. The
  // fold and the two text lines are painted after it so that they lie on top.
  canvas->FillRoundRect(gfx::Rect(14, cy - 12, 20, 24), 3, 0xFF1A73E8);
  canvas->FillPolygon({{27, cy - 12}, {34, cy - 5}, {27, cy - 5}}, 0xFF8AB4F8);
  canvas->FillRect(gfx::Rect(18, cy + 1, 12, 2), SK_ColorWHITE);
  canvas->FillRect(gfx::Rect(18, cy + 5, 8, 2), SK_ColorWHITE);
}

BEGIN_METADATA(DownloadItemView, "redoze/browser/ui/views/download/download_item_view")

TransparentButton::TransparentButton() : views::Button(PressedCallback()) {}
TransparentButton::~TransparentButton() = default;

BEGIN_METADATA(TransparentButton, "redoze/browser/ui/views/download/download_item_view")
