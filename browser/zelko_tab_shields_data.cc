/*
 * Hangs a record of blocked resources on a tab's WebContents as user data and finds it again
 * through a file-local key. A report names a frame: its tab is looked up, the record is created if
 * the tab has none, the entry is appended, and the tab's performance predictor, if there is one,
 * is told as well. The record also observes its tab, and its navigation hook empties the list.
 * Entries are not merged, so a URL blocked twice is listed twice.
 */
#include "browser/zelko_tab_shields_data.h"

#include <algorithm>
#include <memory>

#include "components/zelko_perf_predictor/browser/perf_predictor_tab_helper.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents.h"
#include "net/base/net_errors.h"

namespace {
// Only the address of this constant matters, as the user-data key; its value is not read.
const char kZelkoTabShieldsDataKey = 0;
}  // namespace

// static
ZelkoTabShieldsData* ZelkoTabShieldsData::FromWebContents(content::WebContents* web_contents) {
  return static_cast<ZelkoTabShieldsData*>(web_contents->GetUserData(&kZelkoTabShieldsDataKey));
}

// static
ZelkoTabShieldsData* ZelkoTabShieldsData::GetOrCreate(content::WebContents* web_contents) {
  if (ZelkoTabShieldsData* data = FromWebContents(web_contents)) {
    return data;
  }
  auto data = std::make_unique<ZelkoTabShieldsData>(web_contents);
  // Taken before the move below empties `data`. From then on the WebContents owns the record, and
  // callers only borrow the pointer.
  ZelkoTabShieldsData* raw = data.get();
  web_contents->SetUserData(&kZelkoTabShieldsDataKey, std::move(data));
  return raw;
}

// static
void ZelkoTabShieldsData::ReportBlockedResource(const GURL& url, int frame_tree_node_id,
                                                const std::string& kind) {
  content::WebContents* web_contents =
      content::WebContents::FromFrameTreeNodeId(frame_tree_node_id);
  if (!web_contents) {
    return;
  }
  GetOrCreate(web_contents)->AddBlockedResource(url, kind);
  // Every blocked request counts towards the page's predicted saving.
  if (auto* predictor_helper =
          zelko_perf_predictor::PerfPredictorTabHelper::FromWebContents(web_contents)) {
    predictor_helper->OnSubresourceBlocked(url.spec());
  }
}

void ZelkoTabShieldsData::AddBlockedResource(const GURL& url, const std::string& kind) {
  blocked_resources_.push_back(BlockedResource{url, kind});
}

ZelkoTabShieldsData::ZelkoTabShieldsData(content::WebContents* web_contents)
    : content::WebContentsObserver(web_contents) {}

ZelkoTabShieldsData::~ZelkoTabShieldsData() = default;

void ZelkoTabShieldsData::DidFinishNavigation(content::NavigationHandle* navigation_handle) {
  // A main-frame navigation that did not commit a document leaves the page,
  // and what was blocked in it, in place.
  if (navigation_handle->IsInPrimaryMainFrame() && navigation_handle->HasCommitted() &&
      !navigation_handle->IsErrorPage()) {
    Clear();
  }
}

bool ZelkoTabShieldsData::WasBlocked(const GURL& url) const {
  // Linear search for an equal URL; the kind plays no part, and an empty list gives false.
  return std::any_of(blocked_resources_.begin(), blocked_resources_.end(),
                     [&url](const BlockedResource& blocked) { return blocked.url == url; });
}
