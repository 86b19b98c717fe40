/*
 * Binds the extra files of the web UI pages to resource identifiers. A lookup goes to one shared
 * table, built on the first call from the constant arrays below and the wallet's own lists. The
 * result is a span over those entries, so the caller owns nothing and must not outlive or change
 * them.
 */
#include "browser/ui/webui/webui_resource_paths.h"

#include "browser/resources/talvex_wallet/wallet_asset_paths.h"
#include "browser/ui/webui/webui_resources.h"

namespace talvex_webui {
namespace {

constexpr WebUITableEntry kNewTabResources[] = {
    {"img/toolbar/menu_btn.svg", IDR_TALVEX_NEWTAB_MENU_BUTTON_ICON},
    // Requested by the page's scripts under content-hashed names.
    {"fd85070af5114d6ac462c466e78448e4.svg", IDR_TALVEX_NEWTAB_HASHED_IMAGE_1},
    {"314e7529efec41c8867019815f4d8dad.svg", IDR_TALVEX_NEWTAB_HASHED_IMAGE_2},
    {"6c337c63662ee0ba4e57f6f8156d69ce.svg", IDR_TALVEX_NEWTAB_HASHED_IMAGE_3},
    {"c168145d6bf1abf2c0322636366f7dbe.svg", IDR_TALVEX_NEWTAB_HASHED_IMAGE_4},
    {"dbdc336ccc651b8a7c925b3482d6e65a.svg", IDR_TALVEX_NEWTAB_HASHED_IMAGE_5},
    {"backgrounds/default_background.webp", IDR_TALVEX_NEWTAB_DEFAULT_BACKGROUND},
};

constexpr WebUITableEntry kWelcomeResources[] = {
    {"favicon.ico", IDR_TALVEX_WELCOME_FAVICON},
};

const WebUIHostTable& ResourcePathTable() {
  // The local static is initialised once even if several threads make the first call. It is never
  // deleted, so lookups during shutdown still work.
  static const WebUIHostTable* const table = new WebUIHostTable({
      {"newtab", kNewTabResources},
      {"welcome", kWelcomeResources},
      {"adblock", {}},
      // The wallet pages' content-hashed assets.
      {"wallet", talvex_wallet_resources::WalletPageAssetPaths()},
      {"wallet-panel.top-redoze", talvex_wallet_resources::WalletPanelAssetPaths()},
  });
  return *table;
}

}  // namespace

std::span<const WebUITableEntry> GetWebUIResourcePaths(std::string_view host) {
  return ResourcePathTable().Find(host);
}

}  // namespace talvex_webui
