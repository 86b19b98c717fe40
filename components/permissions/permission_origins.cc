/*
 * Builds origins that carry wallet accounts inside the host, and reads them back. On the way out
 * an account is checked, put into a lower-case host form and appended to the site's host; both the
 * single and the group form end in MakeOriginWithHostSuffix. On the way back a pattern splits the
 * serialized origin into site, accounts and port, each account is decoded and checked again, and
 * the site is put together from the rest. The host form and the patterns have to change together,
 * or stored origins no longer read back.
 */
#include "components/permissions/permission_origins.h"

#include <re2/re2.h>

#include "base/strings/string_util.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace permissions {
namespace {

// Tied to the 256 in Pattern: an account of 128 capitals takes two characters for each in its host
// form.
constexpr size_t kMaxSolanaAccountLength = 128;

// The public functions that build or parse ask this first, because the helpers below treat
// whatever is not Ethereum as Solana.
bool IsWalletType(RequestType type) {
  return type == RequestType::kZelkoEthereum || type == RequestType::kZelkoSolana;
}

// Ethereum: 42 characters, "0x" in small letters and 40 hex digits. Solana: 1 to 128 ASCII letters
// or digits, without a test for the base58 alphabet. Neither lets '-', '&', '}' or ':' through,
// which the host forms and patterns rely on as marks.
bool IsValidAccount(RequestType type, std::string_view account) {
  if (type == RequestType::kZelkoEthereum) {
    if (account.size() != 42 || !account.starts_with("0x")) {
      return false;
    }
    for (char c : account.substr(2)) {
      if (!base::IsHexDigit(c)) {
        return false;
      }
    }
    return true;
  }
  if (account.empty() || account.size() > kMaxSolanaAccountLength) {
    return false;
  }
  for (char c : account) {
    if (!base::IsAsciiAlphaNumeric(c)) {
      return false;
    }
  }
  return true;
}

// The account as a host carries it (see the header).
std::string HostForm(RequestType type, std::string_view account) {
  if (type == RequestType::kZelkoEthereum) {
    return base::ToLowerASCII(account);
  }
  std::string form;
  for (char c : account) {
    // "AbC9z" becomes "-ab-c9z": a capital grows to two characters, the rest stay as they are.
    if (base::IsAsciiUpper(c)) {
      form += '-';
      form += base::ToLowerASCII(c);
    } else {
      form += c;
    }
  }
  return form;
}

// The exact account of a host form; none for a form no account makes.
std::optional<std::string> AccountOfHostForm(RequestType type, std::string_view form) {
  std::string account;
  if (type == RequestType::kZelkoEthereum) {
    account = std::string(form);
  } else {
    for (size_t i = 0; i < form.size(); ++i) {
      if (form[i] != '-') {
        account += form[i];
        continue;
      }
      // A '-' must have a small letter after it, so "a-", "a--b" and "a-1" are refused. Each
      // account thus has just one form that reads back to it.
      if (i + 1 == form.size() || !base::IsAsciiLower(form[i + 1])) {
        return std::nullopt;
      }
      // The increment also consumes the letter, so the loop does not add it a second time.
      account += base::ToUpperASCII(form[++i]);
    }
  }
  // Checked after decoding because the pattern is looser: 200 small letters match it but exceed
  // the 128 an account may have.
  if (!IsValidAccount(type, account)) {
    return std::nullopt;
  }
  return account;
}

// All four patterns capture the same three groups: the site up to the accounts, the accounts, and
// the port with its colon, which may be empty. The single Solana form splits at the last "__",
// since an account part cannot hold an underscore.
const char* Pattern(RequestType type, bool single) {
  if (type == RequestType::kZelkoEthereum) {
    return single ? "(.*)(0x[[:xdigit:]]{40})((?::[0-9]+)*)"
                  : "(.*)\\{(addr=0x[[:xdigit:]]{40}(?:&addr=0x[[:xdigit:]]{40})*)\\}"
                    "((?::[0-9]+)*)";
  }
  return single ? "(.*)__([[:alnum:]-]{1,256})((?::[0-9]+)*)"
                : "(.*)\\{(addr=[[:alnum:]-]{1,256}(?:&addr=[[:alnum:]-]{1,256})*)\\}"
                  "((?::[0-9]+)*)";
}

}  // namespace

bool MakeOriginWithHostSuffix(const url::Origin& origin, std::string_view suffix,
                              url::Origin* out) {
  // These checks come before the first write to `out`, which is why it stays untouched when they
  // fail.
  if (origin.opaque() || !out || suffix.empty()) {
    return false;
  }
  // The origin's own URL (scheme, host, port) with the grown host; a suffix
  // that holds a delimiter makes no URL rather than another path or port.
  GURL::Replacements grown_host;
  grown_host.SetHostStr(origin.host() + std::string(suffix));
  *out = url::Origin::Create(origin.GetURL().ReplaceComponents(grown_host));
  return !out->opaque() && !out->host().empty();
}

bool GetConcatOriginFromWalletAddresses(const url::Origin& origin,
                                        const std::vector<std::string>& addresses,
                                        url::Origin* out) {
  if (origin.opaque() || addresses.empty()) {
    return false;
  }
  std::string suffix = "{";
  for (size_t i = 0; i < addresses.size(); ++i) {
    // Only the entries after the first get the '&': "a" and "b" give "{addr=a&addr=b}".
    suffix += (i ? "&addr=" : "addr=") + addresses[i];
  }
  suffix += "}";
  return MakeOriginWithHostSuffix(origin, suffix, out);
}

// Hides the opaque origin that a failed build leaves in its out parameter; the caller sees nullopt
// instead.
std::optional<url::Origin> AppendToOriginHost(const url::Origin& site, std::string_view suffix) {
  url::Origin result;
  if (!MakeOriginWithHostSuffix(site, suffix, &result)) {
    return std::nullopt;
  }
  return result;
}

WalletPermissionOrigin::WalletPermissionOrigin() = default;
WalletPermissionOrigin::WalletPermissionOrigin(const WalletPermissionOrigin&) = default;
WalletPermissionOrigin& WalletPermissionOrigin::operator=(const WalletPermissionOrigin&) =
    default;
WalletPermissionOrigin::~WalletPermissionOrigin() = default;

std::optional<url::Origin> GetConcatOriginFromWalletAddresses(RequestType type,
                                                              const url::Origin& site,
                                                              std::string_view account) {
  if (!IsWalletType(type) || !IsValidAccount(type, account)) {
    return std::nullopt;
  }
  const std::string form = HostForm(type, account);
  // An Ethereum address is recognisable by its "0x" and fixed length. A Solana account has
  // neither, so "__" marks where the site's host ends.
  return AppendToOriginHost(site, type == RequestType::kZelkoEthereum ? form : "__" + form);
}

std::optional<url::Origin> GetWalletGroupOrigin(RequestType type, const url::Origin& site,
                                                const std::vector<std::string>& accounts) {
  if (!IsWalletType(type) || accounts.empty()) {
    return std::nullopt;
  }
  std::vector<std::string> forms;
  forms.reserve(accounts.size());
  for (const std::string& account : accounts) {
    // One bad account refuses the whole group, rather than leaving a request for fewer accounts
    // than were asked for.
    if (!IsValidAccount(type, account)) {
      return std::nullopt;
    }
    forms.push_back(HostForm(type, account));
  }
  url::Origin group;
  if (!GetConcatOriginFromWalletAddresses(site, forms, &group)) {
    return std::nullopt;
  }
  return group;
}

std::optional<WalletPermissionOrigin> ParseWalletPermissionRequestingOrigin(
    RequestType type, const url::Origin& origin, bool single) {
  if (!IsWalletType(type) || origin.opaque()) {
    return std::nullopt;
  }
  const RE2 pattern(Pattern(type, single));
  const std::string serialized = origin.Serialize();
  std::string site_part, accounts_part, port_part;
  // The whole string has to match, so text after the account or port makes the origin unreadable.
  if (!RE2::FullMatch(serialized, pattern, &site_part, &accounts_part, &port_part)) {
    return std::nullopt;
  }
  WalletPermissionOrigin parsed;
  // These views point into accounts_part, which must stay unchanged until the loop below has
  // decoded them.
  std::vector<std::string_view> forms;
  if (single) {
    forms.push_back(accounts_part);
  } else {
    for (std::string_view rest = accounts_part; !rest.empty();) {
      const size_t end = rest.find('&');
      // 5 is the length of "addr=". For "addr=ab&addr=c" the '&' is at 7, so substr(5, 2) gives
      // "ab" and the rest is "addr=c"; the last entry has no '&' and runs to the end.
      forms.push_back(rest.substr(5, end == std::string_view::npos ? end : end - 5));
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
  }
  for (std::string_view form : forms) {
    std::optional<std::string> account = AccountOfHostForm(type, form);
    if (!account) {
      return std::nullopt;
    }
    parsed.accounts.push_back(std::move(*account));
  }
  const url::Origin site = url::Origin::Create(GURL(site_part + port_part));
  if (site.opaque()) {
    return std::nullopt;
  }
  parsed.site_origin_serialization = site.Serialize();
  return parsed;
}

// Parsed Ethereum accounts come back in small letters, so compare them with this rather than ==.
bool IsSameWalletAccount(RequestType type, std::string_view a, std::string_view b) {
  return type == RequestType::kZelkoEthereum ? base::EqualsCaseInsensitiveASCII(a, b) : a == b;
}

}  // namespace permissions
