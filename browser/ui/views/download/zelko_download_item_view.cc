/*
 * Shows a download's origin in the place of its file name. OnDownloadUpdated copies the origin and
 * its security from origin_model_ into members, and SetMode and OnPaint work from those copies.
 * Pointer and focus events end in SetShowOrigin, which flips show_origin_ and has UpdateLabels
 * hide or restore the file name label; OnPaint then draws the text where that label sits.
 */
#include "browser/ui/views/download/zelko_download_item_view.h"

#include <algorithm>

#include "components/download/public/common/download_item.h"
#include "components/download/ui/download_ui_model.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "ui/views/widget/widget.h"

namespace {

// The origin's strip ends at 45 + 140 = 185. OnPaint's literals 185, 47 and 138 are built on these
// two values, so change them together.
constexpr int kOriginX = 45;
constexpr int kOriginWidth = 140;
constexpr int kMinimumHeight = 48;
constexpr int kVerticalSpace = 4;

// The open lock before an origin that is not secure.
void DrawUnlockIcon(gfx::Canvas* canvas, const gfx::Rect& r, SkColor color) {
  // The body takes the lower five ninths: for an 11 pixel square, 11 * 4 / 9 = 4 rows stay above
  // it and 7 are filled.
  const int body_top = r.y() + r.height() * 4 / 9;
  canvas->FillRoundRect(gfx::Rect(r.x(), body_top, r.width(), r.bottom() - body_top), 2, color);
  const int shackle_w = r.width() * 3 / 5;
  // The shackle is pushed 2 pixels past the right edge so that it looks swung open, and reaches 3
  // pixels into the body so that no gap shows.
  canvas->DrawRoundRect(gfx::Rect(r.x() + r.width() - shackle_w + 2, r.y(), shackle_w,
                                  body_top - r.y() + 3),
                        shackle_w / 2, 2, color);
}

}  // namespace

ZelkoDownloadItemViewButton::ZelkoDownloadItemViewButton() = default;
ZelkoDownloadItemViewButton::~ZelkoDownloadItemViewButton() = default;

void ZelkoDownloadItemViewButton::OnMouseEntered(const ui::MouseEvent& event) {
  // A button without a parent has no item to tell; its own hover still runs.
  if (views::View* item = parent()) {
    item->OnMouseEntered(event);
  }
  TransparentButton::OnMouseEntered(event);
}

void ZelkoDownloadItemViewButton::OnMouseExited(const ui::MouseEvent& event) {
  if (views::View* item = parent()) {
    item->OnMouseExited(event);
  }
  TransparentButton::OnMouseExited(event);
}

BEGIN_METADATA(ZelkoDownloadItemViewButton, "browser/ui/views/download/zelko_download_item_view")

ZelkoDownloadItemView::ZelkoDownloadItemView(std::unique_ptr<download::DownloadUIModel> model)
    : DownloadItemView(std::move(model), std::make_unique<ZelkoDownloadItemViewButton>()),
      origin_model_(this->model()),
      origin_font_list_(gfx::FontList().DeriveWithSizeDelta(-1)) {}

ZelkoDownloadItemView::~ZelkoDownloadItemView() = default;

void ZelkoDownloadItemView::OnDownloadUpdated() {
  // 2. While the warning state and the model disagree the origin waits.
  bool is_secure = false;
  const std::u16string origin = origin_model_.OriginText(&is_secure);
  // 3.-4. A change of the origin or its security repaints the item.
  if (origin != origin_text_ || is_secure != origin_is_secure_) {
    // Stored before the base class runs, so that a SetMode reached from its update would already
    // append the new origin.
    origin_text_ = origin;
    origin_is_secure_ = is_secure;
    DownloadItemView::OnDownloadUpdated();
    SchedulePaint();
  } else {
    DownloadItemView::OnDownloadUpdated();
  }
  // 5. The tooltip with the origin.
  const std::u16string tooltip = origin_model_.TooltipText();
  if (tooltip != tooltip_text()) {
    set_tooltip_text(tooltip);
    SetTooltipText(tooltip);
  }
}

void ZelkoDownloadItemView::SetMode(Mode mode) {
  // Read before the base call, which may change mode(). Setting the same warning mode again must
  // not append a second suffix; kNormal is exempt and goes on to the name below.
  const bool repeated = mode != Mode::kNormal && mode == this->mode();
  DownloadItemView::SetMode(mode);
  if (repeated || IsWarningMode() || origin_text_.empty()) {
    return;
  }
  std::u16string suffix;
  if (!origin_is_secure_) {
    suffix += u" " + DownloadItemOriginModel::NotSecureLabel();
  }
  // For a name "a.zip" and an origin "example.com" that is not secure, the result is "a.zip", the
  // not-secure label and "example.com", parted by spaces.
  suffix += u" " + origin_text_;
  set_accessible_name(accessible_name() + suffix);
}

void ZelkoDownloadItemView::UpdateLabels() {
  DownloadItemView::UpdateLabels();
  // Comes after the base call so that this rule has the last word on the label's visibility.
  file_name_label()->SetVisible(!show_origin_ && mode() == Mode::kNormal);
}

void ZelkoDownloadItemView::SetShowOrigin(bool show) {
  // Must be set first, since UpdateLabels reads it.
  show_origin_ = show;
  UpdateLabels();
}

void ZelkoDownloadItemView::OnMouseEntered(const ui::MouseEvent& event) {
  SetShowOrigin(true);
}

void ZelkoDownloadItemView::OnMouseExited(const ui::MouseEvent& event) {
  SetShowOrigin(false);
}

void ZelkoDownloadItemView::OnFocus() {
  SetShowOrigin(true);
}

void ZelkoDownloadItemView::OnBlur() {
  SetShowOrigin(false);
}

gfx::Size ZelkoDownloadItemView::CalculatePreferredSize() const {
  const int width = DownloadItemView::CalculatePreferredSize().width();
  const int content = file_name_label()->GetLineHeight() + origin_font_list_.GetHeight() +
                      status_label()->GetLineHeight() + kVerticalSpace;
  // The spacing counts twice, once in content and once here. Line heights of 15, 13 and 13 give 45
  // + 4 = 49; with smaller fonts the minimum of 48 wins.
  return gfx::Size(width, std::max(kMinimumHeight, content + kVerticalSpace));
}

void ZelkoDownloadItemView::OnPaint(gfx::Canvas* canvas) {
  DownloadItemView::OnPaint(canvas);
  // GetColor below needs the widget's colours, so nothing is drawn before the view is in one.
  if (!show_origin_ || origin_text_.empty() || IsWarningMode() || !GetWidget()) {
    return;
  }
  const int label_top = file_name_label()->y();
  const int font_height = origin_font_list_.GetHeight();
  const int baseline = origin_font_list_.GetBaseline();
  int text_x = kOriginX;
  int text_width = kOriginWidth;
  if (!origin_is_secure_) {
    const int icon_size = baseline - 1;
    const int icon_x = GetMirrored() ? width() - 185 : kOriginX;
    const int icon_y = label_top + (font_height - icon_size) / 2 + 2;
    DrawUnlockIcon(canvas, gfx::Rect(icon_x, icon_y, icon_size, icon_size), kWarningIconColor);
    // Moves the start past the icon and keeps the strip's end. With a baseline of 12 the icon
    // spans 45 to 56, its shackle ends at 58, and the text runs from 59 for 126 pixels, to 185
    // again.
    text_x = baseline + 47;
    text_width = 138 - baseline;
  }
  if (GetMirrored()) {
    text_x = width() - (text_x + text_width);
  }
  // Keeps the theme's RGB and replaces its alpha with 0xC7, about 78 percent, which dims the text.
  const SkColor color = (GetColor(kColorRefPrimary0) & 0x00FFFFFF) | (0xC7u << 24);
  canvas->DrawStringRect(origin_text_, origin_font_list_, color,
                         gfx::Rect(text_x, label_top + 2, std::max(0, text_width), std::max(0, font_height)),
                         GetMirrored() ? gfx::Canvas::TEXT_ALIGN_RIGHT : gfx::Canvas::TEXT_ALIGN_LEFT);
}

BEGIN_METADATA(ZelkoDownloadItemView, "browser/ui/views/download/zelko_download_item_view")
