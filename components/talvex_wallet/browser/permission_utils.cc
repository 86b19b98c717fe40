#include "components/talvex_wallet/browser/permission_utils.h"

#include <re2/re2.h>

#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace talvex_wallet {

namespace {

const char* OriginPattern(int32_t type, bool single) {
  if (type == kEthereumAccountsRequestType) {
    return single ? "(.*)(0x[[:xdigit:]]{40})(:[0-9]+)*"
                  : "(.*){addr=0x[[:xdigit:]]{40}(&addr=0x[[:xdigit:]]{40})*}"
                    "(:[0-9]+)*";
  }
  return single ? "(.*)__([[:alnum:]]{1,128})(:[0-9]+)*"
                : "(.*){addr=[[:alnum:]]{1,128}(&addr=[[:alnum:]]{1,128})*}"
                  "(:[0-9]+)*";
}

const RE2& AccountPattern(int32_t type) {
  static const RE2* const ethereum = new RE2("addr=(0x[[:xdigit:]]{40})");
  static const RE2* const solana = new RE2("addr=([[:alnum:]]{1,128})");
  return type == kEthereumAccountsRequestType ? *ethereum : *solana;
}

bool IsWalletType(int32_t type) {
  return type == kEthereumAccountsRequestType ||
         type == kSolanaAccountsRequestType;
}

}  // namespace

bool AppendToOriginHost(const url::Origin& origin, std::string_view suffix,
                        url::Origin* out) {
  if (!out || suffix.empty() || origin.opaque()) return false;
  std::string spec = origin.scheme() + "://" + origin.host() + std::string(suffix);
  const GURL default_port_url(origin.scheme() + "://" + origin.host());
  const url::Origin plain = url::Origin::Create(default_port_url);
  if (origin.port() != plain.port()) spec += ":" + std::to_string(origin.port());
  const GURL url(spec);
  if (!url.is_valid()) return false;
  const url::Origin result = url::Origin::Create(url);
  if (result.opaque()) return false;
  *out = result;
  return true;
}

bool GetConcatOriginFromWalletAddresses(int32_t request_type,
                                        const url::Origin& origin,
                                        std::string_view account,
                                        url::Origin* out) {
  if (!IsWalletType(request_type) || account.empty()) return false;
  const std::string suffix = request_type == kEthereumAccountsRequestType
                                 ? std::string(account)
                                 : "__" + std::string(account);
  return AppendToOriginHost(origin, suffix, out);
}

bool ParseWalletPermissionRequestingOrigin(
    int32_t request_type, const url::Origin& origin, bool single,
    url::Origin* site_origin, std::string* account,
    std::vector<std::string>* accounts) {
  if (!IsWalletType(request_type) || origin.opaque()) return false;
  const RE2 pattern(OriginPattern(request_type, single));
  const std::string serialized = origin.Serialize();
  std::string site_part, account_part, port_part;
  if (!RE2::FullMatch(serialized, pattern, &site_part, &account_part,
                      &port_part)) {
    return false;
  }
  if (site_origin) {
    *site_origin = url::Origin::Create(GURL(site_part + port_part));
  }
  if (single && account) *account = account_part;
  if (!single && accounts) {
    re2::StringPiece input(serialized);
    std::string found;
    while (RE2::FindAndConsume(&input, AccountPattern(request_type), &found)) {
      accounts->push_back(found);
    }
  }
  return true;
}

GURL BuildConnectWithSiteURL(const GURL& base,
                             const std::vector<std::string>& accounts,
                             const url::Origin& origin) {
  std::string query;
  for (const auto& account : accounts) {
    query += "addr=" + account + "&";
  }
  query += "origin-spec=" + origin.Serialize();
  query += "&etld-plus-one=" +
           net::registry_controlled_domains::GetDomainAndRegistry(
               origin, net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES);
  GURL::Replacements replacements;
  replacements.SetQueryStr(query);
  replacements.SetRefStr("connectWithSite");
  return base.ReplaceComponents(replacements);
}

}  // namespace talvex_wallet
