// The wallet pages' asset files as their data sources serve them: each
// under the MD5 digest of its bytes and its extension, from the resource
// pack. The table is made at build time from the files themselves
// (wallet_assets.cmake), so a changed file gets a new name.
#ifndef BROWSER_RESOURCES_TALVEX_WALLET_WALLET_ASSET_PATHS_H_
#define BROWSER_RESOURCES_TALVEX_WALLET_WALLET_ASSET_PATHS_H_

#include <span>

#include "browser/ui/webui/webui_host_table.h"

namespace talvex_wallet_resources {

// The page's 152 files (120 ".svg", 16 ".png", 16 ".otf") and the panel's
// 155 (the page's and three ".svg" of its own): (path, resource id).
std::span<const talvex_webui::WebUITableEntry> WalletPageAssetPaths();
std::span<const talvex_webui::WebUITableEntry> WalletPanelAssetPaths();

// Every file's own name ("network-eth.svg", "Inter-Regular.otf") and the
// path it is served under, for the pages' scripts.
struct WalletAssetName {
  const char* file_name;
  const char* path;
};
std::span<const WalletAssetName> WalletAssetNames();

}  // namespace talvex_wallet_resources

#endif  // BROWSER_RESOURCES_TALVEX_WALLET_WALLET_ASSET_PATHS_H_
