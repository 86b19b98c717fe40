#include "content/public/browser/web_ui.h"

#include <utility>

#include "base/logging.h"
#include "content/browser/bad_message.h"
#include "content/browser/webui/web_ui_url_loader_factory.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui_browser_interface_broker_registry.h"
#include "content/public/browser/web_ui_controller.h"
#include "content/public/browser/web_ui_message_handler.h"
#include "content/public/common/content_client.h"
#include "content/public/browser/web_ui_controller_factory.h"
#include "content/public/common/web_ui_message_limits.h"
#include "url/url_util.h"

namespace content {
namespace {

WebUIControllerFactory* g_factory = nullptr;

}  // namespace

// static
void WebUIControllerFactory::RegisterFactory(WebUIControllerFactory* factory) {
  EnsureSchemeRegistered();
  g_factory = factory;
}

// static
WebUIControllerFactory* WebUIControllerFactory::Get() {
  return g_factory;
}

// static
void WebUIControllerFactory::EnsureSchemeRegistered() {
  // Tests may reset the registry, so this looks every time.
  for (const char* scheme : {WebUIURLLoaderFactory::kScheme, WebUIURLLoaderFactory::kUntrustedScheme}) {
    if (!url::IsStandardScheme(scheme)) {
      const bool added = url::AddStandardScheme(scheme);
      DCHECK(added);
    }
  }
}

// static
std::unique_ptr<WebUI> WebUI::CreateForURL(WebContents* web_contents, const GURL& url) {
  if (!url.SchemeIs(WebUIURLLoaderFactory::kScheme) || !g_factory) {
    return nullptr;
  }
  auto web_ui = std::make_unique<WebUI>(web_contents, url);
  web_ui->controller_ = g_factory->CreateWebUIControllerForURL(web_ui.get(), url);
  if (!web_ui->controller_) {
    return nullptr;
  }
  // The embedder's brokers for this kind of page, asked afresh for each
  // page (a few names), so a client that tests swap in is always the one
  // asked.
  ContentClient* content_client = GetContentClient();
  if (ContentBrowserClient* client = content_client ? content_client->browser() : nullptr) {
    WebUIBrowserInterfaceBrokerRegistry registry;
    client->RegisterWebUIInterfaceBrokers(registry);
    registry.AddBinders(*web_ui);
  }
  return web_ui;
}

WebUI::WebUI(WebContents* web_contents, const GURL& url) : web_contents_(web_contents), url_(url) {}

WebUI::~WebUI() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Handlers end what they observe for the page before anything goes.
  DisallowJavascriptOnAllHandlers();
  host_receiver_.reset();
  page_.reset();
  // The controller's handlers may still use the registry as they go; the
  // controller may hold pointers to the message handlers, which go last.
  controller_.reset();
  message_callbacks_.clear();
  handlers_.clear();
}

void WebUI::AddMessageHandler(std::unique_ptr<WebUIMessageHandler> handler) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!handler) {
    return;
  }
  handler->set_web_ui(this);
  handler->RegisterMessages();
  handlers_.push_back(std::move(handler));
}

void WebUI::RegisterMessageCallback(std::string_view message, MessageCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  message_callbacks_.insert_or_assign(std::string(message), std::move(callback));
}

void WebUI::ProcessWebUIMessage(const GURL& source_url, const std::string& message,
                                base::Value::List arguments) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = message_callbacks_.find(message);
  if (it == message_callbacks_.end()) {
    LOG(WARNING) << "WebUI " << url_.spec() << " has no handler for the message \"" << message
                 << "\" from " << source_url.spec();
    return;
  }
  // A copy: the callback may register or replace callbacks as it runs.
  MessageCallback callback = it->second;
  callback.Run(arguments);
}

bool WebUI::CanCallJavascript() const {
  return page_.is_bound() && page_.is_connected() && IsFromCommittedPage();
}

void WebUI::CallJavascriptFunctionUnsafe(std::string_view function_name,
                                         base::Value::List arguments) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!CanCallJavascript()) {
    VLOG(1) << "WebUI " << url_.spec() << " dropped a call of " << function_name
            << ": the page is not there";
    return;
  }
  if (!IsValidWebUIFunctionPath(function_name) || !WebUIMessageArgumentsFit(arguments)) {
    LOG(ERROR) << "WebUI " << url_.spec() << " dropped a call of " << function_name
               << ": not a function path, or values past the limits";
    return;
  }
  page_->CallJavascriptFunction(std::string(function_name), std::move(arguments));
}

void WebUI::BindWebUIHost(RenderFrameHost* frame,
                          mojo::PendingReceiver<mojom::WebUIHost> receiver) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!(bindings_ & kBindingsMessages)) {
    // The page talks over message pipes only; its script's messages go
    // nowhere (the renderer did nothing wrong in sending them).
    VLOG(1) << "WebUI " << url_.spec() << " takes no page messages";
    return;
  }
  OnPageGone();
  host_receiver_.reset();
  page_.reset();
  page_set_ = false;
  host_process_id_ = frame->GetProcessId();
  host_frame_id_ = frame->GetFrameTreeNodeId();
  host_navigation_id_ = frame->GetLastCommittedNavigationId();
  host_receiver_.Bind(std::move(receiver));
  host_receiver_.set_disconnect_handler(
      base::BindOnce(&WebUI::OnPageGone, weak_factory_.GetWeakPtr()));
}

bool WebUI::IsFromCommittedPage() const {
  RenderFrameHost* frame = RenderFrameHost::FromID(host_process_id_, host_frame_id_);
  return frame && frame == web_contents_->GetPrimaryMainFrame() &&
         web_contents_->GetWebUI() == this &&
         frame->GetLastCommittedNavigationId() == host_navigation_id_ &&
         !frame->IsErrorDocument();
}

void WebUI::SetPage(mojo::PendingRemote<mojom::WebUIPage> page) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (page_set_ || !page.is_valid()) {
    bad_message::ReceivedBadMessage(host_process_id_,
                                    bad_message::BadMessageReason::kWebUIPageSetTwice);
    host_receiver_.ReportBadMessage("The page's end was handed over twice");
    return;
  }
  page_set_ = true;
  page_.Bind(std::move(page));
  page_.set_disconnect_handler(base::BindOnce(&WebUI::OnPageGone, weak_factory_.GetWeakPtr()));
}

void WebUI::Send(const std::string& message, base::Value::List arguments) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The renderer checks both before it sends: one that sends more is not
  // keeping its own rules.
  if (!IsValidWebUIMessageName(message) || !WebUIMessageArgumentsFit(arguments)) {
    bad_message::ReceivedBadMessage(host_process_id_,
                                    bad_message::BadMessageReason::kWebUIMessageOutOfLimits);
    host_receiver_.ReportBadMessage("A page message past the limits");
    return;
  }
  // A message still in flight when the document went belongs to no page.
  if (!IsFromCommittedPage()) {
    VLOG(1) << "WebUI " << url_.spec() << " dropped \"" << message << "\" of a document gone";
    return;
  }
  ProcessWebUIMessage(web_contents_->GetPrimaryMainFrame()->GetLastCommittedURL(), message,
                      std::move(arguments));
}

void WebUI::OnPageGone() {
  DisallowJavascriptOnAllHandlers();
}

void WebUI::DisallowJavascriptOnAllHandlers() {
  for (const std::unique_ptr<WebUIMessageHandler>& handler : handlers_) {
    handler->DisallowJavascript();
  }
}

}  // namespace content
