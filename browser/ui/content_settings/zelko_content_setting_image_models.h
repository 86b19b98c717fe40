// The product's location-bar indicators: the platform's, without the
// cookie and JavaScript ones (shields show those), plus one that appears
// when the page was kept from playing media by itself.
//
// Lives on the UI thread.
#ifndef BROWSER_UI_CONTENT_SETTINGS_ZELKO_CONTENT_SETTING_IMAGE_MODELS_H_
#define BROWSER_UI_CONTENT_SETTINGS_ZELKO_CONTENT_SETTING_IMAGE_MODELS_H_

#include <memory>
#include <vector>

#include "redoze/browser/ui/content_settings/content_setting_image_model.h"

// Numbered after the platform's own indicators.
inline constexpr int kAutoplayImageType = 9;

inline constexpr char16_t kAutoplayBlockedText[] = u"Autoplay blocked";

// Removes the cookie and JavaScript indicators (keeping the others' order)
// and appends the autoplay indicator.
void PatchContentSettingImageModels(std::vector<std::unique_ptr<ContentSettingImageModel>>& models);

class AutoplayBlockedImageModel : public ContentSettingSimpleImageModel {
 public:
  AutoplayBlockedImageModel();
  ~AutoplayBlockedImageModel() override;

  // Shown while the page's settings record autoplay as blocked.
  bool UpdateAndGetVisibility(content::WebContents* web_contents) override;
  std::unique_ptr<ContentSettingBubbleModel> CreateBubbleModel(
      ContentSettingBubbleModelDelegate* delegate, content::WebContents* web_contents) override;
};

#endif  // BROWSER_UI_CONTENT_SETTINGS_ZELKO_CONTENT_SETTING_IMAGE_MODELS_H_
