#include "browser/ui/views/omnibox/zelko_search_conversion_promotion_view.h"

#include <algorithm>
#include <limits>

#include "base/functional/bind.h"
#include "browser/ui/views/omnibox/color_or.h"
#include "browser/ui/omnibox/omnibox_strings.h"
#include "components/omnibox/browser/omnibox_controller.h"
#include "components/omnibox/browser/omnibox_edit_model.h"
#include "components/zelko_search_conversion/p3a.h"
#include "components/zelko_search_conversion/utils.h"
#include "redoze/browser/ui/views/location_bar/location_bar_view.h"
#include "redoze/browser/ui/views/omnibox/omnibox_popup_view_views.h"
#include "redoze/browser/ui/views/omnibox/omnibox_result_view.h"
#include "ui/gfx/canvas.h"
#include "ui/views/controls/label.h"

namespace {

using search_conversion::ConversionType;

constexpr int kCornerRadius = 8;
constexpr int kTextMargin = 13;
constexpr int kDescriptionRightMargin = 70;
constexpr int kCloseButtonSize = 24;
constexpr int kCloseMargin = 8;
constexpr int kPromotionButtonId = 56260;
constexpr int kCloseTooltipId = 56261;
constexpr int kLaterTooltipId = 56262;
constexpr int kLaterTextId = 56263;
constexpr int kCloseAccessibleNameId = 56264;
constexpr int kMaxDescriptionLines = 5;

// Title and description messages of the banner kinds.
struct BannerTexts {
  int title;
  int description;
};

std::optional<BannerTexts> TextsOf(ConversionType type) {
  switch (type) {
    case ConversionType::kBannerB:
      return BannerTexts{56254, 56255};
    case ConversionType::kBannerC:
      return BannerTexts{56256, 56257};
    case ConversionType::kBannerD:
      return BannerTexts{56258, 56259};
    default:
      return std::nullopt;
  }
}

std::u16string Message(int id) {
  return omnibox_ui::LocalizedString(id);
}

// The round close button with its cross.
class CloseButton : public views::Button {
 public:
  explicit CloseButton(PressedCallback callback) : views::Button(std::move(callback)) {
    SetTooltipText(Message(kCloseTooltipId));
    accessible_name_ = Message(kCloseAccessibleNameId);
  }
  gfx::Size CalculatePreferredSize() const override { return {kCloseButtonSize, kCloseButtonSize}; }
  void OnPaint(gfx::Canvas* canvas) override {
    const SkColor color = ColorOr(this, ZelkoSearchConversionPromotionView::kCloseIconColorId, 0xFF5F6368);
    const gfx::Point c(width() / 2, height() / 2);
    canvas->StrokePolyline({{c.x - 5, c.y - 5}, {c.x + 5, c.y + 5}}, 2, color);
    canvas->StrokePolyline({{c.x + 5, c.y - 5}, {c.x - 5, c.y + 5}}, 2, color);
  }

 private:
  std::u16string accessible_name_;
};

}  // namespace

ZelkoSearchConversionPromotionView::BannerTypeContainer::BannerTypeContainer(
    SearchPromotionBannerImage* image)
    : image_(image) {
  if (image_) {
    image_observation_.Observe(image_);
  }
}

ZelkoSearchConversionPromotionView::BannerTypeContainer::~BannerTypeContainer() = default;

void ZelkoSearchConversionPromotionView::BannerTypeContainer::OnBannerImageChanged() {
  SchedulePaint();
}

gfx::Rect ZelkoSearchConversionPromotionView::BannerTypeContainer::GetImageBounds() const {
  const gfx::Canvas* fetched = image_ ? image_->image() : nullptr;
  const gfx::Size size =
      fetched ? fetched->size() : gfx::Size(kDrawnImageSize, kDrawnImageSize);
  // The border is the banner's inset on every side.
  const int inset = border_thickness_;
  const int contents_height = height() - 2 * inset;
  const int x = width() - inset - size.width() - kImageTrailingGap;
  const int y = static_cast<int>((contents_height - size.height()) * 0.5 + inset + 1);
  return gfx::Rect(x, y, size.width(), size.height());
}

void ZelkoSearchConversionPromotionView::BannerTypeContainer::PaintDrawnImage(
    gfx::Canvas* canvas, const gfx::Rect& bounds) {
  // A magnifier over a soft disc, in the banner's border colours.
  const gfx::Point c = bounds.CenterPoint();
  const int r = bounds.width() / 2;
  canvas->FillCircle(c, r, ColorOr(this, kBorderSelectedColorId, 0xFF8B7CF6) & 0x40FFFFFF);
  canvas->StrokeCircleWithGradient({c.x - r / 6, c.y - r / 6}, r / 2, 4, {0, 0}, {1, 1},
                                   {{0, 0xFF8B7CF6}, {1, 0xFFFB542B}});
  canvas->StrokePolyline({{c.x + r / 5, c.y + r / 5}, {c.x + r * 3 / 5, c.y + r * 3 / 5}}, 5,
                         0xFFFB542B);
}

void ZelkoSearchConversionPromotionView::BannerTypeContainer::SetBannerBorder(
    int thickness, ui::ColorId color_id) {
  border_thickness_ = thickness;
  border_color_id_ = color_id;
  SchedulePaint();
}

gfx::Size ZelkoSearchConversionPromotionView::BannerTypeContainer::CalculatePreferredSize() const {
  // Text column and the close button; the description at one line.
  if (children().size() < 5) {
    return {};
  }
  const views::View* title = children()[0];
  const views::View* description = children()[1];
  const views::View* make_default = children()[2];
  const int height = kTextMargin + title->GetPreferredSize().height() + 4 +
                     description->GetPreferredSize().height() + 10 +
                     make_default->GetPreferredSize().height() + kTextMargin;
  return {400, height};
}

void ZelkoSearchConversionPromotionView::BannerTypeContainer::Layout() {
  if (children().size() < 5) {
    return;
  }
  views::View* title = children()[0];
  views::View* description = children()[1];
  views::View* make_default = children()[2];
  views::View* later = children()[3];
  views::View* close = children()[4];
  const int text_width =
      std::max(0, width() - kTextMargin - kCloseButtonSize - 2 * kCloseMargin);
  int y = kTextMargin;
  const int title_height = title->GetPreferredSize().height();
  title->SetBounds(kTextMargin, y, text_width, title_height);
  y += title_height + 4;
  const int description_width = std::max(0, text_width - kDescriptionRightMargin);
  const int description_height = description->GetHeightForWidth(description_width);
  description->SetBounds(kTextMargin, y, description_width, description_height);
  y += description_height + 10;
  const gfx::Size primary = make_default->GetPreferredSize();
  make_default->SetBounds(kTextMargin, y, primary.width(), primary.height());
  const gfx::Size secondary = later->GetPreferredSize();
  later->SetBounds(kTextMargin + primary.width() + kTextMargin, y, secondary.width(),
                   secondary.height());
  close->SetBounds(width() - kCloseButtonSize - kCloseMargin, kCloseMargin, kCloseButtonSize,
                   kCloseButtonSize);
  View::Layout();
}

void ZelkoSearchConversionPromotionView::BannerTypeContainer::OnPaint(gfx::Canvas* canvas) {
  const gfx::Rect bounds = GetLocalBounds();
  // The base, the gradient from a fifth of the width, and the border.
  canvas->FillRoundRect(bounds, kCornerRadius, ColorOr(this, kBackgroundColorId, SK_ColorWHITE));
  const SkColor start = ColorOr(this, kGradientStartColorId, 0xFFF4F0FF);
  const SkColor end = ColorOr(this, kGradientEndColorId, 0xFFE6DDFF);
  const int steps = 24;
  for (int i = 0; i < steps; ++i) {
    const double t = std::clamp((static_cast<double>(i) / steps - 0.196) / (1.0 - 0.196), 0.0, 1.0);
    auto mix = [t](SkColor a, SkColor b, int shift) {
      const int ca = (a >> shift) & 0xFF;
      const int cb = (b >> shift) & 0xFF;
      return static_cast<SkColor>(ca + (cb - ca) * t) << shift;
    };
    const SkColor color = 0xFF000000 | mix(start, end, 16) | mix(start, end, 8) | mix(start, end, 0);
    const int x0 = bounds.width() * i / steps;
    const int x1 = bounds.width() * (i + 1) / steps;
    canvas->Save();
    canvas->ClipRect(gfx::Rect(x0, 0, x1 - x0, bounds.height()));
    canvas->FillRoundRect(bounds, kCornerRadius, color);
    canvas->Restore();
  }
  const gfx::Rect image_bounds = GetImageBounds();
  if (const gfx::Canvas* fetched = image_ ? image_->image() : nullptr) {
    canvas->DrawCanvas(*fetched, image_bounds.origin());
  } else {
    PaintDrawnImage(canvas, image_bounds);
  }
  canvas->DrawRoundRect(bounds, kCornerRadius, border_thickness_,
                        ColorOr(this, border_color_id_,
                                border_color_id_ == kBorderColorId ? 0xFFE3E3E8 : 0xFF8B7CF6));
}

CustomMdTextButton::CustomMdTextButton(PressedCallback callback, const std::u16string& text)
    : views::MdTextButton(std::move(callback), text) {
  label()->SetFontList(gfx::FontList("sans-serif", kFontSize, gfx::FontList::Weight::kSemibold));
}

CustomMdTextButton::~CustomMdTextButton() = default;

BEGIN_METADATA(CustomMdTextButton, "browser/ui/views/omnibox/zelko_search_conversion_promotion_view")

BEGIN_METADATA(ZelkoSearchConversionPromotionView::BannerTypeContainer,
               "browser/ui/views/omnibox/zelko_search_conversion_promotion_view")

ZelkoSearchConversionPromotionView::ZelkoSearchConversionPromotionView(
    OmniboxResultView* result_view, PrefService* local_state, PrefService* profile_prefs)
    : result_view_(result_view), local_state_(local_state), profile_prefs_(profile_prefs) {}

ZelkoSearchConversionPromotionView::~ZelkoSearchConversionPromotionView() = default;

void ZelkoSearchConversionPromotionView::SetTypeAndInput(ConversionType type,
                                                         const std::u16string& input) {
  // 1. The same input again: nothing (and nothing recorded twice).
  if (banner_ && input == input_) {
    return;
  }
  // 2.
  type_ = type;
  input_ = input;
  // 3.-4.
  if (!banner_) {
    BuildBanner();
  }
  // 5.
  UpdateState();
  // 6.
  if (local_state_) {
    search_conversion::p3a::RecordPromoShown(local_state_, type_);
  }
}

void ZelkoSearchConversionPromotionView::BuildBanner() {
  const std::optional<BannerTexts> texts = TextsOf(type_);
  const LocationBarView* bar =
      result_view_ && result_view_->popup() ? result_view_->popup()->location_bar() : nullptr;
  banner_ = AddChildView(std::make_unique<BannerTypeContainer>(
      SearchPromotionBannerImage::GetForProfile(bar ? bar->profile() : nullptr)));
  title_ = banner_->AddChildView(
      std::make_unique<views::Label>(texts ? Message(texts->title) : std::u16string()));
  title_->SetFontList(gfx::FontList("sans-serif", 16, gfx::FontList::Weight::kSemibold));
  title_->SetHorizontalAlignment(gfx::Canvas::TEXT_ALIGN_LEFT);
  title_->SetAutoColorReadabilityEnabled(false);
  description_ = banner_->AddChildView(
      std::make_unique<views::Label>(texts ? Message(texts->description) : std::u16string()));
  description_->SetFontList(gfx::FontList("sans-serif", 14, gfx::FontList::Weight::kNormal));
  description_->SetMultiLine(true);
  description_->SetAutoColorReadabilityEnabled(false);
  description_->SetHorizontalAlignment(gfx::Canvas::TEXT_ALIGN_LEFT);
  make_default_button_ = banner_->AddChildView(std::make_unique<CustomMdTextButton>(
      base::BindRepeating(&ZelkoSearchConversionPromotionView::OnMakeDefault,
                          base::Unretained(this)),
      Message(kPromotionButtonId)));
  make_default_button_->SetStyle(views::MdTextButton::Style::kProminent);
  maybe_later_button_ = banner_->AddChildView(std::make_unique<CustomMdTextButton>(
      base::BindRepeating(&ZelkoSearchConversionPromotionView::OnMaybeLater,
                          base::Unretained(this)),
      Message(kLaterTextId)));
  maybe_later_button_->SetTooltipText(Message(kLaterTooltipId));
  close_button_ = banner_->AddChildView(std::make_unique<CloseButton>(base::BindRepeating(
      &ZelkoSearchConversionPromotionView::OnDismiss, base::Unretained(this))));
}

void ZelkoSearchConversionPromotionView::UpdateState() {
  if (!banner_) {
    return;
  }
  const int a = (selected_ || hovered_) ? 1 : 0;
  banner_->SetBannerBorder(1 + a, kBorderColorId + a);
  description_->SetEnabledColor(ColorOr(this, kDescriptionColorId, 0xFF494E58));
  SetBorder(views::CreateEmptyBorder(gfx::Insets::TLBR(12 - a, 12 - a, 4 - a, 12 - a)));
  SetBackground(views::CreateSolidBackground(ColorOr(this, kBackgroundColorId, SK_ColorWHITE)));
  InvalidateLayout();
  SchedulePaint();
}

gfx::Size ZelkoSearchConversionPromotionView::CalculatePreferredSize() const {
  if (!banner_) {
    return {};
  }
  const gfx::Size banner = banner_->GetPreferredSize();
  const gfx::Insets insets = GetInsets();
  long long height = std::max(0, banner.height() + insets.top() + insets.bottom());
  const int width = std::max(0, banner.width());
  // The description wraps in the location bar's width.
  const LocationBarView* bar =
      result_view_ && result_view_->popup() ? result_view_->popup()->location_bar() : nullptr;
  if (bar) {
    const int available = bar->width() - insets.left() - insets.right() - kTextMargin -
                          kDescriptionRightMargin - 53;
    const int line = std::max(description_->GetPreferredSize().height(),
                              description_->GetLineHeight());
    const int wrapped = std::min(description_->GetHeightForWidth(std::max(available, 1)),
                                 description_->GetLineHeight() * kMaxDescriptionLines);
    height += wrapped - line;
  }
  return {width, static_cast<int>(std::clamp<long long>(height, 0,
                                                        std::numeric_limits<int>::max()))};
}

void ZelkoSearchConversionPromotionView::Layout() {
  if (banner_) {
    banner_->SetBoundsRect(GetContentsBounds());
  }
  View::Layout();
}

void ZelkoSearchConversionPromotionView::OnMouseEntered(const ui::MouseEvent& event) {
  hovered_ = true;
  UpdateState();
}

void ZelkoSearchConversionPromotionView::OnMouseExited(const ui::MouseEvent& event) {
  hovered_ = false;
  UpdateState();
}

void ZelkoSearchConversionPromotionView::OnThemeChanged() {
  View::OnThemeChanged();
  UpdateState();
}

void ZelkoSearchConversionPromotionView::OnMakeDefault() {
  if (local_state_) {
    search_conversion::p3a::RecordPromoTrigger(local_state_, type_);
  }
  OmniboxPopupViewViews* popup = result_view_ ? result_view_->popup() : nullptr;
  OmniboxEditModel* model = popup ? popup->model() : nullptr;
  if (model) {
    model->OpenMatchAtLine(result_view_->model_index(), input_, WindowOpenDisposition::CURRENT_TAB,
                           base::TimeTicks::Now());
  }
}

void ZelkoSearchConversionPromotionView::RestartAutocomplete() {
  OmniboxPopupViewViews* popup = result_view_ ? result_view_->popup() : nullptr;
  OmniboxController* controller = popup ? popup->controller() : nullptr;
  if (controller) {
    AutocompleteController* autocomplete = controller->autocomplete_controller();
    const AutocompleteInput input = autocomplete->input();
    autocomplete->Start(input);
  }
}

void ZelkoSearchConversionPromotionView::OnMaybeLater() {
  if (profile_prefs_) {
    search_conversion::SetMaybeLater(profile_prefs_);
  }
  RestartAutocomplete();
}

void ZelkoSearchConversionPromotionView::OnDismiss() {
  if (profile_prefs_) {
    search_conversion::SetDismissed(profile_prefs_);
  }
  RestartAutocomplete();
}

BEGIN_METADATA(ZelkoSearchConversionPromotionView,
               "browser/ui/views/omnibox/zelko_search_conversion_promotion_view")
