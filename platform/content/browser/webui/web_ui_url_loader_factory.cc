#include "content/browser/webui/web_ui_url_loader_factory.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "base/memory/weak_ptr.h"
#include "base/task/sequenced_task_runner.h"
#include "content/browser/webui/shared_resources_data_source.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/url_data_source.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui_data_source.h"
#include "content/public/browser/webui_config.h"
#include "content/public/common/resource_type.h"
#include "net/base/net_errors.h"
#include "net/http/http_response_headers.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/url_response_head.h"
#include "url/origin.h"

namespace content {
namespace {

class WebUIURLLoader : public network::URLLoader {
 public:
  explicit WebUIURLLoader(network::URLLoaderClient* client) : client_(client) {}

  // Posts the response (or, without a body, the failure `error`).
  void Deliver(std::optional<std::string> body, std::string mime_type, int error) {
    if (body && body->size() > kMaxBodyBytes) {
      body.reset();
    }
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&WebUIURLLoader::Respond, weak_factory_.GetWeakPtr(),
                                  std::move(body), std::move(mime_type), error));
  }

  base::WeakPtr<WebUIURLLoader> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

  // network::URLLoader: bodies are sent whole, at once.
  void PauseReadingBodyFromNet() override {}
  void ResumeReadingBodyFromNet() override {}

 private:
  void Respond(std::optional<std::string> body, std::string mime_type, int error) {
    if (!body) {
      client_->OnComplete(network::URLLoaderCompletionStatus(error));
      return;
    }
    auto head = std::make_unique<network::mojom::URLResponseHead>();
    head->headers = base::MakeRefCounted<net::HttpResponseHeaders>(
        "HTTP/1.1 200 OK\r\nContent-Type: " + mime_type + "\r\n\r\n");
    head->mime_type = mime_type;
    head->content_length = static_cast<int64_t>(body->size());
    client_->OnReceiveResponse(std::move(head));
    // The client may have ended the load while it heard the response.
    base::WeakPtr<WebUIURLLoader> alive = weak_factory_.GetWeakPtr();
    client_->OnReceiveData(*body);
    if (alive) {
      client_->OnComplete(network::URLLoaderCompletionStatus(net::OK));
    }
  }

  // Larger answers are refused: no internal page or icon comes near it.
  static constexpr size_t kMaxBodyBytes = 32u << 20;

  network::URLLoaderClient* const client_;
  base::WeakPtrFactory<WebUIURLLoader> weak_factory_{this};
};

// A document of another internal host may load from a source that serves
// every internal page.
bool MayLoadShared(const network::ResourceRequest& request) {
  return request.request_initiator && !request.request_initiator->opaque() &&
         request.request_initiator->scheme() == WebUIURLLoaderFactory::kScheme;
}

// Whether `request` may read an internal page: a navigation may (an
// untrusted page's in a child frame too), and so may a document of the
// page's own host.
bool MayLoad(const network::ResourceRequest& request) {
  const auto type = static_cast<ResourceType>(request.resource_type);
  if (type == ResourceType::kMainFrame ||
      (type == ResourceType::kSubFrame &&
       request.url.SchemeIs(WebUIURLLoaderFactory::kUntrustedScheme))) {
    return true;
  }
  return request.request_initiator &&
         request.request_initiator->IsSameOriginWith(url::Origin::Create(request.url));
}

RenderFrameHost* FrameOfTreeNode(WebContents* web_contents, int frame_tree_node_id) {
  RenderFrameHost* found = nullptr;
  web_contents->ForEachRenderFrameHost([&](RenderFrameHost* frame) {
    if (frame->GetFrameTreeNodeId() == frame_tree_node_id) {
      found = frame;
    }
  });
  return found;
}

// A navigation to a page whose source names its ancestors: never at the
// top of a tab, and in a frame only when every document above it is one
// of them.
bool AncestorsAllow(const WebUIDataSource& source, const network::ResourceRequest& request,
                    WebContents* web_contents, int frame_tree_node_id) {
  const auto type = static_cast<ResourceType>(request.resource_type);
  if (source.frame_ancestors().empty() ||
      (type != ResourceType::kMainFrame && type != ResourceType::kSubFrame)) {
    return true;
  }
  RenderFrameHost* frame = FrameOfTreeNode(web_contents, frame_tree_node_id);
  if (type == ResourceType::kMainFrame || !frame || !frame->GetParent()) {
    return false;
  }
  for (RenderFrameHost* ancestor = frame->GetParent(); ancestor; ancestor = ancestor->GetParent()) {
    const url::Origin origin = ancestor->GetLastCommittedOrigin();
    if (std::find(source.frame_ancestors().begin(), source.frame_ancestors().end(), origin) ==
        source.frame_ancestors().end()) {
      return false;
    }
  }
  return true;
}

}  // namespace

WebUIURLLoaderFactory::WebUIURLLoaderFactory(int frame_tree_node_id,
                                             scoped_refptr<network::SharedURLLoaderFactory> next)
    : frame_tree_node_id_(frame_tree_node_id), next_(std::move(next)) {}

WebUIURLLoaderFactory::~WebUIURLLoaderFactory() = default;

std::unique_ptr<network::URLLoader> WebUIURLLoaderFactory::CreateLoaderAndStart(
    const network::ResourceRequest& request,
    const net::MutableNetworkTrafficAnnotationTag& traffic_annotation,
    network::URLLoaderClient* client) {
  if (!request.url.SchemeIs(kScheme) && !request.url.SchemeIs(kUntrustedScheme)) {
    return next_->CreateLoaderAndStart(request, traffic_annotation, client);
  }
  auto loader = std::make_unique<WebUIURLLoader>(client);
  WebContents* web_contents = WebContents::FromFrameTreeNodeId(frame_tree_node_id_);
  BrowserContext* context = web_contents ? web_contents->GetBrowserContext() : nullptr;
  WebUIDataSource* source = WebUIDataSource::Find(context, WebUIDataSource::KeyFor(request.url));
  // An untrusted page's source is set up by its configuration when the
  // page is first asked for in this context.
  if (!source && request.url.SchemeIs(kUntrustedScheme)) {
    if (WebUIConfig* config = WebUIConfigMap::GetInstance().GetConfig(context, request.url)) {
      config->SetUpDataSource(context);
      source = WebUIDataSource::Find(context, WebUIDataSource::KeyFor(request.url));
    }
  }
  // The shared sources serve "redoze://" pages only.
  URLDataSource* shared = source || !request.url.SchemeIs(kScheme)
                              ? nullptr
                              : URLDataSource::Find(context, request.url.host());
  // The style sheets every internal page shares, for every context.
  if (!shared && !source && request.url.SchemeIs(kScheme) &&
      request.url.host() == SharedResourcesDataSource::kHost) {
    shared = SharedResourcesDataSource::Get();
  }
  const bool may_load =
      MayLoad(request) ||
      (shared && shared->ShouldServeToOtherInternalPages() && MayLoadShared(request));
  if (!may_load) {
    loader->Deliver(std::nullopt, std::string(), net::ERR_ACCESS_DENIED);
    return loader;
  }
  if (source && !AncestorsAllow(*source, request, web_contents, frame_tree_node_id_)) {
    loader->Deliver(std::nullopt, std::string(), net::ERR_BLOCKED_BY_RESPONSE);
    return loader;
  }
  if (shared) {
    const std::string mime_type = shared->GetMimeType(request.url);
    shared->StartDataRequest(
        request.url,
        base::BindOnce(
            [](base::WeakPtr<WebUIURLLoader> loader, std::string mime_type,
               std::optional<std::string> body) {
              if (loader) {
                loader->Deliver(std::move(body), std::move(mime_type), net::ERR_FILE_NOT_FOUND);
              }
            },
            loader->GetWeakPtr(), mime_type));
    return loader;
  }
  std::string path = request.url.path();
  if (!path.empty() && path.front() == '/') {
    path.erase(0, 1);
  }
  std::optional<std::string> body = source ? source->GetResource(path) : std::nullopt;
  loader->Deliver(std::move(body), WebUIDataSource::GetMimeType(path), net::ERR_FILE_NOT_FOUND);
  return loader;
}

}  // namespace content
