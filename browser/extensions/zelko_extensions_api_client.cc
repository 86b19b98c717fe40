/*
 * Decides which network requests stay hidden from extensions' web request observers and supplies
 * the token minter for the identity API. The custodian's hosts are macros, fixed when the browser
 * is built. A request is tested against the custodian's pages, then the local IPFS node's API, and
 * last the platform's own rules.
 */
#include "browser/extensions/zelko_extensions_api_client.h"

#include "base/strings/string_util.h"
#include "browser/extensions/api/identity/rozido_oauth_token_flow.h"
#include "components/ipfs/ipfs_utils.h"
#include "extensions/browser/api/web_request/web_request_info.h"
#include "url/origin.h"

namespace zelko_extensions {

const char* CustodianWebDomain() {
  return TALVEX_CUSTODIAN_WEB_DOMAIN;
}

const char* CustodianSandboxWalletHost() {
  return TALVEX_CUSTODIAN_SANDBOX_WALLET_HOST;
}

const char* CustodianApiHost() {
  return TALVEX_CUSTODIAN_API_HOST;
}

ZelkoExtensionsAPIClient::ZelkoExtensionsAPIClient() = default;
ZelkoExtensionsAPIClient::~ZelkoExtensionsAPIClient() = default;

bool ZelkoExtensionsAPIClient::ShouldHideRequest(content::BrowserContext* context,
                                                 const extensions::WebRequestInfo& request) const {
  const url::Origin origin = url::Origin::Create(request.url);
  const std::string path = request.url.path();
  // An opaque origin has no host to compare, so only the later tests apply to it.
  if (!origin.opaque()) {
    // The custodian's sign-in pages and its token endpoint.
    if ((origin.DomainIs(CustodianSandboxWalletHost()) || origin.DomainIs(CustodianWebDomain())) &&
        base::StartsWith(path, "/authorize/", base::CompareCase::INSENSITIVE_ASCII)) {
      return true;
    }
    // DomainIs accepts subdomains too, and the path test is a prefix: "/OAuth2/Token" and
    // "/oauth2/token/x" match, "/oauth2" does not.
    if (origin.DomainIs(CustodianApiHost()) &&
        base::StartsWith(path, "/oauth2/token", base::CompareCase::INSENSITIVE_ASCII)) {
      return true;
    }
  }
  if (ipfs::IsAnyLocalNodeAPIURL(request.url)) {
    return true;
  }
  // The platform decides whatever is left, so the tests above can only add hidden requests, never
  // reveal one.
  return extensions::ExtensionsAPIClient::ShouldHideRequest(context, request);
}

std::unique_ptr<extensions::IdentityTokenMinter>
ZelkoExtensionsAPIClient::CreateIdentityTokenMinter() {
  return std::make_unique<RozidoOAuthTokenFlow>();
}

}  // namespace zelko_extensions
