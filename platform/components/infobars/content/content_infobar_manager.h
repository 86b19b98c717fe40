// A tab's infobars. Infobars that expire on navigation
// (ShouldExpireOnNavigation) close when a later main-frame navigation of
// the tab commits a new document; one added while that navigation was
// under way (by an observer of its end, say) stays.
//
// Lives on the UI thread; owned by its tab.
#ifndef COMPONENTS_INFOBARS_CONTENT_CONTENT_INFOBAR_MANAGER_H_
#define COMPONENTS_INFOBARS_CONTENT_CONTENT_INFOBAR_MANAGER_H_

#include <cstdint>
#include <map>

#include "base/sequence_checker.h"
#include "components/infobars/core/infobar_manager.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"

namespace infobars {

class ContentInfoBarManager : public InfoBarManager,
                              public content::WebContentsObserver,
                              public content::WebContentsUserData<ContentInfoBarManager> {
 public:
  ContentInfoBarManager(const ContentInfoBarManager&) = delete;
  ContentInfoBarManager& operator=(const ContentInfoBarManager&) = delete;
  ~ContentInfoBarManager() override;

  content::WebContents* web_contents() { return &GetWebContents(); }

  // content::WebContentsObserver:
  void DidStartNavigation(content::NavigationHandle* handle) override;
  void DidFinishNavigation(content::NavigationHandle* handle) override;

 private:
  friend class content::WebContentsUserData<ContentInfoBarManager>;
  explicit ContentInfoBarManager(content::WebContents* web_contents);

  // InfoBarManager:
  void OnInfoBarAdded(ConfirmInfoBarDelegate* infobar) override;
  void OnInfoBarRemoved(ConfirmInfoBarDelegate* infobar) override;

  // The main-frame navigation under way (or last started); 0 before any.
  int64_t current_navigation_id_ = 0;
  // Each shown infobar's navigation at the time it was added.
  std::map<const ConfirmInfoBarDelegate*, int64_t> added_during_;
  SEQUENCE_CHECKER(sequence_checker_);

 public:
  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

}  // namespace infobars

#endif  // COMPONENTS_INFOBARS_CONTENT_CONTENT_INFOBAR_MANAGER_H_
