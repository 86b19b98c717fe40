#include "redoze/browser/ui/content_settings/content_setting_bubble_model.h"

#include "content/public/browser/web_contents.h"

ContentSettingBubbleModel::RadioGroup::RadioGroup() = default;
ContentSettingBubbleModel::RadioGroup::RadioGroup(const RadioGroup&) = default;
ContentSettingBubbleModel::RadioGroup::~RadioGroup() = default;

ContentSettingBubbleModel::ContentSettingBubbleModel(ContentSettingBubbleModelDelegate* delegate,
                                                     content::WebContents* web_contents)
    : delegate_(delegate), web_contents_(web_contents->GetWeakPtr()) {}

ContentSettingBubbleModel::~ContentSettingBubbleModel() = default;

void ContentSettingBubbleModel::OnRadioClicked(int index) {
  if (!radio_group_.user_managed || index < 0 ||
      index >= static_cast<int>(radio_group_.radio_items.size())) {
    return;
  }
  selected_item_ = index;
}

void ContentSettingBubbleModel::set_radio_group(RadioGroup group) {
  radio_group_ = std::move(group);
  selected_item_ = radio_group_.default_item;
}

ContentSettingSimpleBubbleModel::ContentSettingSimpleBubbleModel(
    ContentSettingBubbleModelDelegate* delegate, content::WebContents* web_contents,
    ContentSettingsType content_type)
    : ContentSettingBubbleModel(delegate, web_contents), content_type_(content_type) {}

ContentSettingSimpleBubbleModel::~ContentSettingSimpleBubbleModel() = default;
