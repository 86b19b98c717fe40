// A tab's page history as the tab-restore service reads it.
#ifndef REDOZE_BROWSER_SESSIONS_CONTENT_LIVE_TAB_H_
#define REDOZE_BROWSER_SESSIONS_CONTENT_LIVE_TAB_H_

#include "components/sessions/core/live_tab.h"
#include "content/public/browser/web_contents_user_data.h"

class ContentLiveTab : public sessions::LiveTab,
                       public content::WebContentsUserData<ContentLiveTab> {
 public:
  // The tab's own, made on first use.
  static ContentLiveTab* GetForWebContents(content::WebContents* contents);
  ~ContentLiveTab() override;

  content::WebContents* web_contents() { return &GetWebContents(); }

  // sessions::LiveTab: the committed entries; a tab whose first page has not
  // committed yet has its visible address as its one entry.
  std::vector<sessions::SerializedNavigationEntry> GetNavigations() const override;
  int GetCurrentEntryIndex() const override;

  WEB_CONTENTS_USER_DATA_KEY_DECL();

 private:
  friend class content::WebContentsUserData<ContentLiveTab>;
  explicit ContentLiveTab(content::WebContents* contents);
};

#endif  // REDOZE_BROWSER_SESSIONS_CONTENT_LIVE_TAB_H_
