// Tells a tab's page graphs which filter refused each load the shields
// blocked: the renderer sees only that a load was refused, the browser
// knows the deciding filter (its text kept for diagnostics). Only while the
// feature "PageGraph" is on.
//
// UI thread; the filter is looked up on the ad-block service's sequence.
#ifndef BROWSER_PAGE_GRAPH_PAGE_GRAPH_BLOCKED_RULES_H_
#define BROWSER_PAGE_GRAPH_PAGE_GRAPH_BLOCKED_RULES_H_

#include <optional>
#include <string>

#include "base/memory/weak_ptr.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"

class PageGraphBlockedRules : public content::WebContentsObserver,
                              public content::WebContentsUserData<PageGraphBlockedRules> {
 public:
  PageGraphBlockedRules(const PageGraphBlockedRules&) = delete;
  PageGraphBlockedRules& operator=(const PageGraphBlockedRules&) = delete;
  ~PageGraphBlockedRules() override;

  // content::WebContentsObserver:
  void ResourceLoadComplete(content::RenderFrameHost* frame,
                            const content::ResourceLoadInfo& info) override;

 private:
  friend class content::WebContentsUserData<PageGraphBlockedRules>;
  explicit PageGraphBlockedRules(content::WebContents* web_contents);

  void OnRule(content::RenderFrameHost* frame, std::string url, std::optional<std::string> rule);

  base::WeakPtrFactory<PageGraphBlockedRules> weak_factory_{this};

 public:
  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

#endif  // BROWSER_PAGE_GRAPH_PAGE_GRAPH_BLOCKED_RULES_H_
