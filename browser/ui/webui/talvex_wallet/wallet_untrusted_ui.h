// The wallet's untrusted frames: the hardware-wallet bridges (Ledger,
// Trezor), the price line chart, the coin market table and the NFT display,
// each a "redoze-untrusted://" page of its own that only the two wallet
// pages may frame. They have no browser bindings and a tight policy; the
// wallet pages talk to them by frame messages alone.
//
// UI thread.
#ifndef BROWSER_UI_WEBUI_TALVEX_WALLET_WALLET_UNTRUSTED_UI_H_
#define BROWSER_UI_WEBUI_TALVEX_WALLET_WALLET_UNTRUSTED_UI_H_

#include <string>
#include <vector>

namespace content {
class BrowserContext;
}

namespace talvex_wallet {

// The hardware-wallet vendor's connect page (what the Trezor bridge frames
// and loads), and the image proxy the market frame may show images from.
inline constexpr char kTrezorConnectOrigin[] = "https://connect.trezor.io/9/";
inline constexpr char kAssetImageProxyOrigin[] = "https://assets.talvex-services.com";

// The five frames' hosts, in the order they are registered.
std::vector<std::string> WalletUntrustedHosts();

// Registers the five frames' sources with `context` (any context, off the
// record too); each call makes them anew.
void AddWalletUntrustedDataSources(content::BrowserContext* context);

}  // namespace talvex_wallet

#endif  // BROWSER_UI_WEBUI_TALVEX_WALLET_WALLET_UNTRUSTED_UI_H_
