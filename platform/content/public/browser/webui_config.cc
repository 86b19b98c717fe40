/*
 * Keeps one process-wide list of page configurations, at most one per host, and finds the one that
 * answers a URL. Registration filters what enters the list; lookup scans it in order and lets the
 * matching configuration decide whether it is on for the context.
 */
#include "content/public/browser/webui_config.h"

#include <utility>

#include "base/logging.h"
#include "content/browser/webui/web_ui_url_loader_factory.h"
#include "url/gurl.h"

namespace content {

WebUIConfig::WebUIConfig(std::string_view scheme, std::string_view host)
    : scheme_(scheme), host_(host) {}

WebUIConfig::~WebUIConfig() = default;

bool WebUIConfig::IsWebUIEnabled(BrowserContext* context) {
  return true;
}

// static
WebUIConfigMap& WebUIConfigMap::GetInstance() {
  // Lives for the process: configurations are asked until its end.
  static WebUIConfigMap* map = new WebUIConfigMap();
  return *map;
}

WebUIConfigMap::WebUIConfigMap() = default;
WebUIConfigMap::~WebUIConfigMap() = default;

void WebUIConfigMap::AddUntrustedWebUIConfig(std::unique_ptr<WebUIConfig> config) {
  // The null test comes first because the other two read through `config`.
  if (!config || config->scheme() != WebUIURLLoaderFactory::kUntrustedScheme ||
      config->host().empty()) {
    LOG(ERROR) << "not a configuration of an untrusted internal page";
    return;
  }
  for (std::unique_ptr<WebUIConfig>& existing : configs_) {
    if (existing->host() == config->host()) {
      // Assigning into the slot keeps the host's position but destroys the earlier configuration,
      // so pointers GetConfig() gave out for this host end here.
      existing = std::move(config);
      return;
    }
  }
  configs_.push_back(std::move(config));
}

WebUIConfig* WebUIConfigMap::GetConfig(BrowserContext* context, const GURL& url) const {
  if (!context || !url.is_valid()) {
    return nullptr;
  }
  for (const std::unique_ptr<WebUIConfig>& config : configs_) {
    if (url.SchemeIs(config->scheme()) && url.host() == config->host()) {
      // Hosts are unique in the list, so the first match settles it: a page that is off yields
      // null.
      return config->IsWebUIEnabled(context) ? config.get() : nullptr;
    }
  }
  return nullptr;
}

std::vector<std::string> WebUIConfigMap::GetUntrustedHosts() const {
  std::vector<std::string> hosts;
  for (const std::unique_ptr<WebUIConfig>& config : configs_) {
    hosts.push_back(config->host());
  }
  return hosts;
}

}  // namespace content
