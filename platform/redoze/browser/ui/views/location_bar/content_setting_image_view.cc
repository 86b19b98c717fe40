/*
 * Keeps one icon in step with its model: Update asks the model about a page and copies its tooltip
 * and visibility, and OnPaint draws the model's icon in the centre.
 */
#include "redoze/browser/ui/views/location_bar/content_setting_image_view.h"

#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/content_settings/content_setting_image_model.h"
#include "ui/gfx/vector_icon.h"

ContentSettingImageView::ContentSettingImageView(std::unique_ptr<ContentSettingImageModel> model)
    : model_(std::move(model)) {
  // Hidden until an Update has asked the model about a page.
  SetVisible(false);
}

ContentSettingImageView::~ContentSettingImageView() = default;

void ContentSettingImageView::Update(content::WebContents* web_contents) {
  model_->Update(web_contents);
  SetTooltipText(model_->tooltip());
  // A hidden view takes no room in the bar, so the parent needs a new layout, but only when
  // visibility flips.
  if (GetVisible() != model_->is_visible()) {
    SetVisible(model_->is_visible());
    if (parent()) {
      parent()->InvalidateLayout();
    }
  }
  SchedulePaint();
}

void ContentSettingImageView::OnPaint(gfx::Canvas* canvas) {
  // A model may have no icon; then nothing is painted.
  if (const gfx::VectorIcon* icon = model_->icon()) {
    gfx::PaintVectorIcon(canvas, *icon,
                         {(width() - kIconSize) / 2, (height() - kIconSize) / 2}, kIconSize,
                         GetColor(kColorLocationBarSecondaryForeground, SK_ColorGRAY));
  }
}

BEGIN_METADATA(ContentSettingImageView,
               "redoze/browser/ui/views/location_bar/content_setting_image_view")
