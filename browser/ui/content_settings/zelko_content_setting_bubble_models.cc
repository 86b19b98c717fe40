/*
 * Fills the autoplay bubble and stores what the user picks in it. The constructor reads the
 * visible URL and its current setting once, derives the two radio items and the preselected one,
 * and keeps the URL and the blocking value as members. CommitChanges later compares the selection
 * with the preselected item and, if they differ, writes a setting for the remembered URL and
 * reloads the tab.
 */
#include "browser/ui/content_settings/zelko_content_setting_bubble_models.h"

#include "base/strings/utf_string_conversions.h"
#include "browser/ui/content_settings/zelko_content_setting_image_models.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/profiles/profile.h"

namespace {

// Positions in radio_items, so the order in which SetRadioGroup lists the texts has to match these
// two values.
constexpr int kAllowItem = 0;
constexpr int kBlockItem = 1;

HostContentSettingsMap* MapFor(content::WebContents* web_contents) {
  Profile* profile = web_contents ? Profile::FromBrowserContext(web_contents->GetBrowserContext())
                                  : nullptr;
  return profile ? HostContentSettingsMapFactory::GetForProfile(profile) : nullptr;
}

// Scheme, host and port: what the user needs to know the site by.
std::u16string SiteText(const GURL& url) {
  // The origin leaves out path and query; a URL without a host, such as a data URL, is shown whole
  // instead.
  if (url.has_host()) {
    return base::UTF8ToUTF16(url::Origin::Create(url).Serialize());
  }
  return base::UTF8ToUTF16(url.possibly_invalid_spec());
}

// Tests the same pattern pair CommitChanges would write, so a URL that yields no valid pair is not
// offered as user managed.
bool ValidPatterns(const GURL& url) {
  const auto [primary, secondary] =
      HostContentSettingsMap::GetNarrowestPatterns(url, url, ContentSettingsType::AUTOPLAY);
  return primary.IsValid() && secondary.IsValid();
}

}  // namespace

AutoplayBubbleModel::AutoplayBubbleModel(ContentSettingBubbleModelDelegate* delegate,
                                         content::WebContents* web_contents)
    : ContentSettingSimpleBubbleModel(delegate, web_contents, ContentSettingsType::AUTOPLAY) {
  set_title(kAutoplayBlockedText);
  SetRadioGroup();
}

AutoplayBubbleModel::~AutoplayBubbleModel() = default;

void AutoplayBubbleModel::SetRadioGroup() {
  content::WebContents* contents = web_contents();
  url_ = contents->GetVisibleURL();
  RadioGroup group;
  std::u16string allow = kAllowText;
  allow.replace(allow.find(u"$1"), 2, SiteText(url_));
  group.radio_items = {allow, kKeepBlockingText};

  content_settings::SettingInfo info;
  HostContentSettingsMap* map = MapFor(contents);
  const base::Value setting =
      map ? map->GetWebsiteSetting(url_, url_, ContentSettingsType::AUTOPLAY, &info)
          : base::Value();
  if (setting.is_int() && setting.GetInt() == CONTENT_SETTING_ALLOW) {
    group.default_item = kAllowItem;
  } else {
    group.default_item = kBlockItem;
    const int value = setting.is_int() ? setting.GetInt() : CONTENT_SETTING_DEFAULT;
    // The range check keeps an integer outside the enum from being cast; it becomes
    // CONTENT_SETTING_DEFAULT, as does a missing or non-integer value.
    block_setting_ = value >= 0 && value < CONTENT_SETTING_NUM_SETTINGS
                         ? static_cast<ContentSetting>(value)
                         : CONTENT_SETTING_DEFAULT;
  }
  group.user_managed = info.source == SettingSource::kUser && ValidPatterns(url_);
  set_radio_group(std::move(group));
}

void AutoplayBubbleModel::CommitChanges() {
  content::WebContents* contents = web_contents();
  if (!contents || selected_item() == radio_group().default_item) {
    return;
  }
  // Picking a preselected block item has already returned above, so picking block gets here only
  // after an allow default, where block_setting_ still has its initial CONTENT_SETTING_BLOCK.
  const ContentSetting setting =
      selected_item() == kAllowItem ? CONTENT_SETTING_ALLOW : block_setting_;
  // The URL remembered at construction is used, so the choice goes to the site named in the label
  // even if the tab has moved on.
  const auto [primary, secondary] =
      HostContentSettingsMap::GetNarrowestPatterns(url_, url_, ContentSettingsType::AUTOPLAY);
  if (HostContentSettingsMap* map = MapFor(contents);
      map && primary.IsValid() && secondary.IsValid()) {
    map->SetContentSettingCustomScope(primary, secondary, ContentSettingsType::AUTOPLAY, setting,
                                      content_settings::ContentSettingConstraints());
  }
  contents->GetController().Reload(content::ReloadType::NORMAL, /*check_for_repost=*/true);
}
