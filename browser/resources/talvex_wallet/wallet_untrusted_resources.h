// The documents and scripts of the wallet's untrusted frames (the bridges,
// the chart, the market and NFT displays).
#ifndef BROWSER_RESOURCES_TALVEX_WALLET_WALLET_UNTRUSTED_RESOURCES_H_
#define BROWSER_RESOURCES_TALVEX_WALLET_WALLET_UNTRUSTED_RESOURCES_H_

#include <string>

namespace talvex_wallet_resources {

// A frame's document, loading its strings and then `bundle`.
std::string WalletFrameHtml(const std::string& bundle);
// The script of the frame on `host`: it answers the wallet pages' messages
// (and nobody else's) by what the frame is for.
std::string WalletFrameScript(const std::string& host);
std::string WalletFrameScriptLicense();
// The shared load-time-data script some frames list (the generated strings
// script defines the object itself).
std::string LoadTimeDataDeprecatedScript();

}  // namespace talvex_wallet_resources

#endif  // BROWSER_RESOURCES_TALVEX_WALLET_WALLET_UNTRUSTED_RESOURCES_H_
