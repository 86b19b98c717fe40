#include "content/browser/renderer_host/frame_loader.h"

#include <algorithm>

#include <utility>

#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "content/browser/client_hints/client_hints.h"
#include "content/browser/loader/cookie_url_loader_factory.h"
#include "content/browser/loader/subresource_scanner.h"
#include "content/browser/loader/throttling_url_loader_factory.h"
#include "content/browser/webui/web_ui_url_loader_factory.h"
#include "content/browser/renderer_host/navigation_request.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/common/content_client.h"
#include "content/public/common/web_preferences.h"
#include "net/base/net_errors.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "net/cookies/canonical_cookie.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "net/url_request/redirect_info.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "services/network/public/cpp/url_loader_factory_builder.h"
#include "services/network/public/cpp/url_response_head.h"

namespace content {
namespace {

constexpr net::NetworkTrafficAnnotationTag kPageLoadAnnotation =
    net::DefineNetworkTrafficAnnotation("frame_loader", R"(
      semantics { sender: "Content layer" description: "Loads a page and what it references." }
      policy { cookies_allowed: YES })");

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

// The jar and SameSite standing of one request of the frame `frame_tree_node_id`:
// its top-level site is the request's own URL for a main-frame navigation,
// else the URL the tab's main frame shows.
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
  if (!access.options.same_site) {
    if (client->IsEphemeralStorageEnabledForThirdParty(web_contents->GetBrowserContext(), top,
                                                       request.url)) {
      access.jar = CookieJarKey::EphemeralThirdParty(GetEphemeralStorageDomain(top));
    }
    return access;
  }
  if (std::optional<base::UnguessableToken> token = client->GetEphemeralStorageToken(
          web_contents->GetPrimaryMainFrame(), url::Origin::Create(top))) {
    access.jar = CookieJarKey::FirstPartyEphemeral(*token);
  }
  return access;
}

WebContents* TabOfFrameTreeNode(int frame_tree_node_id) {
  return WebContents::FromFrameTreeNodeId(frame_tree_node_id);
}

// The embedder's throttles of one load of the frame; none once its tab is
// gone.
std::vector<std::unique_ptr<URLLoaderThrottle>> ThrottlesForFrameRequest(
    int frame_tree_node_id, const network::ResourceRequest& request) {
  ContentClient* client = GetContentClient();
  WebContents* web_contents = WebContents::FromFrameTreeNodeId(frame_tree_node_id);
  if (!client || !client->browser() || !web_contents) {
    return {};
  }
  return client->browser()->CreateURLLoaderThrottles(
      request, web_contents->GetBrowserContext(),
      base::BindRepeating(&TabOfFrameTreeNode, frame_tree_node_id), frame_tree_node_id);
}

}  // namespace

scoped_refptr<network::SharedURLLoaderFactory> CreateFrameURLLoaderFactory(
    RenderFrameHost* frame, ContentBrowserClient::URLLoaderFactoryType type,
    const url::Origin& initiator, std::optional<int64_t> navigation_id) {
  BrowserContext* context = frame->GetBrowserContext();
  network::URLLoaderFactoryBuilder builder;
  ContentClient* client = GetContentClient();
  if (client && client->browser()) {
    const bool navigation = type == ContentBrowserClient::URLLoaderFactoryType::kNavigation;
    client->browser()->WillCreateURLLoaderFactory(
        context, frame, navigation ? -1 : frame->GetProcessId(), type, initiator,
        navigation_id, builder, /*navigation_response_task_runner=*/nullptr);
  }
  // Innermost: the partition's cookies go on each hop the proxies send.
  StoragePartition* partition = context->GetDefaultStoragePartition();
  auto with_cookies = base::MakeRefCounted<CookieURLLoaderFactory>(
      partition->GetCookieManager()->GetWeakPtr(),
      base::BindRepeating(&CookieAccessForFrameRequest, frame->GetFrameTreeNodeId()),
      partition->GetNetworkURLLoaderFactory());
  // Internal pages are served by the browser itself, never by the network.
  auto with_internal_pages = base::MakeRefCounted<WebUIURLLoaderFactory>(
      frame->GetFrameTreeNodeId(), std::move(with_cookies));
  scoped_refptr<network::SharedURLLoaderFactory> chain =
      std::move(builder).Finish(std::move(with_internal_pages));
  if (!client || !client->browser()) {
    return chain;
  }
  // Outermost: the embedder's throttles see each load before any proxy.
  return base::MakeRefCounted<ThrottlingURLLoaderFactory>(
      base::BindRepeating(&ThrottlesForFrameRequest, frame->GetFrameTreeNodeId()),
      std::move(chain));
}

struct FrameLoader::Load {
  std::unique_ptr<network::SimpleURLLoader> loader;
  ResourceLoadInfo info;
  bool ended = false;
};

FrameLoader::FrameLoader(WebContents* web_contents, RenderFrameHost* frame,
                         const NavigationController::LoadURLParams& params, int depth)
    : web_contents_(web_contents), frame_(frame), params_(params), depth_(depth) {}

FrameLoader::~FrameLoader() = default;

std::unique_ptr<FrameLoader::Load> FrameLoader::MakeLoad(
    const GURL& url, ResourceType type, const std::optional<url::Origin>& initiator,
    const GURL& referrer) {
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = url;
  request->resource_type = static_cast<int>(type);
  request->request_initiator = initiator;
  request->referrer = referrer;
  // The document's sub-resources belong to the tab's top-level page.
  const url::Origin& top_frame_origin =
      web_contents_->GetPrimaryMainFrame()->GetLastCommittedOrigin();
  request->site_for_cookies = top_frame_origin.opaque() ? GURL() : top_frame_origin.GetURL();
  ClientHints::AddRequestHeaders(web_contents_->GetBrowserContext(), url, top_frame_origin,
                                 &request->headers);
  request->trusted_params = network::ResourceRequest::TrustedParams{net::IsolationInfo::Create(
      net::IsolationInfo::RequestType::kOther, top_frame_origin,
      frame_->GetLastCommittedOrigin(), request->site_for_cookies)};
  auto load = std::make_unique<Load>();
  load->info.request_id = NextResourceRequestId();
  load->info.original_url = url;
  load->info.final_url = url;
  load->info.resource_type = type;
  load->info.request_destination = RequestDestinationForResourceType(type);
  load->info.method = request->method;
  load->loader = network::SimpleURLLoader::Create(std::move(request), kPageLoadAnnotation);
  load->loader->SetAllowHttpErrorResults(true);
  load->loader->SetOnRedirectCallback(base::BindRepeating(
      &FrameLoader::OnRedirect, weak_factory_.GetWeakPtr(), load.get()));
  return load;
}

base::WeakPtr<NavigationHandle> FrameLoader::Start() {
  navigation_ = std::make_unique<NavigationRequest>(
      web_contents_, frame_, params_,
      base::BindOnce(&FrameLoader::OnNavigationDone, weak_factory_.GetWeakPtr()));
  base::WeakPtr<NavigationHandle> handle = navigation_->GetWeakHandle();
  ++pending_;
  navigation_->Start();
  return handle;
}

void FrameLoader::OnRedirect(Load* load, const GURL& url_before,
                             const net::RedirectInfo& redirect_info,
                             const network::mojom::URLResponseHead& head) {
  ResourceLoadInfo::Redirect redirect;
  redirect.url = redirect_info.new_url;
  redirect.status_code = redirect_info.status_code;
  // A proxy's own redirects say that they are not the server's.
  redirect.by_embedder =
      head.headers && head.headers->HasHeader("Non-Authoritative-Reason");
  load->info.redirects.push_back(redirect);
  load->info.final_url = redirect_info.new_url;
}

void FrameLoader::AbortLoads() {
  auto weak = weak_factory_.GetWeakPtr();
  for (size_t i = 0; i < subresources_.size(); ++i) {
    Load* load = subresources_[i].get();
    if (load->ended) {
      continue;
    }
    load->ended = true;
    load->loader.reset();
    load->info.net_error = net::ERR_ABORTED;
    web_contents_->OnResourceLoadComplete(frame_, load->info);
    if (!weak) {
      return;
    }
  }
}

void FrameLoader::Finish(Load* load, const std::optional<std::string>& body) {
  load->ended = true;
  load->info.net_error = load->loader->NetError();
  if (const network::mojom::URLResponseHead* head = load->loader->ResponseInfo()) {
    load->info.mime_type = head->mime_type;
    if (head->headers) {
      load->info.http_status_code = head->headers->response_code();
    }
  }
  if (body && depth_ == 0 && load->info.net_error == 0) {
    web_contents_->OnMainDocumentResourceLoaded(load->info.final_url, *body);
  }
  load->info.body_length = body ? static_cast<int64_t>(body->size()) : 0;
  load->info.raw_body_bytes = load->info.body_length;
  load->info.total_received_bytes = load->info.body_length;
  if (const network::mojom::URLResponseHead* head = load->loader->ResponseInfo();
      head && head->headers) {
    load->info.total_received_bytes += static_cast<int64_t>(head->headers->ToString().size());
  }
  web_contents_->OnResourceLoadComplete(frame_, load->info);
}

void FrameLoader::OnNavigationDone(std::optional<std::string> document) {
  --pending_;
  const std::string& mime = navigation_->load_info().mime_type;
  if (document && depth_ == 0) {
    web_contents_->OnMainDocumentLoaded(mime, *document);
  }
  if (document && (mime.empty() || mime == "text/html")) {
    auto weak = weak_factory_.GetWeakPtr();
    html_ = *document;
    LoadSubresources(*document);
    if (!weak) {
      return;
    }
  }
  MaybeDone();
}

void FrameLoader::LoadSubresources(const std::string& document) {
  const GURL& document_url = frame_->GetLastCommittedURL();
  const url::Origin& origin = frame_->GetLastCommittedOrigin();
  for (const SubresourceReference& reference : FindSubresourceReferences(document, document_url)) {
    if (reference.type == ResourceType::kSubFrame) {
      web_contents_->NavigateChildFrame(frame_, reference.url, depth_ + 1);
      continue;
    }
    if (!subresource_factory_) {
      subresource_factory_ = CreateFrameURLLoaderFactory(
          frame_, ContentBrowserClient::URLLoaderFactoryType::kDocumentSubResource, origin,
          std::nullopt);
    }
    subresources_.push_back(MakeLoad(
        reference.url, reference.type, origin,
        ReferrerForRequest(web_contents_->GetBrowserContext(), reference.url, document_url,
                           Referrer(document_url, network::mojom::ReferrerPolicy::kDefault))
            .url));
    Load* load = subresources_.back().get();
    ++pending_;
    load->loader->DownloadToString(
        subresource_factory_.get(),
        base::BindOnce(&FrameLoader::OnSubresourceLoaded, weak_factory_.GetWeakPtr(), load),
        kMaxBodySize);
  }
}

void FrameLoader::OnSubresourceLoaded(Load* load, std::optional<std::string> body) {
  --pending_;
  if (load->info.resource_type == ResourceType::kScript) {
    const bool loaded = body && load->loader->NetError() == net::OK;
    scripts_.push_back(mojom::ScriptResource::New(load->info.original_url.spec(), loaded,
                                                  loaded ? *body : std::string()));
  }
  auto weak = weak_factory_.GetWeakPtr();
  Finish(load, body);
  if (!weak) {
    return;
  }
  MaybeDone();
}

void FrameLoader::MaybeDone() {
  if (pending_ > 0 || done_) {
    return;
  }
  done_ = true;
  if (html_ && frame_->HasRenderer()) {
    CommitInRenderer();
    return;
  }
  Done();
}

void FrameLoader::CommitInRenderer() {
  auto params = mojom::CommitNavigationParams::New();
  params->url = frame_->GetLastCommittedURL().spec();
  params->origin = frame_->GetLastCommittedOrigin().Serialize();
  params->html = std::move(*html_);
  html_.reset();
  params->scripts = std::move(scripts_);
  params->is_main_frame = frame_->IsInPrimaryMainFrame();
  RenderFrameHost* top = frame_;
  while (top->GetParent()) {
    top = top->GetParent();
  }
  params->top_origin = top->GetLastCommittedOrigin().Serialize();
  // The tab's preferences, as they stand for its current page.
  const WebPreferences& prefs = web_contents_->GetOrCreateWebPreferences();
  params->web_preferences = mojom::WebPreferences::New();
  params->web_preferences->preferred_color_scheme =
      prefs.preferred_color_scheme == WebPreferences::PreferredColorScheme::kDark
          ? mojom::PreferredColorScheme::kDark
          : mojom::PreferredColorScheme::kLight;
  params->web_preferences->allow_non_empty_navigator_plugins =
      prefs.allow_non_empty_navigator_plugins;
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
  web_contents_->OnFrameLoaderDone(this);
}

}  // namespace content
