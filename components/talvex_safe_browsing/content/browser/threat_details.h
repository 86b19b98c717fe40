// The threat report of one warning: what was found (the unsafe URL, its
// redirect chain and kind), on which page, and how the user got there (the
// referrer chain the navigation observer recorded). Built when the warning
// comes on screen and finished (the user's decision added) when it closes.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_THREAT_DETAILS_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_THREAT_DETAILS_H_

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "components/talvex_safe_browsing/content/browser/warning_page_ui.h"
#include "components/talvex_safe_browsing/core/browser/unsafe_resource.h"
#include "components/talvex_safe_browsing/core/common/proto/csd.pb.h"

namespace content {
class BrowserContext;
class WebContents;
}  // namespace content

namespace history {
class HistoryService;
}

namespace network {
class SharedURLLoaderFactory;
}

namespace talvex_safe_browsing {

class BaseUIManager;
class SafeBrowsingNavigationObserverManager;
class ThreatDetailsCacheCollector;
class ThreatDomDetailsRequests;
class ThreatDetailsHistoryCollector;

// The report's type for a threat type (UNKNOWN for kinds without one).
ClientSafeBrowsingReportRequest::ReportType ReportTypeForThreatType(SBThreatType threat_type);

// Fills `report` from `resource`; the page is `page_url` (the tab's entry)
// unless the resource names its navigation. `navigation_observer` may be
// null: the report then carries no referrer chain.
void FillReportFromResource(const UnsafeResource& resource, const GURL& page_url,
                            const GURL& referrer_url,
                            SafeBrowsingNavigationObserverManager* navigation_observer,
                            int32_t tab_id, ClientSafeBrowsingReportRequest* report);

// One DOM node as a frame's renderer reports it for a threat report.
struct ThreatDomNode {
  ThreatDomNode();
  ThreatDomNode(const ThreatDomNode&);
  ThreatDomNode& operator=(const ThreatDomNode&);
  ~ThreatDomNode();

  int32_t node_id = 0;
  GURL url;
  // Empty for a node that is no element.
  std::string tag_name;
  GURL parent;
  // 0: the node is at the top of its document.
  int32_t parent_node_id = 0;
  std::vector<GURL> children;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string inner_html;
};

// Collects the threat report of one unsafe load in one tab: at once what
// the browser knows (the resource's URLs, the page and its referrer); when
// the trigger manager completes it, the user's decision, whether the user
// had been here before and the referrer chain the navigation observer
// recorded, then the redirects the profile's history knows of each
// collected URL and what the HTTP cache holds of each (https resources keep
// only allowlisted headers). The finished report goes to the UI manager,
// which sends it with the user's consent; then the done callback tells the
// trigger manager.
//
// Owned by the trigger manager's record of the tab; UI thread.
class ThreatDetails {
 public:
  using DoneCallback = base::OnceCallback<void(content::WebContents*)>;
  using InteractionMap = InterstitialInteractionMap;

  // Where the finishing collectors read; either may be empty (no history
  // chains; a report marked incomplete).
  struct CollectorSources {
    CollectorSources();
    CollectorSources(const CollectorSources&);
    CollectorSources& operator=(const CollectorSources&);
    ~CollectorSources();

    base::WeakPtr<history::HistoryService> history_service;
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory;
  };

  // `referrer_chain_source` may be null (no chain is added).
  static std::unique_ptr<ThreatDetails> Create(
      scoped_refptr<BaseUIManager> ui_manager, content::WebContents* web_contents,
      const UnsafeResource& resource,
      SafeBrowsingNavigationObserverManager* referrer_chain_source, bool trim_to_ad_tags,
      DoneCallback done_callback, CollectorSources sources = CollectorSources());

  ThreatDetails(const ThreatDetails&) = delete;
  ThreatDetails& operator=(const ThreatDetails&) = delete;
  virtual ~ThreatDetails();

  // `visit_count` below 0: not known. `interactions` may be null.
  virtual void CompleteCollection(bool did_proceed, int visit_count,
                                  std::unique_ptr<InteractionMap> interactions);

  // What one frame's renderer reported of its DOM (at most 500 nodes are
  // taken). `iframe_map` joins an iframe element ("<frame tree node
  // id>-<node id>") to the frame tree node of the document it holds.
  // Ignored once the finishing collectors started.
  void MergeDomNodes(int frame_tree_node_id,
                     const std::vector<ThreatDomNode>& nodes,
                     const std::map<std::string, int>& iframe_map);

  void set_should_send_report(bool should_send) { should_send_report_ = should_send; }
  void set_is_survey_candidate(bool candidate) { is_survey_candidate_ = candidate; }
  base::WeakPtr<ThreatDetails> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

 protected:
  ThreatDetails(scoped_refptr<BaseUIManager> ui_manager, content::WebContents* web_contents,
                const UnsafeResource& resource,
                SafeBrowsingNavigationObserverManager* referrer_chain_source,
                bool trim_to_ad_tags, DoneCallback done_callback, CollectorSources sources);

 private:
  // Finds or makes the resource of `url` (none for an unreportable URL),
  // under `parent` when that is reportable.
  ClientSafeBrowsingReportRequest::Resource* RecordUrl(const GURL& url, const GURL& parent,
                                                       const std::string& tag_name = {},
                                                       const std::vector<GURL>& children = {});
  // Asks every frame of the tab for its DOM.
  void RequestThreatDOMDetails();
  void OnReceivedThreatDOMDetails(int render_process_id, int frame_tree_node_id,
                                  std::vector<ThreatDomNode> nodes,
                                  std::map<std::string, int> iframe_map);
  // Keeps only the elements around ad-tagged ones; false when nothing is
  // left to report.
  bool TrimToAdTags();
  void OnHistoryChainsReady();
  void OnCacheDataReady();

  const scoped_refptr<BaseUIManager> ui_manager_;
  const raw_ptr<content::WebContents> web_contents_;
  const raw_ptr<content::BrowserContext> browser_context_;
  const UnsafeResource resource_;
  const raw_ptr<SafeBrowsingNavigationObserverManager> referrer_chain_source_;
  GURL page_url_;
  GURL referrer_url_;
  int32_t tab_id_ = -1;
  std::unique_ptr<ClientSafeBrowsingReportRequest> report_;
  DoneCallback done_callback_;
  bool should_send_report_ = false;
  bool is_survey_candidate_ = false;
  bool collection_finished_ = false;
  CollectorSources sources_;
  // The report's resources by URL while the collectors run.
  std::map<std::string, ClientSafeBrowsingReportRequest::Resource> resources_;
  int32_t next_resource_id_ = 0;
  bool cache_result_ = false;
  bool did_proceed_ = false;
  int visit_count_ = -1;
  std::unique_ptr<InteractionMap> interactions_;
  std::unique_ptr<ThreatDetailsHistoryCollector> history_collector_;
  std::unique_ptr<ThreatDetailsCacheCollector> cache_collector_;
  const bool trim_to_ad_tags_;
  // The reported DOM: elements by "<frame tree node id>-<node id>", the
  // top-level elements of each frame's document, iframe elements to the
  // frame they hold, and the elements tagged as ads.
  std::map<std::string, HTMLElement> elements_;
  std::map<int, std::vector<int32_t>> document_children_;
  std::map<std::string, int> iframe_map_;
  std::set<int32_t> ad_tagged_ids_;
  int32_t next_element_id_ = 0;
  std::unique_ptr<ThreatDomDetailsRequests> dom_requests_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<ThreatDetails> weak_factory_{this};
};

// Appends the warning page's interaction counts to `report`; null does
// nothing.
void AddInterstitialInteractions(ClientSafeBrowsingReportRequest* report,
                                 const InterstitialInteractionMap* interactions);

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_THREAT_DETAILS_H_
