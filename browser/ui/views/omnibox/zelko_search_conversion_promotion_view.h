// The search-engine promotion line of the omnibox popup drawn as a banner:
// the kind's title and description, a button that makes the switch, one
// that asks again in three days, and a close button that ends the offer.
// Its border thickens while the line is selected or hovered, with the
// content kept in place.
//
// Lives on the UI thread; owned by its popup row.
#ifndef BROWSER_UI_VIEWS_OMNIBOX_ZELKO_SEARCH_CONVERSION_PROMOTION_VIEW_H_
#define BROWSER_UI_VIEWS_OMNIBOX_ZELKO_SEARCH_CONVERSION_PROMOTION_VIEW_H_

#include <string>

#include "base/scoped_observation.h"
#include "browser/ui/color/zelko_color_id.h"
#include "browser/ui/views/omnibox/search_promotion_banner_image.h"
#include "components/zelko_search_conversion/types.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "ui/views/controls/button/label_button.h"
#include "ui/views/view.h"

class OmniboxResultView;
class PrefService;

namespace views {
class Label;
}

// The banner's text buttons: the toolkit's material button under a name of
// the banner's own, its label 13 px semibold.
class CustomMdTextButton : public views::MdTextButton {
  METADATA_HEADER(CustomMdTextButton, views::MdTextButton)

 public:
  static constexpr int kFontSize = 13;
  CustomMdTextButton(PressedCallback callback, const std::u16string& text);
  ~CustomMdTextButton() override;
};

class ZelkoSearchConversionPromotionView : public views::View {
  METADATA_HEADER(ZelkoSearchConversionPromotionView, views::View)

 public:
  // Colours of the colour provider.
  static constexpr ui::ColorId kBackgroundColorId = kColorOmniboxResultsBackground;
  static constexpr ui::ColorId kCloseIconColorId = kColorSearchPromotionIcon;
  static constexpr ui::ColorId kBorderColorId = kColorSearchPromotionBorder;
  static constexpr ui::ColorId kBorderSelectedColorId = kColorSearchPromotionBorderHighlighted;
  static constexpr ui::ColorId kGradientStartColorId = kColorSearchPromotionGradientFrom;
  static constexpr ui::ColorId kGradientEndColorId = kColorSearchPromotionGradientTo;
  static constexpr ui::ColorId kDescriptionColorId = kColorSearchPromotionText;

  // The banner: rounded, its children clipped to it, the gradient behind
  // and the banner's picture at its trailing end (the profile's fetched
  // picture once it is ready, the banner's own drawing before and without
  // it).
  class BannerTypeContainer : public views::View, public SearchPromotionBannerImage::Observer {
    METADATA_HEADER(BannerTypeContainer, views::View)

   public:
    // The banner's own drawing, this size.
    static constexpr int kDrawnImageSize = 56;
    // Between the picture and the banner's trailing edge.
    static constexpr int kImageTrailingGap = 27;

    explicit BannerTypeContainer(SearchPromotionBannerImage* image = nullptr);
    ~BannerTypeContainer() override;
    // Where the picture goes: the fetched one's size, or the drawing's.
    gfx::Rect GetImageBounds() const;
    // SearchPromotionBannerImage::Observer:
    void OnBannerImageChanged() override;
    int border_thickness() const { return border_thickness_; }
    ui::ColorId border_color_id() const { return border_color_id_; }
    // A rounded border of `thickness` in `color_id`; it takes room inside
    // the banner, so the content moves in as the border thickens.
    void SetBannerBorder(int thickness, ui::ColorId color_id);
    // The banner's painter (its background): the base colour, the
    // gradient inside the border, and the picture.
    void PaintBanner(gfx::Canvas* canvas);

   protected:
    // The children inside the banner's rounded corners.
    void PaintChildren(gfx::Canvas* canvas) override;

   private:
    void PaintDrawnImage(gfx::Canvas* canvas, const gfx::Rect& bounds);

    int border_thickness_ = 1;
    ui::ColorId border_color_id_ = kBorderColorId;
    SearchPromotionBannerImage* const image_;
    base::ScopedObservation<SearchPromotionBannerImage, SearchPromotionBannerImage::Observer>
        image_observation_{this};
  };

  ZelkoSearchConversionPromotionView(OmniboxResultView* result_view, PrefService* local_state,
                                     PrefService* profile_prefs);
  ~ZelkoSearchConversionPromotionView() override;

  void SetTypeAndInput(search_conversion::ConversionType type, const std::u16string& input);
  void UpdateState();
  void set_selected(bool selected) { selected_ = selected; }
  bool hovered() const { return hovered_; }

  // The buttons' actions.
  void OnMakeDefault();
  void OnMaybeLater();
  void OnDismiss();

  BannerTypeContainer* banner() const { return banner_; }
  views::Label* title() const { return title_; }
  views::Label* description() const { return description_; }
  // The column of the texts and the row of the two text buttons.
  views::View* text_column() const { return text_column_; }
  views::View* button_row() const { return button_row_; }
  CustomMdTextButton* make_default_button() const { return make_default_button_; }
  CustomMdTextButton* maybe_later_button() const { return maybe_later_button_; }
  views::Button* close_button() const { return close_button_; }
  search_conversion::ConversionType type() const { return type_; }

  // views::View:
  gfx::Size CalculatePreferredSize() const override;
  void OnMouseEntered(const ui::MouseEvent& event) override;
  void OnMouseExited(const ui::MouseEvent& event) override;

 protected:
  void OnThemeChanged() override;

 private:
  void BuildBanner();
  // Runs the providers again for the current input.
  void RestartAutocomplete();

  OmniboxResultView* const result_view_;
  PrefService* const local_state_;
  PrefService* const profile_prefs_;
  search_conversion::ConversionType type_ = search_conversion::ConversionType::kNone;
  std::u16string input_;
  BannerTypeContainer* banner_ = nullptr;
  views::Label* title_ = nullptr;
  views::Label* description_ = nullptr;
  views::View* text_column_ = nullptr;
  views::View* button_row_ = nullptr;
  CustomMdTextButton* make_default_button_ = nullptr;
  CustomMdTextButton* maybe_later_button_ = nullptr;
  views::Button* close_button_ = nullptr;
  bool selected_ = false;
  bool hovered_ = false;
};

#endif  // BROWSER_UI_VIEWS_OMNIBOX_ZELKO_SEARCH_CONVERSION_PROMOTION_VIEW_H_
