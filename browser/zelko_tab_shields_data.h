// What the shields did in the page a tab shows: the resources the request
// hooks blocked, in order, each with the kind of block ("shieldsAds" for the
// ad-block lists). Attached to the tab on first use; starts empty again with
// every page the tab's main frame commits.
//
// Lives on the UI thread.
#ifndef BROWSER_ZELKO_TAB_SHIELDS_DATA_H_
#define BROWSER_ZELKO_TAB_SHIELDS_DATA_H_

#include <string>
#include <vector>

#include "base/supports_user_data.h"
#include "content/public/browser/web_contents_observer.h"
#include "url/gurl.h"

namespace content {
class WebContents;
}

class ZelkoTabShieldsData : public base::SupportsUserData::Data,
                            public content::WebContentsObserver {
 public:
  struct BlockedResource {
    GURL url;
    std::string kind;
  };

  // Null when nothing was recorded for the tab.
  static ZelkoTabShieldsData* FromWebContents(content::WebContents* web_contents);
  static ZelkoTabShieldsData* GetOrCreate(content::WebContents* web_contents);

  // Finds the tab of a frame; does nothing when the frame has no tab.
  static void ReportBlockedResource(const GURL& url, int frame_tree_node_id,
                                    const std::string& kind);

  // Follows `web_contents`'s navigations (none when null).
  explicit ZelkoTabShieldsData(content::WebContents* web_contents = nullptr);
  ~ZelkoTabShieldsData() override;

  void AddBlockedResource(const GURL& url, const std::string& kind);
  const std::vector<BlockedResource>& blocked_resources() const { return blocked_resources_; }
  bool WasBlocked(const GURL& url) const;
  void Clear() { blocked_resources_.clear(); }

 private:
  // content::WebContentsObserver:
  void DidFinishNavigation(content::NavigationHandle* navigation_handle) override;

  std::vector<BlockedResource> blocked_resources_;
};

#endif  // BROWSER_ZELKO_TAB_SHIELDS_DATA_H_
