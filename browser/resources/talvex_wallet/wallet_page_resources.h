// The wallet page's and the wallet panel's documents and scripts, served
// from their data sources.
#ifndef BROWSER_RESOURCES_TALVEX_WALLET_WALLET_PAGE_RESOURCES_H_
#define BROWSER_RESOURCES_TALVEX_WALLET_WALLET_PAGE_RESOURCES_H_

#include <string>

namespace talvex_wallet_resources {

inline constexpr char kWalletPageScriptPath[] = "talvex_wallet_page.bundle.js";
inline constexpr char kWalletPageScriptLicensePath[] = "talvex_wallet_page.bundle.js.LICENSE.txt";

inline constexpr char kWalletPanelScriptPath[] = "talvex_wallet_panel.bundle.js";
inline constexpr char kWalletPanelScriptLicensePath[] = "talvex_wallet_panel.bundle.js.LICENSE.txt";

std::string WalletPageHtml();
std::string WalletPageScript();
std::string WalletPageScriptLicense();
std::string WalletPanelHtml();
std::string WalletPanelScript();

}  // namespace talvex_wallet_resources

#endif  // BROWSER_RESOURCES_TALVEX_WALLET_WALLET_PAGE_RESOURCES_H_
