// The table of texts the wallet's pages publish as load-time strings, so
// that their scripts carry no language of their own.
#ifndef BROWSER_RESOURCES_TALVEX_WALLET_WALLET_LOCALIZED_STRINGS_H_
#define BROWSER_RESOURCES_TALVEX_WALLET_WALLET_LOCALIZED_STRINGS_H_

#include <span>

namespace content {
class WebUIDataSource;
}

namespace talvex_wallet_resources {

struct WalletLocalizedString {
  const char* key;
  int message_id;
  // What is published while the locale packs have no text for the id.
  const char* english;
};

std::span<const WalletLocalizedString> WalletLocalizedStrings();

// Adds every key of the table to `source`, in the browser's language.
void AddWalletLocalizedStrings(content::WebUIDataSource* source);

}  // namespace talvex_wallet_resources

#endif  // BROWSER_RESOURCES_TALVEX_WALLET_WALLET_LOCALIZED_STRINGS_H_
