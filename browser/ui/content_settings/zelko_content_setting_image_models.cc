/*
 * Adjusts the list of location-bar indicators and implements the autoplay one. On each update the
 * indicator asks the page's settings whether autoplay was blocked and sets its icon and texts only
 * then; its bubble is an AutoplayBubbleModel.
 */
#include "browser/ui/content_settings/zelko_content_setting_image_models.h"

#include <algorithm>

#include "browser/ui/content_settings/zelko_content_setting_bubble_models.h"
#include "components/durezevi_content_settings/browser/page_specific_content_settings.h"

void PatchContentSettingImageModels(
    std::vector<std::unique_ptr<ContentSettingImageModel>>& models) {
  // Erasing a unique_ptr also destroys its model, so raw pointers to the removed indicators must
  // not be kept across this call.
  std::erase_if(models, [](const std::unique_ptr<ContentSettingImageModel>& model) {
    return model->image_type() == static_cast<int>(ContentSettingImageModel::ImageType::COOKIES) ||
           model->image_type() == static_cast<int>(ContentSettingImageModel::ImageType::JAVASCRIPT);
  });
  // Nothing checks for an existing autoplay indicator, so a second call on the same list would add
  // another.
  models.push_back(std::make_unique<AutoplayBlockedImageModel>());
}

AutoplayBlockedImageModel::AutoplayBlockedImageModel()
    : ContentSettingSimpleImageModel(kAutoplayImageType, ContentSettingsType::AUTOPLAY,
                                     /*should_announce=*/false) {}

AutoplayBlockedImageModel::~AutoplayBlockedImageModel() = default;

bool AutoplayBlockedImageModel::UpdateAndGetVisibility(content::WebContents* web_contents) {
  auto* settings = content_settings::PageSpecificContentSettings::GetForPage(web_contents);
  // A page without settings counts as not blocked. Icon and texts are left untouched in that case,
  // since the indicator is hidden.
  if (!settings || !settings->IsContentBlocked(ContentSettingsType::AUTOPLAY)) {
    return false;
  }
  set_icon(GetIcon(ContentSettingsType::AUTOPLAY, /*blocked=*/true));
  set_explanatory_text(kAutoplayBlockedText);
  set_tooltip(kAutoplayBlockedText);
  return true;
}

std::unique_ptr<ContentSettingBubbleModel> AutoplayBlockedImageModel::CreateBubbleModel(
    ContentSettingBubbleModelDelegate* delegate, content::WebContents* web_contents) {
  return std::make_unique<AutoplayBubbleModel>(delegate, web_contents);
}
