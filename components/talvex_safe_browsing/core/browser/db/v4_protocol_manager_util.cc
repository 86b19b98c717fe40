#include "components/talvex_safe_browsing/core/browser/db/v4_protocol_manager_util.h"

#include <arpa/inet.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "base/base64.h"
#include "base/command_line.h"
#include "base/strings/string_util.h"
#include "base/strings/stringprintf.h"
#include "net/http/http_request_headers.h"
#include "services/network/public/cpp/resource_request.h"
#include "url/url_util.h"

#ifndef TALVEX_SAFE_BROWSING_API_KEY
#error "the build configuration supplies TALVEX_SAFE_BROWSING_API_KEY"
#endif
#ifndef TALVEX_SAFE_BROWSING_V4_BASE_URL
#error "the build configuration supplies TALVEX_SAFE_BROWSING_V4_BASE_URL"
#endif

namespace talvex_safe_browsing {

BASE_FEATURE(kTalvexSafeBrowsingRemoveCookiesInAuthRequests,
             "TalvexSafeBrowsingRemoveCookiesInAuthRequests",
             base::FEATURE_DISABLED_BY_DEFAULT);

namespace {

constexpr char kReportBaseUrl[] = "https://sb-ssl.rozido.com/safebrowsing";
constexpr char kOwnTag[] = "tvx";
// More passes than this means the text was built to keep a decoder busy.
constexpr int kMaxUnescapePasses = 1024;

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

std::string UnescapeOnce(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && IsHexDigit(text[i + 1]) && IsHexDigit(text[i + 2])) {
      out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// Decodes until a pass changes nothing in length.
std::string RepeatedUnescape(std::string text) {
  std::string decoded = UnescapeOnce(text);
  int passes = 1;
  while (decoded.size() != text.size() && passes <= kMaxUnescapePasses) {
    text = std::move(decoded);
    decoded = UnescapeOnce(text);
    ++passes;
  }
  return decoded;
}

constexpr char kUpperHex[] = "0123456789ABCDEF";

void AppendHexByte(unsigned char c, std::string* out) {
  out->push_back(kUpperHex[c >> 4]);
  out->push_back(kUpperHex[c & 0xF]);
}

// `text` with every byte for which `escape` holds written as %XX.
template <typename Predicate>
std::string PercentEscape(std::string_view text, Predicate escape) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (escape(c)) {
      out.push_back('%');
      AppendHexByte(c, &out);
    } else {
      out.push_back(ch);
    }
  }
  return out;
}

std::string EscapeForHashing(std::string_view text) {
  return PercentEscape(text, [](unsigned char c) {
    return c <= 0x20 || c >= 0x7F || c == '#' || c == '%';
  });
}

// The components of a standard URL, split without canonicalising anything.
struct SplitUrl {
  std::string_view host;
  std::string_view path;
  std::optional<std::string_view> query;
};

SplitUrl SplitStandardUrl(std::string_view spec) {
  SplitUrl out;
  size_t colon = spec.find(':');
  if (colon == std::string_view::npos) return out;
  std::string_view rest = spec.substr(colon + 1);
  size_t slashes = 0;
  while (slashes < rest.size() && (rest[slashes] == '/' || rest[slashes] == '\\')) ++slashes;
  rest.remove_prefix(slashes);
  size_t authority_end = rest.find_first_of("/\\?#");
  std::string_view authority = rest.substr(0, authority_end);
  rest = authority_end == std::string_view::npos ? std::string_view() : rest.substr(authority_end);
  size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);
  // A port follows the last ':' that is not inside an IPv6 literal.
  size_t port_colon = authority.rfind(':');
  size_t bracket = authority.rfind(']');
  if (port_colon != std::string_view::npos &&
      (bracket == std::string_view::npos || port_colon > bracket)) {
    authority = authority.substr(0, port_colon);
  }
  out.host = authority;
  size_t ref = rest.find('#');
  if (ref != std::string_view::npos) rest = rest.substr(0, ref);
  size_t question = rest.find('?');
  out.path = rest.substr(0, question);
  if (question != std::string_view::npos) out.query = rest.substr(question + 1);
  return out;
}

// Bytes above ASCII go to the URL library escaped: it would otherwise read
// them as UTF-8 and put U+FFFD in place of a stray byte.
std::string EscapeHighBytes(std::string_view text) {
  return PercentEscape(text, [](unsigned char c) { return c >= 0x80; });
}

std::string CollapseRuns(std::string_view text, char c) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    if (ch == c && !out.empty() && out.back() == c) continue;
    out.push_back(ch);
  }
  return out;
}

bool ParseIPv4(std::string_view host, in_addr* out) {
  std::string text(host);
  return inet_pton(AF_INET, text.c_str(), out) == 1;
}

bool ParseIPv6(std::string_view host, in6_addr* out) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  std::string text(host);
  return inet_pton(AF_INET6, text.c_str(), out) == 1;
}

bool IsPubliclyRoutableIPv4(const uint8_t a[4]) {
  if (a[0] == 0 || a[0] == 10 || a[0] == 127 || a[0] >= 224) return false;
  if (a[0] == 100 && (a[1] & 0xC0) == 64) return false;   // 100.64/10
  if (a[0] == 169 && a[1] == 254) return false;            // link-local
  if (a[0] == 172 && (a[1] & 0xF0) == 16) return false;    // 172.16/12
  if (a[0] == 192 && a[1] == 168) return false;            // 192.168/16
  if (a[0] == 192 && a[1] == 0 && (a[2] == 0 || a[2] == 2)) return false;
  if (a[0] == 198 && (a[1] == 18 || a[1] == 19)) return false;
  if (a[0] == 198 && a[1] == 51 && a[2] == 100) return false;
  if (a[0] == 203 && a[1] == 0 && a[2] == 113) return false;
  return true;
}

bool IsPubliclyRoutableIPv6(const in6_addr& addr) {
  const uint8_t* b = addr.s6_addr;
  static constexpr uint8_t kMappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  if (std::equal(b, b + 12, kMappedPrefix)) return IsPubliclyRoutableIPv4(b + 12);
  // Only global unicast (2000::/3) outside the documentation range.
  if ((b[0] & 0xE0) != 0x20) return false;
  if (b[0] == 0x20 && b[1] == 0x01 && b[2] == 0x0D && b[3] == 0xB8) return false;
  return true;
}

}  // namespace

V4ProtocolConfig::V4ProtocolConfig() = default;
V4ProtocolConfig::V4ProtocolConfig(const std::string& client_name,
                                   bool disable_auto_update,
                                   const std::string& key_param,
                                   const std::string& version)
    : client_name(client_name),
      disable_auto_update(disable_auto_update),
      key_param(key_param),
      version(version) {}
V4ProtocolConfig::V4ProtocolConfig(const V4ProtocolConfig&) = default;
V4ProtocolConfig& V4ProtocolConfig::operator=(const V4ProtocolConfig&) = default;
V4ProtocolConfig::~V4ProtocolConfig() = default;

ListIdentifier::ListIdentifier(PlatformType platform_type,
                               ThreatEntryType threat_entry_type,
                               ThreatType threat_type)
    : platform_type_(platform_type),
      threat_entry_type_(threat_entry_type),
      threat_type_(threat_type) {}

ListIdentifier::ListIdentifier(
    const FetchThreatListUpdatesResponse::ListUpdateResponse& response)
    : ListIdentifier(response.platform_type(), response.threat_entry_type(),
                     response.threat_type()) {}

size_t ListIdentifier::hash() const {
  const uint64_t packed = (static_cast<uint64_t>(static_cast<uint32_t>(platform_type_)) << 40) ^
                          (static_cast<uint64_t>(static_cast<uint32_t>(threat_entry_type_)) << 20) ^
                          static_cast<uint32_t>(threat_type_);
  return std::hash<uint64_t>()(packed);
}

ThreatMetadata::ThreatMetadata() = default;
ThreatMetadata::ThreatMetadata(const ThreatMetadata&) = default;
ThreatMetadata& ThreatMetadata::operator=(const ThreatMetadata&) = default;
ThreatMetadata::~ThreatMetadata() = default;

base::Value::Dict ThreatMetadata::ToTracedValue() const {
  base::Value::Dict value;
  value.Set("threat_pattern_type", static_cast<int>(threat_pattern_type));
  base::Value::List permissions;
  for (const std::string& permission : api_permissions) permissions.Append(permission);
  value.Set("api_permissions", std::move(permissions));
  // One [filter type, level] pair per entry, in key order; a dictionary
  // cannot repeat the "match_metadata" key, so the pairs share one list.
  base::Value::List pairs;
  for (const auto& [type, level] : subresource_filter_match) {
    base::Value::List pair;
    pair.Append(static_cast<int>(type));
    pair.Append(static_cast<int>(level));
    pairs.Append(std::move(pair));
  }
  base::Value::Dict filter;
  filter.Set("match_metadata", std::move(pairs));
  value.Set("subresource_filter_match", std::move(filter));
  // The key is spelled so by the readers of these traces.
  value.Set("popuplation_id", population_id);
  return value;
}

FullHashInfo::FullHashInfo(const FullHashStr& full_hash,
                           const ListIdentifier& list_id,
                           const base::Time& positive_expiry)
    : full_hash(full_hash), list_id(list_id), positive_expiry(positive_expiry) {}
FullHashInfo::FullHashInfo(const FullHashInfo&) = default;
FullHashInfo& FullHashInfo::operator=(const FullHashInfo&) = default;
FullHashInfo::~FullHashInfo() = default;

namespace {

// Set on the UI thread, read on the database's.
std::mutex g_base_url_override_lock;
std::string& BaseUrlOverride() {
  static std::string* url = new std::string();
  return *url;
}

}  // namespace

void SetV4ServerBaseUrlOverride(const std::string& base_url) {
  std::lock_guard<std::mutex> hold(g_base_url_override_lock);
  BaseUrlOverride() = base_url;
}

std::string GetV4ServerBaseUrl() {
  {
    std::lock_guard<std::mutex> hold(g_base_url_override_lock);
    if (!BaseUrlOverride().empty()) {
      return BaseUrlOverride();
    }
  }
  if (base::CommandLine::InitializedForCurrentProcess()) {
    std::string url = base::CommandLine::ForCurrentProcess()->GetSwitchValueASCII(
        kSafeBrowsingV4ServerUrlSwitch);
    if (!url.empty()) {
      while (!url.empty() && url.back() == '/') url.pop_back();
      return url;
    }
  }
  return TALVEX_SAFE_BROWSING_V4_BASE_URL;
}

std::string GetDefaultV4ApiKey() {
  return TALVEX_SAFE_BROWSING_API_KEY;
}

std::string GetV4ApiKey() {
  return GetDefaultV4ApiKey();
}

std::string GetReportBaseUrl() {
  // A setting: "--safe-browsing-report-base-url" (a loopback stand-in).
  if (base::CommandLine::InitializedForCurrentProcess()) {
    std::string url = base::CommandLine::ForCurrentProcess()->GetSwitchValueASCII(
        kSafeBrowsingReportBaseUrlSwitch);
    if (!url.empty()) {
      while (!url.empty() && url.back() == '/') url.pop_back();
      return url;
    }
  }
  return kReportBaseUrl;
}

std::string GetAPIKey() {
  static const std::string* const key = [] {
    const char* env = std::getenv("ROZIDO_API_KEY");
    return new std::string(env ? env : "");
  }();
  return *key;
}

V4ProtocolConfig GetV4ProtocolConfig(const std::string& client_name, bool disable_auto_update) {
  return V4ProtocolConfig(client_name, disable_auto_update, GetAPIKey(), kTalvexClientVersion);
}

std::string EscapeQueryValue(std::string_view text) {
  std::string out = PercentEscape(text, [](unsigned char c) {
    return !base::IsAsciiAlpha(c) && !base::IsAsciiDigit(c) &&
           std::string_view("!'()*-._~").find(static_cast<char>(c)) == std::string_view::npos;
  });
  // A space is written as '+'.
  size_t at = 0;
  while ((at = out.find("%20", at)) != std::string::npos) out.replace(at, 3, "+");
  return out;
}

std::string Base64UrlEncodeWithPadding(std::string_view bytes) {
  std::string text = base::Base64Encode(bytes);
  std::replace(text.begin(), text.end(), '+', '-');
  std::replace(text.begin(), text.end(), '/', '_');
  return text;
}

void GetRequestUrlAndHeaders(const std::string& request_base64,
                             const std::string& method_name,
                             GURL* gurl,
                             net::HttpRequestHeaders* headers) {
  const std::string key = GetV4ApiKey();
  std::string url = base::StringPrintf("%s/%s?$req=%s&$ct=application/x-protobuf",
                                       GetV4ServerBaseUrl().c_str(), method_name.c_str(),
                                       request_base64.c_str());
  url += "&key=" + EscapeQueryValue(key);
  if (key == GetDefaultV4ApiKey()) {
    url += "&own=" + EscapeQueryValue(kOwnTag);
  }
  *gurl = GURL(url);
  headers->SetHeader("X-HTTP-Method-Override", "POST");
}

std::string GetReportUrl(const V4ProtocolConfig& config,
                         const std::string& method,
                         const std::optional<int>& extended_reporting_level,
                         bool is_enhanced_protection) {
  std::string url = base::StringPrintf("%s/%s?client=%s&appver=%s&pver=4.0",
                                       GetReportBaseUrl().c_str(), method.c_str(),
                                       config.client_name.c_str(), config.version.c_str());
  const std::string api_key = GetAPIKey();
  if (!api_key.empty()) {
    url += "&key=" + EscapeQueryValue(api_key);
  }
  if (extended_reporting_level) {
    url += base::StringPrintf("&ext=%d", *extended_reporting_level);
  }
  if (is_enhanced_protection) {
    url += base::StringPrintf("&enh=%d", 1);
  }
  return url;
}

void SetBearerAccessToken(network::ResourceRequest* request, const std::string& access_token) {
  request->headers.SetHeader("Authorization", "Bearer " + access_token);
  if (base::FeatureList::IsEnabled(kTalvexSafeBrowsingRemoveCookiesInAuthRequests)) {
    request->credentials_mode = network::mojom::CredentialsMode::kOmit;
  }
}

void CanonicalizeUrl(const GURL& url,
                     std::string* canonicalized_hostname,
                     std::string* canonicalized_path,
                     std::string* canonicalized_query) {
  if (!url.is_valid() || !url.IsStandard()) {
    return;
  }
  GURL::Replacements strip;
  strip.ClearRef();
  strip.ClearUsername();
  strip.ClearPassword();
  const GURL stripped = url.ReplaceComponents(strip);
  const std::string decoded = RepeatedUnescape(stripped.possibly_invalid_spec());

  const SplitUrl parts = SplitStandardUrl(decoded);
  std::string_view host = parts.host;
  while (!host.empty() && host.front() == '.') host.remove_prefix(1);
  while (!host.empty() && host.back() == '.') host.remove_suffix(1);
  const std::string new_host = CollapseRuns(host, '.');
  const std::string new_path = CollapseRuns(parts.path, '/');

  // The replacement re-canonicalises the URL (case, dot segments, IPv4).
  GURL::Replacements replace;
  replace.SetHostStr(new_host);
  replace.SetPathStr(EscapeHighBytes(new_path));
  const GURL decoded_url(EscapeHighBytes(decoded));
  const GURL replaced = decoded_url.ReplaceComponents(replace);
  const std::string& replaced_spec =
      replaced.is_valid() ? replaced.spec() : replaced.possibly_invalid_spec();

  const std::string escaped = EscapeForHashing(RepeatedUnescape(replaced_spec));
  const SplitUrl final_parts = SplitStandardUrl(escaped);
  if (canonicalized_hostname && !final_parts.host.empty()) {
    *canonicalized_hostname = std::string(final_parts.host);
  }
  if (canonicalized_path && !final_parts.path.empty()) {
    *canonicalized_path = std::string(final_parts.path);
  }
  if (canonicalized_query && final_parts.query && !final_parts.query->empty()) {
    *canonicalized_query = std::string(*final_parts.query);
  }
}

void GenerateHostVariants(const std::string& host, std::vector<std::string>* hosts) {
  hosts->clear();
  if (host.empty()) return;
  constexpr size_t kMaxHostsToCheck = 4;
  bool skipped_last_component = false;
  for (size_t i = host.size(); i-- > 0 && hosts->size() < kMaxHostsToCheck;) {
    if (host[i] != '.') continue;
    if (skipped_last_component) {
      hosts->push_back(host.substr(i + 1));
    } else {
      skipped_last_component = true;
    }
  }
  hosts->push_back(host);
}

void GeneratePathVariants(const std::string& path,
                          const std::string& query,
                          std::vector<std::string>* paths) {
  paths->clear();
  if (path.empty()) return;
  constexpr size_t kMaxPathsToCheck = 4;
  for (size_t i = 0; i < path.size() && paths->size() < kMaxPathsToCheck; ++i) {
    if (path[i] == '/') paths->push_back(path.substr(0, i + 1));
  }
  if (!paths->empty() && paths->back() != path) paths->push_back(path);
  if (!query.empty()) paths->push_back(path + "?" + query);
}

void UrlToExpressions(const GURL& url, std::vector<std::string>* expressions) {
  std::string canon_host, canon_path, canon_query;
  CanonicalizeUrl(url, &canon_host, &canon_path, &canon_query);
  std::vector<std::string> hosts;
  if (url.is_valid() && url.HostIsIPAddress()) {
    hosts.push_back(url.host());
  } else {
    GenerateHostVariants(canon_host, &hosts);
  }
  std::vector<std::string> paths;
  GeneratePathVariants(canon_path, canon_query, &paths);
  expressions->reserve(expressions->size() + hosts.size() * paths.size());
  for (const std::string& host : hosts) {
    for (const std::string& path : paths) {
      expressions->push_back(host + path);
    }
  }
}

void UrlToFullHashes(const GURL& url, std::vector<FullHashStr>* full_hashes) {
  std::vector<std::string> expressions;
  UrlToExpressions(url, &expressions);
  full_hashes->reserve(full_hashes->size() + expressions.size());
  for (const std::string& expression : expressions) {
    full_hashes->push_back(Sha256(expression));
  }
}

FullHashStr GetFullHash(const GURL& url) {
  std::string host, path;
  CanonicalizeUrl(url, &host, &path, nullptr);
  return Sha256(host + path);
}

FullHashStr Sha256(std::string_view bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  return std::string(reinterpret_cast<const char*>(digest), sizeof(digest));
}

bool CanGetReputationOfUrl(const GURL& url) {
  if (!url.is_valid() || !url.SchemeIsHTTPOrHTTPS()) return false;
  const std::string host = url.host();
  std::string name = base::ToLowerASCII(host);
  if (!name.empty() && name.back() == '.') name.pop_back();
  if (name == "localhost" || base::EndsWith(name, ".localhost")) return false;
  in_addr v4;
  in6_addr v6;
  const bool is_v4 = ParseIPv4(host, &v4);
  const bool is_v6 = !is_v4 && ParseIPv6(host, &v6);
  if (is_v4 && reinterpret_cast<const uint8_t*>(&v4)[0] == 127) return false;
  if (is_v6 && IN6_IS_ADDR_LOOPBACK(&v6)) return false;
  if (host.size() < 4 || host.find('.') == std::string::npos) {
    // An IPv6 literal has no dot but is judged by its routability below.
    if (!is_v6) return false;
  }
  if (is_v4 && !IsPubliclyRoutableIPv4(reinterpret_cast<const uint8_t*>(&v4))) return false;
  if (is_v6 && !IsPubliclyRoutableIPv6(v6)) return false;
  return true;
}

std::string ShortUrlForReporting(const GURL& url) {
  std::string spec = url.spec();
  if (url.scheme() == "data") {
    const size_t comma = spec.find(',');
    if (comma != std::string::npos && comma != spec.size() - 1) {
      const std::string digest = Sha256(spec);
      spec.resize(comma + 1);
      for (unsigned char c : digest) AppendHexByte(c, &spec);
    }
  }
  return spec;
}

void SetClientInfoFromConfig(ClientInfo* client_info, const V4ProtocolConfig& config) {
  client_info->set_client_id(config.client_name);
  client_info->set_client_version(config.version);
}

void GetListClientStates(const StoreStateMap& store_state_map,
                         std::vector<std::string>* list_client_states) {
  for (const auto& [id, state] : store_state_map) {
    list_client_states->push_back(state);
  }
}

std::string GetStoreHistogramSuffix(const base::FilePath& file_path) {
  return "." + file_path.BaseName().RemoveExtension().MaybeAsASCII();
}

}  // namespace talvex_safe_browsing
