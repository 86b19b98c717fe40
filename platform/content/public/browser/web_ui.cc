#include "content/public/browser/web_ui.h"

#include "content/browser/webui/web_ui_url_loader_factory.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/web_ui_browser_interface_broker_registry.h"
#include "content/public/browser/web_ui_controller.h"
#include "content/public/common/content_client.h"
#include "content/public/browser/web_ui_controller_factory.h"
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
  // The controller's handlers may still use the registry as they go.
  controller_.reset();
}

}  // namespace content
