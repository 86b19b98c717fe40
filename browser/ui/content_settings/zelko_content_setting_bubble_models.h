// The bubble of the autoplay indicator: allow autoplay for the site, or
// keep blocking it. Closing it stores a changed choice for the site and
// reloads the page.
//
// Lives on the UI thread.
#ifndef BROWSER_UI_CONTENT_SETTINGS_ZELKO_CONTENT_SETTING_BUBBLE_MODELS_H_
#define BROWSER_UI_CONTENT_SETTINGS_ZELKO_CONTENT_SETTING_BUBBLE_MODELS_H_

#include "components/durezevi_content_settings/core/common/content_settings.h"
#include "redoze/browser/ui/content_settings/content_setting_bubble_model.h"
#include "url/gurl.h"

class AutoplayBubbleModel : public ContentSettingSimpleBubbleModel {
 public:
  static constexpr char16_t kAllowText[] = u"Allow autoplay for $1";
  static constexpr char16_t kKeepBlockingText[] = u"Continue blocking autoplay";

  AutoplayBubbleModel(ContentSettingBubbleModelDelegate* delegate,
                      content::WebContents* web_contents);
  ~AutoplayBubbleModel() override;

  void CommitChanges() override;

  ContentSetting block_setting() const { return block_setting_; }

 private:
  void SetRadioGroup();

  // What keeping it blocked restores.
  ContentSetting block_setting_ = CONTENT_SETTING_BLOCK;
  GURL url_;
};

#endif  // BROWSER_UI_CONTENT_SETTINGS_ZELKO_CONTENT_SETTING_BUBBLE_MODELS_H_
