// What a content-setting bubble shows and does: a title and a group of
// radio items (which one starts checked, whether the user may change it),
// and committing the user's choice when it closes. The simple model is the
// bubble of one content-setting type.
//
// Lives on the UI thread; made by an indicator for the tab it shows.
#ifndef REDOZE_BROWSER_UI_CONTENT_SETTINGS_CONTENT_SETTING_BUBBLE_MODEL_H_
#define REDOZE_BROWSER_UI_CONTENT_SETTINGS_CONTENT_SETTING_BUBBLE_MODEL_H_

#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "components/durezevi_content_settings/core/common/content_settings_types.h"

namespace content {
class WebContents;
}

class Browser;

// What a bubble asks of its window: the settings page of a type, the help
// article about it. One per window, which owns it.
class ContentSettingBubbleModelDelegate {
 public:
  virtual ~ContentSettingBubbleModelDelegate() = default;
  virtual void ShowContentSettingsPage(ContentSettingsType type) = 0;
  virtual void ShowLearnMorePage(ContentSettingsType type) = 0;
};

// The platform's: pages open in the window.
class BrowserContentSettingBubbleModelDelegate : public ContentSettingBubbleModelDelegate {
 public:
  explicit BrowserContentSettingBubbleModelDelegate(Browser* browser);
  ~BrowserContentSettingBubbleModelDelegate() override;

  // The exceptions page of the type, in a singleton tab.
  void ShowContentSettingsPage(ContentSettingsType type) override;
  // The help article of the type, in a new foreground tab.
  void ShowLearnMorePage(ContentSettingsType type) override;

 protected:
  Browser* browser() const { return browser_; }

 private:
  Browser* browser_;
};

class ContentSettingBubbleModel {
 public:
  struct RadioGroup {
    RadioGroup();
    RadioGroup(const RadioGroup&);
    RadioGroup(RadioGroup&&);
    RadioGroup& operator=(const RadioGroup&);
    RadioGroup& operator=(RadioGroup&&);
    ~RadioGroup();

    std::vector<std::u16string> radio_items;
    int default_item = 0;
    bool user_managed = true;
  };

  ContentSettingBubbleModel(ContentSettingBubbleModelDelegate* delegate,
                            content::WebContents* web_contents);
  ContentSettingBubbleModel(const ContentSettingBubbleModel&) = delete;
  ContentSettingBubbleModel& operator=(const ContentSettingBubbleModel&) = delete;
  virtual ~ContentSettingBubbleModel();

  const std::u16string& title() const { return title_; }
  const RadioGroup& radio_group() const { return radio_group_; }
  // The item the bubble's view has checked (the default until clicked).
  int selected_item() const { return selected_item_; }
  // The view checked `index`; ignored when the user may not change it or
  // the index names no item.
  void OnRadioClicked(int index);

  // The bubble closes: what the user chose takes effect.
  virtual void CommitChanges() {}

 protected:
  void set_title(const std::u16string& title) { title_ = title; }
  void set_radio_group(RadioGroup group);
  ContentSettingBubbleModelDelegate* delegate() const { return delegate_; }
  // Null once the tab has gone.
  content::WebContents* web_contents() const { return web_contents_.get(); }

 private:
  ContentSettingBubbleModelDelegate* const delegate_;
  base::WeakPtr<content::WebContents> web_contents_;
  std::u16string title_;
  RadioGroup radio_group_;
  int selected_item_ = 0;
};

class ContentSettingSimpleBubbleModel : public ContentSettingBubbleModel {
 public:
  ContentSettingSimpleBubbleModel(ContentSettingBubbleModelDelegate* delegate,
                                  content::WebContents* web_contents,
                                  ContentSettingsType content_type);
  ~ContentSettingSimpleBubbleModel() override;

  ContentSettingsType content_type() const { return content_type_; }

  // The bubble's learn-more link: the delegate's help page of the type.
  void OnLearnMoreClicked();

 private:
  const ContentSettingsType content_type_;
};

#endif  // REDOZE_BROWSER_UI_CONTENT_SETTINGS_CONTENT_SETTING_BUBBLE_MODEL_H_
