// The wallet's untrusted frames: the hardware-wallet bridges (Ledger,
// Trezor), the price line chart, the coin market table and the NFT display,
// each a "redoze-untrusted://" page of its own that only the two wallet
// pages may frame. They have no browser bindings and a tight policy; the
// wallet pages talk to them by frame messages alone. Each is known by a
// configuration registered at start-up, which sets up the frame's source in
// a context (any, off the record too) when the frame is first asked for.
//
// UI thread.
#ifndef BROWSER_UI_WEBUI_TALVEX_WALLET_WALLET_UNTRUSTED_UI_H_
#define BROWSER_UI_WEBUI_TALVEX_WALLET_WALLET_UNTRUSTED_UI_H_

#include <string>
#include <vector>

#include "content/public/browser/webui_config.h"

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

// The configuration of one frame, enabled for every context.
class WalletUntrustedUIConfig : public content::WebUIConfig {
 public:
  explicit WalletUntrustedUIConfig(const std::string& host);
  ~WalletUntrustedUIConfig() override;

  // content::WebUIConfig:
  void SetUpDataSource(content::BrowserContext* context) override;
};

// Adds the five frames' configurations to the process's map, in the order
// of WalletUntrustedHosts() (again: each replaces its earlier one).
void RegisterWalletUntrustedWebUIConfigs();

}  // namespace talvex_wallet

#endif  // BROWSER_UI_WEBUI_TALVEX_WALLET_WALLET_UNTRUSTED_UI_H_
