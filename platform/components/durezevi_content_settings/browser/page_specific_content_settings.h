// What the content settings did on the page a tab shows: the content-setting
// types its frames blocked, as their load reports say. Cleared when the
// tab's main frame commits a new document.
//
// One per tab (attached with the platform's tab helpers). Lives on the UI
// thread.
#ifndef COMPONENTS_DUREZEVI_CONTENT_SETTINGS_BROWSER_PAGE_SPECIFIC_CONTENT_SETTINGS_H_
#define COMPONENTS_DUREZEVI_CONTENT_SETTINGS_BROWSER_PAGE_SPECIFIC_CONTENT_SETTINGS_H_

#include <set>

#include "base/sequence_checker.h"
#include "components/durezevi_content_settings/core/common/content_settings_types.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"

namespace content_settings {

class PageSpecificContentSettings
    : public content::WebContentsObserver,
      public content::WebContentsUserData<PageSpecificContentSettings> {
 public:
  PageSpecificContentSettings(const PageSpecificContentSettings&) = delete;
  PageSpecificContentSettings& operator=(const PageSpecificContentSettings&) = delete;
  ~PageSpecificContentSettings() override;

  // The settings of the page `web_contents`' main frame shows; null for a
  // tab without them.
  static PageSpecificContentSettings* GetForPage(content::WebContents* web_contents);

  bool IsContentBlocked(ContentSettingsType type) const;
  void OnContentBlocked(ContentSettingsType type);

  // content::WebContentsObserver:
  void DidFinishNavigation(content::NavigationHandle* navigation_handle) override;
  void DocumentLoadedInFrame(content::RenderFrameHost* frame,
                             const content::DocumentLoadReport& report) override;

 private:
  friend class content::WebContentsUserData<PageSpecificContentSettings>;
  explicit PageSpecificContentSettings(content::WebContents* web_contents);

  SEQUENCE_CHECKER(sequence_checker_);
  std::set<ContentSettingsType> blocked_;

 public:
  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

}  // namespace content_settings

#endif  // COMPONENTS_DUREZEVI_CONTENT_SETTINGS_BROWSER_PAGE_SPECIFIC_CONTENT_SETTINGS_H_
