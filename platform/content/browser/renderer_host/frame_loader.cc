#include "content/browser/renderer_host/frame_loader.h"

#include <algorithm>

#include <utility>

#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "content/browser/loader/cookie_url_loader_factory.h"
#include "content/browser/loader/http_auth_url_loader_factory.h"
#include "content/browser/loader/throttling_url_loader_factory.h"
#include "content/browser/webui/web_ui_url_loader_factory.h"
#include "content/browser/renderer_host/navigation_request.h"
#include "content/browser/renderer_host/net_error_page.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_ui_data_source.h"
#include "content/public/browser/web_contents.h"
#include "content/public/common/content_client.h"
#include "content/public/common/web_preferences.h"
#include "net/base/net_errors.h"
#include "net/http/http_response_headers.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "net/cookies/canonical_cookie.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "net/url_request/redirect_info.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "services/network/public/cpp/url_loader_factory_builder.h"
#include "services/network/public/cpp/url_response_head.h"
#include "url/url_constants.h"

namespace content {
namespace {

int64_t g_next_navigation_id = 1;
int64_t g_next_request_id = 1;

}  // namespace

int64_t NextNavigationId() {
  return g_next_navigation_id++;
}

int64_t NextResourceRequestId() {
  return g_next_request_id++;
}

namespace {

RenderFrameHost* FrameOfTreeNode(const WebContents& web_contents, int frame_tree_node_id) {
  RenderFrameHost* found = nullptr;
  web_contents.ForEachRenderFrameHost([&](RenderFrameHost* frame) {
    if (frame->GetFrameTreeNodeId() == frame_tree_node_id) {
      found = frame;
    }
  });
  return found;
}

// A history step, a reload, or any other way to a document.
mojom::DocumentNavigationType DocumentNavigationTypeOf(const NavigationRequest& navigation) {
  if (navigation.GetPageTransition() & ui::PAGE_TRANSITION_FORWARD_BACK) {
    return mojom::DocumentNavigationType::kBackForward;
  }
  if (navigation.GetReloadType() != ReloadType::NONE) {
    return mojom::DocumentNavigationType::kReload;
  }
  return mojom::DocumentNavigationType::kNavigate;
}

// The redirects of `chain` (the request's URL first, the document's last),
// or 0 when one of them is of another origin than the document.
int32_t SameOriginRedirectCount(const std::vector<GURL>& chain) {
  if (chain.size() < 2) {
    return 0;
  }
  const url::Origin document = url::Origin::Create(chain.back());
  for (const GURL& url : chain) {
    if (!document.IsSameOriginWith(url::Origin::Create(url))) {
      return 0;
    }
  }
  return static_cast<int32_t>(chain.size() - 1);
}

}  // namespace

// The top-level site of a request is its own URL for a main-frame
// navigation, else the URL the tab's main frame shows.
std::optional<CookieAccess> CookieAccessForFrameRequest(int frame_tree_node_id,
                                                        const network::ResourceRequest& request) {
  WebContents* web_contents = WebContents::FromFrameTreeNodeId(frame_tree_node_id);
  const bool top_level = request.resource_type == static_cast<int>(ResourceType::kMainFrame);
  GURL top = top_level || !web_contents ? request.url : web_contents->GetLastCommittedURL();
  if (!top.is_valid()) {
    top = request.url;
  }
  CookieAccess access;
  access.options.same_site = net::registry_controlled_domains::SameDomainOrHost(
      request.url, top, net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES);
  access.options.top_level_safe_navigation = top_level && request.method == "GET";
  access.partition_key = net::CookiePartitionKeyForURL(top);
  ContentBrowserClient* client = GetContentClient() ? GetContentClient()->browser() : nullptr;
  if (!client || !web_contents) {
    return access;
  }
  BrowserContext* context = web_contents->GetBrowserContext();
  if (!access.options.same_site) {
    if (client->IsEphemeralStorageEnabledForThirdParty(context, top, request.url)) {
      access.jar = CookieJarKey::EphemeralThirdParty(GetEphemeralStorageDomain(top));
    }
  } else if (std::optional<base::UnguessableToken> token = client->GetEphemeralStorageToken(
                 web_contents->GetPrimaryMainFrame(), url::Origin::Create(top))) {
    access.jar = CookieJarKey::FirstPartyEphemeral(*token);
  }
  // The embedder's one cookie rule for a frame holds for its loads as it
  // does for its script: a refused request neither sends nor stores any
  // cookie (each redirect hop is asked again).
  if (RenderFrameHost* frame = FrameOfTreeNode(*web_contents, frame_tree_node_id);
      frame && !client->AllowScriptCookieAccess(frame, request.url, top,
                                                access.jar.kind != CookieJarKey::Kind::kDefault)) {
    return std::nullopt;
  }
  return access;
}

namespace {

WebContents* TabOfFrameTreeNode(int frame_tree_node_id) {
  return WebContents::FromFrameTreeNodeId(frame_tree_node_id);
}

}  // namespace

// The embedder's throttles of one load of the frame; none once its tab is
// gone.
std::vector<std::unique_ptr<URLLoaderThrottle>> ThrottlesForFrameRequest(
    int frame_tree_node_id, std::optional<int64_t> navigation_id,
    base::WeakPtr<NavigationHandle> navigation, const network::ResourceRequest& request) {
  ContentClient* client = GetContentClient();
  WebContents* web_contents = WebContents::FromFrameTreeNodeId(frame_tree_node_id);
  if (!client || !client->browser() || !web_contents) {
    return {};
  }
  return client->browser()->CreateURLLoaderThrottles(
      request, web_contents->GetBrowserContext(),
      base::BindRepeating(&TabOfFrameTreeNode, frame_tree_node_id),
      navigation ? navigation->GetNavigationUIData() : nullptr, frame_tree_node_id, navigation_id);
}

namespace {

// The embedder's login delegate for a challenge of one of the frame's
// loads; none once its tab is gone.
std::unique_ptr<LoginDelegate> LoginDelegateForFrameRequest(
    int frame_tree_node_id, const net::AuthChallengeInfo& info,
    const network::ResourceRequest& request, scoped_refptr<net::HttpResponseHeaders> headers,
    bool first_auth_attempt, LoginAuthRequiredCallback callback) {
  ContentClient* client = GetContentClient();
  WebContents* web_contents = WebContents::FromFrameTreeNodeId(frame_tree_node_id);
  if (!client || !client->browser() || !web_contents) {
    return nullptr;
  }
  return client->browser()->CreateLoginDelegate(
      info, web_contents, /*request_id=*/0,
      request.resource_type == static_cast<int>(ResourceType::kMainFrame), request.url,
      std::move(headers), first_auth_attempt, std::move(callback));
}

}  // namespace

scoped_refptr<network::SharedURLLoaderFactory> CreateFrameURLLoaderFactory(
    RenderFrameHost* frame, ContentBrowserClient::URLLoaderFactoryType type,
    const url::Origin& initiator, std::optional<int64_t> navigation_id,
    base::WeakPtr<NavigationHandle> navigation, bool throttled) {
  BrowserContext* context = frame->GetBrowserContext();
  network::URLLoaderFactoryBuilder builder;
  ContentClient* client = GetContentClient();
  if (client && client->browser()) {
    const bool navigation = type == ContentBrowserClient::URLLoaderFactoryType::kNavigation;
    client->browser()->WillCreateURLLoaderFactory(
        context, frame, navigation ? -1 : frame->GetProcessId(), type, initiator,
        navigation_id, builder, /*navigation_response_task_runner=*/nullptr);
  }
  // Innermost: authentication challenges are answered with the session's
  // credentials or the embedder's login delegate.
  StoragePartition* partition = context->GetDefaultStoragePartition();
  auto with_auth = base::MakeRefCounted<HttpAuthURLLoaderFactory>(
      base::BindRepeating(
          [](base::WeakPtr<StoragePartition> partition) -> net::HttpAuthCache* {
            return partition ? partition->GetHttpAuthCache() : nullptr;
          },
          partition->GetWeakPtr()),
      base::BindRepeating(&LoginDelegateForFrameRequest, frame->GetFrameTreeNodeId()),
      partition->GetNetworkURLLoaderFactory());
  // Then the partition's cookies go on each hop the proxies send (and
  // each retry with credentials).
  auto with_cookies = base::MakeRefCounted<CookieURLLoaderFactory>(
      partition->GetCookieManager()->GetWeakPtr(),
      base::BindRepeating(&CookieAccessForFrameRequest, frame->GetFrameTreeNodeId()),
      std::move(with_auth));
  // Internal pages are served by the browser itself, never by the network.
  auto with_internal_pages = base::MakeRefCounted<WebUIURLLoaderFactory>(
      frame->GetFrameTreeNodeId(), std::move(with_cookies));
  scoped_refptr<network::SharedURLLoaderFactory> chain =
      std::move(builder).Finish(std::move(with_internal_pages));
  if (!client || !client->browser() || !throttled) {
    return chain;
  }
  // Outermost: the embedder's throttles see each load before any proxy.
  return base::MakeRefCounted<ThrottlingURLLoaderFactory>(
      base::BindRepeating(&ThrottlesForFrameRequest, frame->GetFrameTreeNodeId(), navigation_id,
                          std::move(navigation)),
      std::move(chain));
}

FrameLoader::FrameLoader(WebContents* web_contents, RenderFrameHost* frame,
                         const NavigationController::LoadURLParams& params, int depth)
    : web_contents_(web_contents), frame_(frame), params_(params), depth_(depth) {}

FrameLoader::~FrameLoader() = default;

base::WeakPtr<NavigationHandle> FrameLoader::Start() {
  navigation_ = std::make_unique<NavigationRequest>(
      web_contents_, frame_, params_,
      base::BindOnce(&FrameLoader::OnNavigationDone, weak_factory_.GetWeakPtr()));
  base::WeakPtr<NavigationHandle> handle = navigation_->GetWeakHandle();
  navigation_->Start();
  return handle;
}

void FrameLoader::AbortLoads() {
  frame_->AbortDocumentLoads();
}

void FrameLoader::OnNavigationDone(std::optional<std::string> document) {
  const std::string& mime = navigation_->load_info().mime_type;
  if (document && depth_ == 0) {
    web_contents_->OnMainDocumentLoaded(mime, *document);
  }
  if (document && (mime.empty() || mime == "text/html") && frame_->HasRenderer()) {
    response_end_ = base::TimeTicks::Now();
    html_ = std::move(*document);
    CommitInRenderer();
    return;
  }
  if (!document && navigation_->HasCommitted() && navigation_->IsErrorPage() &&
      frame_->HasRenderer()) {
    CommitErrorPageInRenderer();
    return;
  }
  Done();
}

void FrameLoader::CommitErrorPageInRenderer() {
  // The page a throttle gave (a warning), else the network error's own.
  const std::optional<std::string>& content = navigation_->GetErrorPageContent();
  html_ = content && !content->empty()
              ? *content
              : NetErrorPageHtml(navigation_->GetURL(), navigation_->GetNetErrorCode());
  is_error_page_ = true;
  CommitInRenderer();
}

void FrameLoader::CommitInRenderer() {
  auto params = mojom::CommitNavigationParams::New();
  params->url = frame_->GetLastCommittedURL().spec();
  params->origin = frame_->GetLastCommittedOrigin().Serialize();
  params->html = std::move(*html_);
  html_.reset();
  params->is_main_frame = frame_->IsInPrimaryMainFrame();
  params->is_error_page = is_error_page_;
  // A response's bytes are decoded by the renderer as they say; the
  // browser's own pages and a srcdoc are UTF-8 text already.
  const GURL& document_url = frame_->GetLastCommittedURL();
  if (navigation_ && !is_error_page_ && !document_url.SchemeIs(url::kAboutScheme) &&
      WebUIDataSource::KeyFor(document_url).empty()) {
    params->decode_as_served = true;
    params->charset = navigation_->response_charset();
  }
  // An error page has no referrer of its own.
  if (navigation_ && !is_error_page_ && navigation_->sent_referrer().is_valid()) {
    params->referrer = navigation_->sent_referrer().spec();
  }
  params->hidden = web_contents_->GetVisibility() != Visibility::kVisible;
  if (const net::HttpResponseHeaders* headers =
          navigation_ ? navigation_->GetResponseHeaders() : nullptr;
      headers && !is_error_page_) {
    base::Time modified;
    if (std::optional<std::string> value = headers->GetNormalizedHeader("last-modified");
        value && base::Time::FromString(*value, &modified) && !modified.is_null()) {
      params->last_modified_ms = modified.InMillisecondsFSinceUnixEpoch();
    }
  }
  RenderFrameHost* top = frame_;
  while (top->GetParent()) {
    top = top->GetParent();
  }
  params->top_origin = top->GetLastCommittedOrigin().Serialize();
  // An internal page's policy, as its host's data source sets it.
  const GURL& committed = frame_->GetLastCommittedURL();
  if (!is_error_page_ && !WebUIDataSource::KeyFor(committed).empty()) {
    if (const WebUIDataSource* source = WebUIDataSource::Find(web_contents_->GetBrowserContext(),
                                                              WebUIDataSource::KeyFor(committed))) {
      params->content_security_policy = source->GetContentSecurityPolicy();
    }
  }
  // The tab's preferences, as they stand for its current page.
  const WebPreferences& prefs = web_contents_->GetOrCreateWebPreferences();
  params->web_preferences = mojom::WebPreferences::New();
  params->web_preferences->preferred_color_scheme =
      prefs.preferred_color_scheme == WebPreferences::PreferredColorScheme::kDark
          ? mojom::PreferredColorScheme::kDark
          : mojom::PreferredColorScheme::kLight;
  params->web_preferences->allow_non_empty_navigator_plugins =
      prefs.allow_non_empty_navigator_plugins;
  // The tab's history as the document starts, with the state the page
  // left on the main frame's entry (a history navigation back to it).
  NavigationController& controller = web_contents_->GetController();
  params->history_length = std::max(1, controller.GetEntryCount());
  params->history_index =
      std::clamp(controller.GetLastCommittedEntryIndex(), 0, params->history_length - 1);
  const NavigationEntry* entry = controller.GetLastCommittedEntry();
  if (params->is_main_frame && !is_error_page_ && entry && entry->GetState()) {
    params->has_history_state = true;
    params->history_state = *entry->GetState();
  }
  // The entry's number for the document, and what the user left in the
  // form controls when it last showed one (back, forward, a reload).
  if (params->is_main_frame && !is_error_page_ && entry) {
    params->document_sequence_number = entry->GetDocumentSequenceNumber();
    params->form_state = entry->GetFormState();
  }
  if (navigation_ && !is_error_page_) {
    params->navigation_type = DocumentNavigationTypeOf(*navigation_);
    params->redirect_count = SameOriginRedirectCount(navigation_->GetRedirectChain());
    const NavigationRequest::Moments& moments = navigation_->moments();
    auto ticks = [](base::TimeTicks moment) {
      return moment.is_null() ? int64_t{0} : (moment - base::TimeTicks()).InMicroseconds();
    };
    params->navigation_start_us = ticks(moments.start);
    params->fetch_start_us = ticks(moments.fetch_start);
    params->redirect_end_us = ticks(moments.last_redirect);
    params->response_start_us = ticks(moments.response_start);
    params->response_end_us = ticks(response_end_);
  }
  frame_->CommitInRenderer(std::move(params), base::BindOnce(&FrameLoader::OnRendererDone,
                                                             weak_factory_.GetWeakPtr()));
}

void FrameLoader::OnRendererDone(mojom::FrameLoadReportPtr report) {
  if (report) {
    DocumentLoadReport load_report;
    load_report.url = frame_->GetLastCommittedURL();
    load_report.scripts_run = report->scripts_run;
    load_report.scripts_blocked = report->scripts_blocked;
    load_report.scripts_failed = report->scripts_failed;
    load_report.elements_hidden = report->elements_hidden;
    for (const auto& [name, count] : report->counters) {
      load_report.counters[name] = count;
    }
    load_report.console_errors = report->console_errors;
    for (int32_t type : report->blocked_content_types) {
      if (std::find(load_report.blocked_content_types.begin(),
                    load_report.blocked_content_types.end(),
                    type) == load_report.blocked_content_types.end()) {
        load_report.blocked_content_types.push_back(type);
      }
    }
    auto weak = weak_factory_.GetWeakPtr();
    web_contents_->OnDocumentLoadedInFrame(frame_, load_report);
    if (!weak) {
      return;
    }
  } else {
    // The renderer went away (or never started): the document never loaded.
    web_contents_->OnDocumentFailedInRenderer(frame_);
  }
  Done();
}

void FrameLoader::Done() {
  when_done_.RunAndReset();
  web_contents_->OnFrameLoaderDone(this);
}

}  // namespace content
