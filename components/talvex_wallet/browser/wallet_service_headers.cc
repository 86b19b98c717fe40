/*
 * Supplies the fixed pieces the wallet's requests and pages need: the services key header, the
 * address for name-service calls on Solana, and the Content-Security-Policy directives for images,
 * frames and connections. The three policy functions list their sources and leave the formatting
 * to Directive.
 */
#include "components/talvex_wallet/browser/wallet_service_headers.h"

#include <initializer_list>

#include "base/logging.h"
#include "components/talvex_wallet/browser/network_utils.h"

namespace talvex_wallet {
namespace {

// A setting of the build (TALVEX_WALLET_SERVICES_KEY), never a literal in
// the code that sends it.
constexpr char kServicesKey[] = TALVEX_WALLET_SERVICES_KEY;

// Puts a space before each source and a semicolon at the end, so results can be joined directly:
// "img-src" with 'self' and data: gives "img-src 'self' data:;". Keywords such as 'self' must
// bring their own single quotes, as nothing is quoted or escaped here.
std::string Directive(const char* name, std::initializer_list<const char*> sources) {
  std::string text = name;
  for (const char* source : sources) {
    text += ' ';
    text += source;
  }
  return text + ";";
}

}  // namespace

std::map<std::string, std::string> MakeZelkoServicesKeyHeaders() {
  return {{"x-zelko-key", kServicesKey}};
}

GURL GetSnsRpcUrl() {
  std::optional<GURL> url = GetWalletProxyUrl("0x65");
  // CHECK also ends the process in release builds, so the dereference below never meets an empty
  // optional.
  CHECK(url);  // Solana mainnet always has its proxy label.
  return *url;
}

// The wider list adds the favicon source and the asset image host to the same five sources. Both
// lists are written out in full, so a source meant for both has to be added twice.
std::string MakeWalletImgSrcCsp(ImageSources sources) {
  if (sources == ImageSources::kWithFaviconsAndAssetImages) {
    return Directive("img-src", {"'self'", "data:", "redoze://resources",
                                 "redoze://erc-token-images", "redoze://image",
                                 "redoze://favicon", "https://assets.talvex-services.com"});
  }
  return Directive("img-src", {"'self'", "data:", "redoze://resources",
                               "redoze://erc-token-images", "redoze://image"});
}

// 'self' is not listed, so a page under this directive cannot frame its own origin. Under CSP
// matching, a source with a path ending in a slash covers what lies below it.
std::string MakeWalletFrameSrcCsp() {
  return Directive("frame-src",
                   {"redoze-untrusted://nft-display/", "redoze-untrusted://line-chart-display/",
                    "redoze-untrusted://market-display/", "https://buy.ramp.network",
                    "https://crypto.sardine.ai", "https://global.transak.com",
                    "https://checkout.stripe.com", "https://buy.coinbase.com",
                    "https://exchange.mercuryo.io", "https://widget.wert.io",
                    "https://global.moonpay.com", "redoze-untrusted://trezor-bridge/",
                    "redoze-untrusted://ledger-bridge/"});
}

// The browser blocks a page's fetch to a host that is not listed, so a new node needs its own
// entry here before pages can reach it.
std::string MakeWalletConnectSrcCsp() {
  return Directive("connect-src",
                   {"'self'", "redoze://resources", "redoze://theme",
                    "https://node-details.keynet.example",
                    "https://node-1.keynet.example", "https://node-2.keynet.example",
                    "https://node-3.keynet.example", "https://node-4.keynet.example",
                    "https://node-5.keynet.example", "https://node-6.keynet.example",
                    "https://node-7.keynet.example", "https://node-8.keynet.example",
                    "https://node-9.keynet.example", "https://node-10.keynet.example",
                    "https://node-11.keynet.example", "https://node-12.keynet.example",
                    "https://node-13.keynet.example", "https://node-14.keynet.example",
                    "https://metadata.keynet.example", "https://metadata.keynet.example/get",
                    "https://signer.keynet.example", "https://api.ipify.org"});
}

}  // namespace talvex_wallet
