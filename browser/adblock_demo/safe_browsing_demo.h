// The safe-browsing part of the browser's main job, against the loopback
// stand-in of the safe-browsing server: the local lists are fetched from it
// first; after the bundled page, a page of the site with a listed
// sub-resource is loaded and reported (safe browsing's verdicts beside the
// shields' decisions), then a page of a site listed as malware, which shows
// the warning page and loads nothing else; proceeding from the warning
// page's own frame then loads it.
//
// UI thread; owned by the main job's page part.
#ifndef BROWSER_ADBLOCK_DEMO_SAFE_BROWSING_DEMO_H_
#define BROWSER_ADBLOCK_DEMO_SAFE_BROWSING_DEMO_H_

#include <memory>
#include <ostream>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/timer/timer.h"
#include "content/public/browser/web_contents_observer.h"
#include "url/gurl.h"

class Profile;

namespace content {
class WebContents;
}

namespace talvex_safe_browsing {
class V4TestServer;
}

namespace talvex_shields {
class AdBlockService;
}

namespace talvex_demo {

class PageLoadReport;

class SafeBrowsingDemo : public content::WebContentsObserver {
 public:
  // The lists must arrive within this time; the job goes on without them.
  static constexpr base::TimeDelta kListsTimeout = base::Seconds(30);

  explicit SafeBrowsingDemo(std::ostream& out);
  ~SafeBrowsingDemo() override;

  // Starts the stand-in, points the database at it and asks for its lists
  // at once; `done` runs once they are in (or the wait timed out).
  void FetchLists(base::OnceClosure done);

  // Loads the two pages in a tab of its own of `profile` and reports;
  // `done` runs at the end.
  void Run(Profile* profile, talvex_shields::AdBlockService* ad_block,
           const GURL& listed_subresource_page, const GURL& malware_page,
           base::OnceClosure done);

 private:
  enum class Step { kIdle, kSubresourcePage, kWarning, kProceeded };

  void OnListsUpdated();
  void OnListsTimeout();
  void OnSubresourceReportWritten();
  // content::WebContentsObserver:
  void DidStopLoading() override;
  void ResourceLoadComplete(content::RenderFrameHost* frame,
                            const content::ResourceLoadInfo& info) override;

  std::ostream& out_;
  std::unique_ptr<talvex_safe_browsing::V4TestServer> stand_in_;
  base::OnceClosure lists_done_;
  base::OneShotTimer lists_timeout_;
  talvex_shields::AdBlockService* ad_block_ = nullptr;
  GURL malware_page_;
  std::unique_ptr<content::WebContents> tab_;
  std::unique_ptr<PageLoadReport> report_;
  // Sub-resource loads of the current step.
  int subresource_loads_ = 0;
  Step step_ = Step::kIdle;
  base::OnceClosure done_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<SafeBrowsingDemo> weak_factory_{this};
};

}  // namespace talvex_demo

#endif  // BROWSER_ADBLOCK_DEMO_SAFE_BROWSING_DEMO_H_
