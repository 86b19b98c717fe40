#include "browser/talvex_wallet/zelko_wallet_permission_context.h"

#include <optional>

#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/talvex_wallet/browser/permission_utils.h"
#include "content/public/browser/browser_context.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/profiles/profile.h"

namespace zelko {
namespace {

namespace mojom = zelko_wallet::mojom;

std::optional<ContentSettingsType> TypeOf(mojom::CoinType coin) {
  switch (coin) {
    case mojom::CoinType::kEth:
      return ContentSettingsType::ZELKO_ETHEREUM;
    case mojom::CoinType::kSol:
      return ContentSettingsType::ZELKO_SOLANA;
    default:
      return std::nullopt;
  }
}

int32_t RequestTypeOf(mojom::CoinType coin) {
  return coin == mojom::CoinType::kSol ? talvex_wallet::kSolanaAccountsRequestType
                                       : talvex_wallet::kEthereumAccountsRequestType;
}

HostContentSettingsMap* SettingsOf(content::BrowserContext* context) {
  Profile* profile = context ? Profile::FromBrowserContext(context) : nullptr;
  return profile ? HostContentSettingsMapFactory::GetForProfile(profile) : nullptr;
}

// The origin that carries the account's grant.
std::optional<GURL> AccountOriginURL(mojom::CoinType coin,
                                     const url::Origin& origin,
                                     const std::string& account) {
  url::Origin sub_origin;
  if (!talvex_wallet::GetConcatOriginFromWalletAddresses(RequestTypeOf(coin), origin, account,
                                                         &sub_origin)) {
    return std::nullopt;
  }
  return sub_origin.GetURL();
}

}  // namespace

// static
bool ZelkoWalletPermissionContext::HasPermission(mojom::CoinType coin,
                                                 content::BrowserContext* context,
                                                 const url::Origin& origin,
                                                 const std::string& account,
                                                 bool* has_permission) {
  HostContentSettingsMap* map = SettingsOf(context);
  std::optional<ContentSettingsType> type = TypeOf(coin);
  if (!map || !type) {
    return false;
  }
  *has_permission = false;
  if (IsPermissionDenied(coin, context, origin)) {
    return true;
  }
  std::optional<GURL> url = AccountOriginURL(coin, origin, account);
  if (!url) {
    return false;
  }
  *has_permission = map->GetContentSetting(*url, *url, *type) == CONTENT_SETTING_ALLOW;
  return true;
}

// static
bool ZelkoWalletPermissionContext::GrantPermission(mojom::CoinType coin,
                                                   content::BrowserContext* context,
                                                   const url::Origin& origin,
                                                   const std::string& account) {
  HostContentSettingsMap* map = SettingsOf(context);
  std::optional<ContentSettingsType> type = TypeOf(coin);
  std::optional<GURL> url = AccountOriginURL(coin, origin, account);
  if (!map || !type || !url) {
    return false;
  }
  map->SetContentSettingDefaultScope(*url, *url, *type, CONTENT_SETTING_ALLOW);
  return true;
}

// static
bool ZelkoWalletPermissionContext::ResetPermission(mojom::CoinType coin,
                                                   content::BrowserContext* context,
                                                   const url::Origin& origin,
                                                   const std::string& account) {
  HostContentSettingsMap* map = SettingsOf(context);
  std::optional<ContentSettingsType> type = TypeOf(coin);
  std::optional<GURL> url = AccountOriginURL(coin, origin, account);
  if (!map || !type || !url) {
    return false;
  }
  map->SetContentSettingDefaultScope(*url, *url, *type, CONTENT_SETTING_DEFAULT);
  return true;
}

// static
bool ZelkoWalletPermissionContext::IsPermissionDenied(mojom::CoinType coin,
                                                      content::BrowserContext* context,
                                                      const url::Origin& origin) {
  HostContentSettingsMap* map = SettingsOf(context);
  std::optional<ContentSettingsType> type = TypeOf(coin);
  if (!map || !type || origin.opaque()) {
    return false;
  }
  const GURL url = origin.GetURL();
  return map->GetContentSetting(url, url, *type) == CONTENT_SETTING_BLOCK;
}

// static
void ZelkoWalletPermissionContext::ResetAllPermissions(content::BrowserContext* context) {
  if (HostContentSettingsMap* map = SettingsOf(context)) {
    map->ClearSettingsForOneType(ContentSettingsType::ZELKO_ETHEREUM);
    map->ClearSettingsForOneType(ContentSettingsType::ZELKO_SOLANA);
  }
}

}  // namespace zelko
