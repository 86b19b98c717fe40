#include "browser/net/zelko_service_key_network_delegate_helper.h"

#include <string>
#include <vector>

#include "components/zelko_component_updater/zelko_services_key.h"
#include "net/base/net_errors.h"
#include "net/http/http_request_headers.h"
#include "zelko_domains/service_domains.h"

namespace zelko {
namespace {

const std::vector<std::string>& ServiceKeyHosts() {
  // The product's production and development endpoints of the service are
  // one URL, so its host is listed for both.
  static const std::vector<std::string>* const kHosts = [] {
    const std::string service_host = GURL(zelko_domains::kExtensionUpdateServiceUrl).host();
    return new std::vector<std::string>{kUpstreamExtensionUpdateHost, service_host,
                                        service_host};
  }();
  return *kHosts;
}

}  // namespace

int OnBeforeStartTransaction_ServicesKey(net::HttpRequestHeaders* headers,
                                         const HookContinuation& /*next*/,
                                         std::shared_ptr<ZelkoRequestInfo> ctx) {
  if (!headers || !ctx->request_url.SchemeIs("https")) {
    return net::OK;
  }
  const std::string& key = zelko_component_updater::GetZelkoServicesKey();
  if (key.empty()) {
    return net::OK;
  }
  for (const std::string& host : ServiceKeyHosts()) {
    if (ctx->request_url.DomainIs(host)) {
      headers->SetHeader(zelko_component_updater::kZelkoServiceKeyHeader, key);
      break;
    }
  }
  return net::OK;
}

}  // namespace zelko
