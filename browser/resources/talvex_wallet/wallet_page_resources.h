// The wallet page's document and script, served from its data source.
#ifndef BROWSER_RESOURCES_TALVEX_WALLET_WALLET_PAGE_RESOURCES_H_
#define BROWSER_RESOURCES_TALVEX_WALLET_WALLET_PAGE_RESOURCES_H_

#include <string>

namespace talvex_wallet_resources {

inline constexpr char kWalletPageScriptPath[] = "talvex_wallet_page.bundle.js";
inline constexpr char kWalletPageScriptLicensePath[] = "talvex_wallet_page.bundle.js.LICENSE.txt";

std::string WalletPageHtml();
std::string WalletPageScript();
std::string WalletPageScriptLicense();

}  // namespace talvex_wallet_resources

#endif  // BROWSER_RESOURCES_TALVEX_WALLET_WALLET_PAGE_RESOURCES_H_
