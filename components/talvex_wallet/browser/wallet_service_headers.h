// Fixed texts the wallet's network clients and pages share: the header that
// identifies the browser to the core wallet proxies, the Solana name-service
// endpoint, and the content-security source lists of the wallet's pages.
// Pure functions; any thread.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_SERVICE_HEADERS_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_SERVICE_HEADERS_H_

#include <map>
#include <string>

#include "url/gurl.h"

namespace talvex_wallet {

enum class ImageSources { kWalletOnly, kWithFaviconsAndAssetImages };

// {"x-zelko-key": the services key of the build}; nothing in the
// environment replaces it.
std::map<std::string, std::string> MakeZelkoServicesKeyHeaders();
// The wallet proxy endpoint of Solana mainnet.
GURL GetSnsRpcUrl();
// "img-src ... ;", "frame-src ... ;", "connect-src ... ;": the directive,
// its sources separated by single spaces, a semicolon right after the last.
std::string MakeWalletImgSrcCsp(ImageSources sources);
std::string MakeWalletFrameSrcCsp();
std::string MakeWalletConnectSrcCsp();

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_SERVICE_HEADERS_H_
