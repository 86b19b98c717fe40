/*
 * Follows up a load that ended with ERR_BLOCKED_BY_CLIENT by telling the renderer which rule was
 * behind it. ResourceLoadComplete posts DecidingRule to the ad-block service's task runner, and
 * the answer comes back to OnRule, which sends URL and rule to the frame. Nothing is stored
 * between loads, so several lookups may be in flight for one tab.
 */
#include "browser/page_graph/page_graph_blocked_rules.h"

#include <utility>

#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "browser/zelko_browser_process.h"
#include "components/page_graph/common/mojom/page_graph.mojom.h"
#include "components/page_graph/common/features.h"
#include "components/talvex_shields/browser/ad_block_request.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "net/base/net_errors.h"

namespace {

// On the ad-block service's sequence.
std::optional<std::string> DecidingRule(talvex_shields::AdBlockService::RequestChecker checker,
                                        GURL url, content::ResourceType type,
                                        std::string tab_host) {
  return checker.DecidingRuleForDebugging(
      {.url = url, .resource_type = type, .tab_host = tab_host});
}

}  // namespace

PageGraphBlockedRules::PageGraphBlockedRules(content::WebContents* web_contents)
    : content::WebContentsObserver(web_contents),
      content::WebContentsUserData<PageGraphBlockedRules>(*web_contents) {}

PageGraphBlockedRules::~PageGraphBlockedRules() = default;

void PageGraphBlockedRules::ResourceLoadComplete(content::RenderFrameHost* frame,
                                                 const content::ResourceLoadInfo& info) {
  if (info.net_error != net::ERR_BLOCKED_BY_CLIENT || !frame ||
      !base::FeatureList::IsEnabled(kPageGraph) || !g_zelko_browser_process) {
    return;
  }
  talvex_shields::AdBlockService* service = g_zelko_browser_process->GetAdBlockService();
  if (!service) {
    return;
  }
  const GURL& url = info.original_url;
  // URL, type and tab host are bound by value, so the lookup needs nothing from this object. The
  // weak pointer drops the reply if the tab goes away first. `frame` travels as a plain pointer
  // and may no longer be valid when OnRule gets it.
  service->task_runner()->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(&DecidingRule, service->request_checker(), url, info.resource_type,
                     web_contents()->GetLastCommittedURL().host()),
      base::BindOnce(&PageGraphBlockedRules::OnRule, weak_factory_.GetWeakPtr(), frame,
                     url.spec()));
}

void PageGraphBlockedRules::OnRule(content::RenderFrameHost* frame, std::string url,
                                   std::optional<std::string> rule) {
  if (!rule) {
    return;
  }
  // Only a frame the tab still has.
  bool alive = false;
  // The address is only compared with those of the tab's current frames. Using `frame` before a
  // match could touch a frame destroyed during the lookup.
  web_contents()->ForEachRenderFrameHost(
      [&](content::RenderFrameHost* candidate) { alive = alive || candidate == frame; });
  if (!alive) {
    return;
  }
  mojo::Remote<page_graph::mojom::PageGraphDevTools> agent;
  frame->GetRemoteAssociatedInterface(agent.BindNewPipeAndPassReceiver());
  agent->RecordBlockingRule(url, *rule);
}

WEB_CONTENTS_USER_DATA_KEY_IMPL(PageGraphBlockedRules);
