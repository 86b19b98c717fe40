// The small indicators a window's location bar shows when the content
// settings did something on the tab's page (blocked cookies, scripts,
// pop-ups...). Each model knows its image type and content-setting type,
// whether it shows for a tab, its icon and texts, and makes its bubble.
//
// Lives on the UI thread; the location bar owns its models.
#ifndef REDOZE_BROWSER_UI_CONTENT_SETTINGS_CONTENT_SETTING_IMAGE_MODEL_H_
#define REDOZE_BROWSER_UI_CONTENT_SETTINGS_CONTENT_SETTING_IMAGE_MODEL_H_

#include <memory>
#include <string>
#include <vector>

#include "components/durezevi_content_settings/core/common/content_settings_types.h"
#include "redoze/browser/ui/content_settings/content_setting_bubble_model.h"
#include "ui/gfx/vector_icon.h"

namespace content {
class WebContents;
}

class ContentSettingImageModel {
 public:
  // The platform's indicators; embedders number theirs after these.
  enum class ImageType {
    COOKIES = 0,
    IMAGES = 1,
    JAVASCRIPT = 2,
    POPUPS = 3,
    GEOLOCATION = 4,
    MIXEDSCRIPT = 5,
    PROTOCOL_HANDLERS = 6,
    MEDIASTREAM = 7,
    ADS = 8,
    NUM_IMAGE_TYPES,
  };

  // The platform's indicators, in the order the location bar shows them.
  static std::vector<std::unique_ptr<ContentSettingImageModel>> GenerateContentSettingImageModels();
  // The platform's icon of `type` (crossed out when blocked).
  static const gfx::VectorIcon& GetIcon(ContentSettingsType type, bool blocked);

  ContentSettingImageModel(const ContentSettingImageModel&) = delete;
  ContentSettingImageModel& operator=(const ContentSettingImageModel&) = delete;
  virtual ~ContentSettingImageModel();

  // Recomputes whether the indicator shows for `web_contents` (null: the
  // window has no tab) and keeps the answer.
  void Update(content::WebContents* web_contents);
  virtual bool UpdateAndGetVisibility(content::WebContents* web_contents) = 0;
  virtual std::unique_ptr<ContentSettingBubbleModel> CreateBubbleModel(
      ContentSettingBubbleModelDelegate* delegate, content::WebContents* web_contents) = 0;

  int image_type() const { return image_type_; }
  ContentSettingsType content_type() const { return content_type_; }
  bool is_visible() const { return is_visible_; }
  const gfx::VectorIcon* icon() const { return icon_; }
  const std::u16string& explanatory_text() const { return explanatory_text_; }
  const std::u16string& tooltip() const { return tooltip_; }
  bool should_announce() const { return should_announce_; }

 protected:
  ContentSettingImageModel(int image_type, ContentSettingsType content_type,
                           bool should_announce);

  void set_icon(const gfx::VectorIcon& icon) { icon_ = &icon; }
  void set_explanatory_text(const std::u16string& text) { explanatory_text_ = text; }
  void set_tooltip(const std::u16string& tooltip) { tooltip_ = tooltip; }

 private:
  const int image_type_;
  const ContentSettingsType content_type_;
  const bool should_announce_;
  bool is_visible_ = false;
  const gfx::VectorIcon* icon_ = nullptr;
  std::u16string explanatory_text_;
  std::u16string tooltip_;
};

// An indicator of one content-setting type: shown while the page's content
// settings record that type as blocked; its bubble is the simple one.
class ContentSettingSimpleImageModel : public ContentSettingImageModel {
 public:
  ContentSettingSimpleImageModel(int image_type, ContentSettingsType content_type,
                                 bool should_announce = true);
  ~ContentSettingSimpleImageModel() override;

  bool UpdateAndGetVisibility(content::WebContents* web_contents) override;
  std::unique_ptr<ContentSettingBubbleModel> CreateBubbleModel(
      ContentSettingBubbleModelDelegate* delegate, content::WebContents* web_contents) override;
};

#endif  // REDOZE_BROWSER_UI_CONTENT_SETTINGS_CONTENT_SETTING_IMAGE_MODEL_H_
