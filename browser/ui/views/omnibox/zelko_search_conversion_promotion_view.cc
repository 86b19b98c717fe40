/*
 * Draws the search-engine promotion that stands in for a popup row's contents and handles its
 * three buttons. SetTypeAndInput() has to come first: it builds the child views once, styles them
 * and records the showing; until then the view is empty and UpdateState() does nothing. Hover,
 * selection and theme changes end in UpdateState(), which reapplies borders, colours and padding.
 * The buttons either open the row's match or store the user's answer in the profile's preferences
 * and restart autocomplete, whose new results decide what the row shows next.
 */
#include "browser/ui/views/omnibox/zelko_search_conversion_promotion_view.h"

#include <algorithm>
#include <limits>

#include "base/functional/bind.h"
#include "browser/ui/omnibox/omnibox_strings.h"
#include "browser/ui/views/omnibox/color_or.h"
#include "browser/ui/views/sidebar/sidebar_icons.h"
#include "components/omnibox/browser/omnibox_controller.h"
#include "components/omnibox/browser/omnibox_edit_model.h"
#include "components/zelko_search_conversion/p3a.h"
#include "components/zelko_search_conversion/utils.h"
#include "framework/resources/locale_message_ids.h"
#include "redoze/browser/ui/views/location_bar/location_bar_view.h"
#include "redoze/browser/ui/views/omnibox/omnibox_popup_view_views.h"
#include "redoze/browser/ui/views/omnibox/omnibox_result_view.h"
#include "ui/accessibility/ax_node_data.h"
#include "ui/gfx/canvas.h"
#include "ui/views/animation/ink_drop.h"
#include "ui/views/controls/button/image_button.h"
#include "ui/views/controls/focus_ring.h"
#include "ui/views/controls/highlight_path_generator.h"
#include "ui/views/controls/label.h"
#include "ui/views/layout/flex_layout.h"

namespace {

using search_conversion::ConversionType;

constexpr int kCornerRadius = 8;
// Sets the column's top and leading margin, the gap between the two text buttons and the space
// below them; CalculatePreferredSize() subtracts it too.
constexpr int kTextMargin = 13;
constexpr int kDescriptionRightMargin = 70;
// CalculatePreferredSize() reserves this size plus a margin on both sides, 24 + 2 * 8 = 40, beside
// the text.
constexpr int kCloseButtonSize = 24;
constexpr int kCloseMargin = 8;
constexpr int kPromotionButtonId = IDS_SEARCH_PROMOTION_BUTTON;
constexpr int kCloseTooltipId = IDS_SEARCH_PROMOTION_CLOSE_TOOLTIP;
constexpr int kLaterTooltipId = IDS_SEARCH_PROMOTION_LATER_TOOLTIP;
constexpr int kLaterTextId = IDS_SEARCH_PROMOTION_LATER;
constexpr int kCloseAccessibleNameId = IDS_SEARCH_PROMOTION_CLOSE_ACCNAME;
constexpr int kMaxDescriptionLines = 5;

// Title and description messages of the banner kinds.
struct BannerTexts {
  int title;
  int description;
};

// Kinds without texts give nullopt; BuildBanner() then still builds the banner, with empty title
// and description labels.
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

// The close button: the close icon in the banner's icon colour, a round
// highlight and a focus ring. Assistive technology reads it by role number
// 113 of the toolkit's role table (the button role) and by a name of its
// own, not by its tooltip.
class CloseButton : public views::ImageButton {
  METADATA_HEADER(CloseButton, views::ImageButton)

 public:
  static constexpr int kAccessibleRole = 113;

  explicit CloseButton(PressedCallback callback) : views::ImageButton(std::move(callback)) {
    SetImageModel(ButtonState::kNormal,
                  ui::ImageModel::FromVectorIcon(sidebar_icons::kMirvelCloseIcon,
                                                 ZelkoSearchConversionPromotionView::kCloseIconColorId,
                                                 kCloseButtonSize));
    views::InkDropHost* ink_drop = views::InkDrop::Install(this);
    ink_drop->SetMode(views::InkDropHost::InkDropMode::kOn);
    ink_drop->SetBaseColorId(ZelkoSearchConversionPromotionView::kCloseIconColorId);
    views::InstallCircleHighlightPathGenerator(this);
    views::FocusRing::Install(this);
    SetTooltipText(Message(kCloseTooltipId));
  }
  void GetAccessibleNodeData(ui::AXNodeData* node_data) override {
    node_data->role = static_cast<ax::mojom::Role>(kAccessibleRole);
    node_data->SetName(Message(kCloseAccessibleNameId));
  }
};

BEGIN_METADATA(CloseButton, "browser/ui/views/omnibox/zelko_search_conversion_promotion_view")

// The banner container's background: its painter.
class BannerPainter : public views::Background {
 public:
  // The cast is unchecked, so this background may be set on a BannerTypeContainer and on no other
  // view; BuildBanner() does so.
  void Paint(gfx::Canvas* canvas, const views::View* view) const override {
    static_cast<ZelkoSearchConversionPromotionView::BannerTypeContainer*>(
        const_cast<views::View*>(view))
        ->PaintBanner(canvas);
  }
};

// Keeps its preferred size along the layout's axis.
views::FlexSpecification Preferred() {
  return views::FlexSpecification(views::MinimumFlexSizeRule::kPreferred,
                                  views::MaximumFlexSizeRule::kPreferred);
}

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
  // A repaint is enough: PaintBanner() asks GetImageBounds() for the picture's size and place
  // anew.
  SchedulePaint();
}

// Places the picture at the trailing edge, inside the border, and centres it vertically one pixel
// low. In a banner 120 high with a 1-pixel border, a 60-high picture gets y = (118 - 60) * 0.5 + 1
// + 1 = 31. The cast drops a half pixel.
gfx::Rect ZelkoSearchConversionPromotionView::BannerTypeContainer::GetImageBounds() const {
  const gfx::Canvas* fetched = image_ ? image_->image() : nullptr;
  const gfx::Size size =
      fetched ? fetched->size() : gfx::Size(kDrawnImageSize, kDrawnImageSize);
  const gfx::Insets insets = GetInsets();
  const int contents_height = height() - insets.height();
  const int x = width() - insets.right() - size.width() - kImageTrailingGap;
  const int y = static_cast<int>((contents_height - size.height()) * 0.5 + insets.top() + 1);
  return gfx::Rect(x, y, size.width(), size.height());
}

void ZelkoSearchConversionPromotionView::BannerTypeContainer::PaintDrawnImage(
    gfx::Canvas* canvas, const gfx::Rect& bounds) {
  // A magnifier over a soft disc, in the banner's border colours.
  const gfx::Point c = bounds.CenterPoint();
  const int r = bounds.width() / 2;
  // The mask leaves the colour channels alone and turns an opaque alpha of 0xFF into 0x40, about a
  // quarter.
  canvas->FillCircle(c, r, ColorOr(this, kBorderSelectedColorId, 0xFF8B7CF6) & 0x40FFFFFF);
  // The glass is shifted up and left so that the handle starts at its rim. With r = 60 its centre
  // is at (-10, -10) from the middle and its radius 30, so the diagonal rim lies near +11; the
  // handle runs from +12 to +36.
  canvas->StrokeCircleWithGradient({c.x - r / 6, c.y - r / 6}, r / 2, 4, {0, 0}, {1, 1},
                                   {{0, 0xFF8B7CF6}, {1, 0xFFFB542B}});
  canvas->StrokePolyline({{c.x + r / 5, c.y + r / 5}, {c.x + r * 3 / 5, c.y + r * 3 / 5}}, 5,
                         0xFFFB542B);
}

void ZelkoSearchConversionPromotionView::BannerTypeContainer::SetBannerBorder(
    int thickness, ui::ColorId color_id) {
  border_thickness_ = thickness;
  border_color_id_ = color_id;
  SetBorder(views::CreateRoundedRectBorder(
      thickness, kCornerRadius,
      ColorOr(this, color_id, color_id == kBorderColorId ? 0xFFE3E3E8 : 0xFF8B7CF6)));
  SchedulePaint();
}

void ZelkoSearchConversionPromotionView::BannerTypeContainer::PaintChildren(gfx::Canvas* canvas) {
  canvas->Save();
  // Keeps children inside the rounded corners; Restore() ends the clip, so later painting is
  // unaffected.
  canvas->ClipRoundRect(GetLocalBounds(), kCornerRadius);
  views::View::PaintChildren(canvas);
  canvas->Restore();
}

void ZelkoSearchConversionPromotionView::BannerTypeContainer::PaintBanner(gfx::Canvas* canvas) {
  // The base under the rounded corners, then the gradient from a fifth of
  // the width inside the border.
  canvas->FillRect(GetLocalBounds(), ColorOr(this, kBackgroundColorId, SK_ColorWHITE));
  const gfx::Rect bounds = GetContentsBounds();
  const SkColor start = ColorOr(this, kGradientStartColorId, 0xFFF4F0FF);
  const SkColor end = ColorOr(this, kGradientEndColorId, 0xFFE6DDFF);
  const int steps = 24;
  for (int i = 0; i < steps; ++i) {
    // The gradient is made of 24 strips of one colour each. Strips 0 to 4 clamp to t = 0 and keep
    // the start colour, strip 12 gets (0.5 - 0.196) / 0.804 = 0.378, and the last, strip 23,
    // reaches 0.948, just short of the end colour.
    const double t = std::clamp((static_cast<double>(i) / steps - 0.196) / (1.0 - 0.196), 0.0, 1.0);
    // Blends one 8-bit channel and shifts it back into place. With t between 0 and 1 the result
    // cannot spill into a neighbouring channel: red from 244 to 230 at t = 0.378 gives 238.
    auto mix = [t](SkColor a, SkColor b, int shift) {
      const int ca = (a >> shift) & 0xFF;
      const int cb = (b >> shift) & 0xFF;
      return static_cast<SkColor>(ca + (cb - ca) * t) << shift;
    };
    const SkColor color = 0xFF000000 | mix(start, end, 16) | mix(start, end, 8) | mix(start, end, 0);
    // Multiplying before dividing makes one strip's right edge the next one's left edge, so no gap
    // or overlap appears: at a width of 500 the first edges are 0, 20 and 41.
    const int x0 = width() * i / steps;
    const int x1 = width() * (i + 1) / steps;
    canvas->Save();
    canvas->ClipRect(gfx::Rect(x0, 0, x1 - x0, height()));
    // The whole rounded shape is filled under the strip's clip, so the corners come out right in
    // the outer strips. Its radius is the border's less the thickness, 8 - 1 = 7 or 8 - 2 = 6.
    canvas->FillRoundRect(bounds, kCornerRadius - border_thickness_, color);
    canvas->Restore();
  }
  const gfx::Rect image_bounds = GetImageBounds();
  if (const gfx::Canvas* fetched = image_ ? image_->image() : nullptr) {
    canvas->DrawCanvas(*fetched, image_bounds.origin());
  } else {
    PaintDrawnImage(canvas, image_bounds);
  }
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
    : result_view_(result_view), local_state_(local_state), profile_prefs_(profile_prefs) {
  // The banner, once made, fills the view inside its border.
  SetLayoutManager(std::make_unique<views::FillLayout>());
}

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
    // Runs on the first call alone: the texts come from the type given then, and later calls reuse
    // the views.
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
  // The banner: the text column and the close button side by side, at the
  // top.
  banner_ = AddChildView(std::make_unique<BannerTypeContainer>(
      SearchPromotionBannerImage::GetForProfile(bar ? bar->profile() : nullptr)));
  banner_->SetLayoutManager(std::make_unique<views::FlexLayout>())
      ->SetOrientation(views::LayoutOrientation::kHorizontal)
      .SetCrossAxisAlignment(views::LayoutAlignment::kStart);
  banner_->SetBackground(std::make_unique<BannerPainter>());

  // The column takes the width the close button leaves.
  text_column_ = banner_->AddChildView(std::make_unique<views::View>());
  text_column_->SetLayoutManager(std::make_unique<views::FlexLayout>())
      ->SetOrientation(views::LayoutOrientation::kVertical);
  text_column_->SetProperty(views::kFlexBehaviorKey,
                            views::FlexSpecification(views::MinimumFlexSizeRule::kScaleToZero,
                                                     views::MaximumFlexSizeRule::kUnbounded)
                                .WithWeight(1));
  text_column_->SetProperty(views::kMarginsKey, gfx::Insets::TLBR(kTextMargin, kTextMargin, 0, 0));

  title_ = text_column_->AddChildView(
      std::make_unique<views::Label>(texts ? Message(texts->title) : std::u16string()));
  title_->SetFontList(gfx::FontList("sans-serif", 16, gfx::FontList::Weight::kSemibold));
  title_->SetHorizontalAlignment(gfx::Canvas::TEXT_ALIGN_LEFT);
  title_->SetAutoColorReadabilityEnabled(false);

  description_ = text_column_->AddChildView(
      std::make_unique<views::Label>(texts ? Message(texts->description) : std::u16string()));
  description_->SetFontList(gfx::FontList("sans-serif", 14, gfx::FontList::Weight::kNormal));
  // CalculatePreferredSize() reads this margin back through the property and relies on it being
  // present.
  description_->SetProperty(views::kMarginsKey,
                            gfx::Insets::TLBR(4, 0, 0, kDescriptionRightMargin));
  description_->SetMultiLine(true);
  description_->SetMaxLines(kMaxDescriptionLines);
  // Label would otherwise adjust the text colour for contrast; this way the colour from
  // UpdateState() is shown as given.
  description_->SetAutoColorReadabilityEnabled(false);
  description_->SetHorizontalAlignment(gfx::Canvas::TEXT_ALIGN_LEFT);

  button_row_ = text_column_->AddChildView(std::make_unique<views::View>());
  button_row_->SetLayoutManager(std::make_unique<views::FlexLayout>())
      ->SetOrientation(views::LayoutOrientation::kHorizontal);
  button_row_->SetProperty(views::kFlexBehaviorKey, Preferred());
  button_row_->SetProperty(views::kMarginsKey, gfx::Insets::TLBR(10, 0, kTextMargin, 0));

  // Unretained is enough here, since the button lives in this view's own child tree and its
  // callback goes with it.
  make_default_button_ = button_row_->AddChildView(std::make_unique<CustomMdTextButton>(
      base::BindRepeating(&ZelkoSearchConversionPromotionView::OnMakeDefault,
                          base::Unretained(this)),
      Message(kPromotionButtonId)));
  make_default_button_->SetStyle(views::MdTextButton::Style::kProminent);
  make_default_button_->SetProperty(views::kFlexBehaviorKey, Preferred());
  maybe_later_button_ = button_row_->AddChildView(std::make_unique<CustomMdTextButton>(
      base::BindRepeating(&ZelkoSearchConversionPromotionView::OnMaybeLater,
                          base::Unretained(this)),
      Message(kLaterTextId)));
  maybe_later_button_->SetTooltipText(Message(kLaterTooltipId));
  maybe_later_button_->SetProperty(views::kFlexBehaviorKey, Preferred());
  maybe_later_button_->SetProperty(views::kMarginsKey, gfx::Insets::TLBR(0, kTextMargin, 0, 0));

  close_button_ = banner_->AddChildView(std::make_unique<CloseButton>(base::BindRepeating(
      &ZelkoSearchConversionPromotionView::OnDismiss, base::Unretained(this))));
  close_button_->SetProperty(views::kMarginsKey, gfx::Insets(kCloseMargin));
  close_button_->SetProperty(views::kFlexBehaviorKey, Preferred());
}

void ZelkoSearchConversionPromotionView::UpdateState() {
  if (!banner_) {
    return;
  }
  const int a = (selected_ || hovered_) ? 1 : 0;
  // Relies on the colour ids being adjacent: kBorderColorId + 1 has to be kBorderSelectedColorId.
  banner_->SetBannerBorder(1 + a, kBorderColorId + a);
  description_->SetEnabledColor(ColorOr(this, kDescriptionColorId, 0xFF494E58));
  // The padding gives up the pixel the border gains, so the contents do not move on hover: 12 + 1
  // equals 11 + 2 at the top and sides, and 4 + 1 equals 3 + 2 at the bottom.
  SetBorder(views::CreateEmptyBorder(gfx::Insets::TLBR(12 - a, 12 - a, 4 - a, 12 - a)));
  SetBackground(views::CreateSolidBackground(ColorOr(this, kBackgroundColorId, SK_ColorWHITE)));
  InvalidateLayout();
  SchedulePaint();
}

// Starts from the banner's own preferred height and swaps the description's share for its height
// when wrapped to the location bar's width. Before the banner exists the size is empty; without a
// location bar the banner's own height stands.
gfx::Size ZelkoSearchConversionPromotionView::CalculatePreferredSize() const {
  if (!banner_) {
    return {};
  }
  const gfx::Size banner = banner_->GetPreferredSize();
  const gfx::Insets insets = GetInsets();
  // Wider than int so that the sum below cannot overflow before the final clamp.
  long long height = std::max(0, banner.height() + insets.top() + insets.bottom());
  const int width = std::max(0, banner.width());
  // The description wraps in the location bar's width.
  const LocationBarView* bar =
      result_view_ && result_view_->popup() ? result_view_->popup()->location_bar() : nullptr;
  if (bar) {
    // The close button with its margins and the column's leading margin.
    constexpr int kBesideDescription = kCloseButtonSize + 2 * kCloseMargin + kTextMargin;
    const gfx::Insets& margins = *description_->GetProperty(views::kMarginsKey);
    // Width left for the description. For a bar 600 wide and a banner without highlight: 600 - 24
    // - 2 - 70 - 53 = 451. Highlighted, the insets are 22 and 4, so the result and the wrapping
    // stay the same.
    const int available = bar->width() - insets.width() - banner_->GetInsets().width() -
                          margins.width() - kBesideDescription;
    // The description height already counted in the banner's; it is taken off again below. With 20
    // counted and 60 when wrapped, the height grows by 40.
    const int line = std::max(description_->GetPreferredSize().height(),
                              description_->GetLineHeight());
    // A very narrow bar can make the width zero or negative, hence the floor of 1.
    height += description_->GetHeightForWidth(std::max(available, 1)) - line;
  }
  return {width, static_cast<int>(std::clamp<long long>(height, 0,
                                                        std::numeric_limits<int>::max()))};
}

void ZelkoSearchConversionPromotionView::OnMouseEntered(const ui::MouseEvent& event) {
  // Kept apart from selected_, so the pointer leaving a selected banner does not take away its
  // highlight.
  hovered_ = true;
  UpdateState();
}

void ZelkoSearchConversionPromotionView::OnMouseExited(const ui::MouseEvent& event) {
  hovered_ = false;
  UpdateState();
}

void ZelkoSearchConversionPromotionView::OnThemeChanged() {
  View::OnThemeChanged();
  // The border, background and text hold colours resolved earlier, so a new theme needs them set
  // again.
  UpdateState();
}

// Opens the row's own match, with the typed input, in the current tab; the default engine is not
// changed here. A null local state skips just the recording.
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
    // A copy, because Start() may replace the controller's own input while running.
    const AutocompleteInput input = autocomplete->input();
    autocomplete->Start(input);
  }
}

// The answer is stored before the restart, so that the new autocomplete run can already see it and
// leave the banner out. Without profile preferences nothing is stored, but the run is still
// restarted.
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
