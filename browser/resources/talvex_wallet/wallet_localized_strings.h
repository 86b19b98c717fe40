// The table of texts the wallet's pages publish as load-time strings, so
// that their scripts carry no language of their own.
#ifndef BROWSER_RESOURCES_TALVEX_WALLET_WALLET_LOCALIZED_STRINGS_H_
#define BROWSER_RESOURCES_TALVEX_WALLET_WALLET_LOCALIZED_STRINGS_H_

#include <span>

namespace content {
class WebUIDataSource;
}

namespace talvex_wallet_resources {

// A key the pages' scripts read, and the message id of its text in the
// locale packs.
struct WalletLocalizedString {
  const char* key;
  int message_id;
};

std::span<const WalletLocalizedString> WalletLocalizedStrings();
// The texts the pages' own scripts show (buttons and messages of their
// own), published beside the table.
std::span<const WalletLocalizedString> WalletPageScriptStrings();

// Adds every key of both tables to `source`, with its text in the browser's
// language (empty where the locale pack has none).
void AddWalletLocalizedStrings(content::WebUIDataSource* source);

}  // namespace talvex_wallet_resources

#endif  // BROWSER_RESOURCES_TALVEX_WALLET_WALLET_LOCALIZED_STRINGS_H_
