/*
 * Holds the state behind a bubble: its radio group, the checked item and a weak link to the tab.
 * Setting a group selects its default item, and clicks then move the selection within the group's
 * bounds. The simple model adds one content-setting type and passes learn-more clicks to the
 * window's delegate, which opens pages in its browser.
 */
#include "redoze/browser/ui/content_settings/content_setting_bubble_model.h"

#include <string>

#include "content/public/browser/web_contents.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/content_settings/content_settings_pages.h"

BrowserContentSettingBubbleModelDelegate::BrowserContentSettingBubbleModelDelegate(Browser* browser)
    : browser_(browser) {}

BrowserContentSettingBubbleModelDelegate::~BrowserContentSettingBubbleModelDelegate() {
  browser_ = nullptr;
}

void BrowserContentSettingBubbleModelDelegate::ShowContentSettingsPage(ContentSettingsType type) {
  durezevi::ShowContentSettingsExceptions(browser_, type);
}

void BrowserContentSettingBubbleModelDelegate::ShowLearnMorePage(ContentSettingsType type) {
  browser_->AddTabAt(
      GURL("redoze://help/content-settings?type=" + std::to_string(static_cast<int>(type))), -1,
      /*foreground=*/true);
}

ContentSettingBubbleModel::RadioGroup::RadioGroup() = default;
ContentSettingBubbleModel::RadioGroup::RadioGroup(const RadioGroup&) = default;
// The moves are declared by hand because the declared copies and destructor suppress the implicit
// ones; without them set_radio_group would copy the item strings.
ContentSettingBubbleModel::RadioGroup::RadioGroup(RadioGroup&&) = default;
ContentSettingBubbleModel::RadioGroup& ContentSettingBubbleModel::RadioGroup::operator=(
    const RadioGroup&) = default;
ContentSettingBubbleModel::RadioGroup& ContentSettingBubbleModel::RadioGroup::operator=(
    RadioGroup&&) = default;
ContentSettingBubbleModel::RadioGroup::~RadioGroup() = default;

// `web_contents` must not be null here, though the tab may go away later, since only a weak
// pointer is kept.
ContentSettingBubbleModel::ContentSettingBubbleModel(ContentSettingBubbleModelDelegate* delegate,
                                                     content::WebContents* web_contents)
    : delegate_(delegate), web_contents_(web_contents->GetWeakPtr()) {}

ContentSettingBubbleModel::~ContentSettingBubbleModel() = default;

void ContentSettingBubbleModel::OnRadioClicked(int index) {
  // With three items, 0 to 2 are accepted and 3 is ignored; an empty group accepts no index.
  if (!radio_group_.user_managed || index < 0 ||
      index >= static_cast<int>(radio_group_.radio_items.size())) {
    return;
  }
  selected_item_ = index;
}

void ContentSettingBubbleModel::set_radio_group(RadioGroup group) {
  radio_group_ = std::move(group);
  // Read from the member because `group` has been moved from. A new group also discards an earlier
  // click.
  selected_item_ = radio_group_.default_item;
}

ContentSettingSimpleBubbleModel::ContentSettingSimpleBubbleModel(
    ContentSettingBubbleModelDelegate* delegate, content::WebContents* web_contents,
    ContentSettingsType content_type)
    : ContentSettingBubbleModel(delegate, web_contents), content_type_(content_type) {}

ContentSettingSimpleBubbleModel::~ContentSettingSimpleBubbleModel() = default;

void ContentSettingSimpleBubbleModel::OnLearnMoreClicked() {
  // Without a delegate the click does nothing.
  if (delegate()) {
    delegate()->ShowLearnMorePage(content_type_);
  }
}
