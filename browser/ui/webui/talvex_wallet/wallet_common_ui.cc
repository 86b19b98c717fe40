/*
 * Holds what the wallet pages share: image sources registered on a profile, the asset-name table
 * handed to the script as JSON, and the test for a wallet origin.
 */
#include "browser/ui/webui/talvex_wallet/wallet_common_ui.h"

#include <memory>

#include <string>

#include "base/json/json_writer.h"
#include "base/values.h"
#include "browser/resources/talvex_wallet/wallet_asset_paths.h"
#include "browser/talvex_wallet/blockchain_images_source.h"
#include "content/public/browser/url_data_source.h"
#include "content/public/browser/web_ui_data_source.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/webui/favicon_source.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace talvex_wallet {

void AddWalletImageSources(Profile* profile) {
  content::URLDataSource::Add(
      profile, std::make_unique<FaviconSource>(profile, FaviconSource::UrlFormat::kFavicon2));
  // The component's versions live beside the profiles, in the user-data
  // directory.
  const base::FilePath wallet_data_dir = profile->GetPath().DirName().AppendASCII("TalvexWallet");
  // A profile at <user-data>/Default gives <user-data>/TalvexWallet, so all profiles in that
  // directory read the same images.
  content::URLDataSource::Add(profile, std::make_unique<BlockchainImagesSource>(wallet_data_dir));
}

void AddWalletAssetNames(content::WebUIDataSource* source) {
  base::Value::Dict names;
  for (const auto& asset : talvex_wallet_resources::WalletAssetNames()) {
    names.Set(asset.file_name, asset.path);
  }
  std::string json;
  // If writing fails, "walletAssets" is not added at all.
  if (base::JSONWriter::Write(base::Value(std::move(names)), &json)) {
    source->AddString("walletAssets", json);
  }
}

bool IsWalletOrigin(const url::Origin& origin) {
  if (origin.opaque()) {
    return false;
  }
  return origin == url::Origin::Create(GURL("redoze://wallet-panel.top-redoze/")) ||
         origin == url::Origin::Create(GURL("redoze://wallet/"));
}

}  // namespace talvex_wallet
