// Stateless helpers of the V4 protocol: the protocol configuration, request
// and report URLs, URL canonicalisation for hashing, the host-suffix and
// path-prefix expressions of a URL and their SHA-256 full hashes, and the
// small records every part of the local database shares.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_V4_PROTOCOL_MANAGER_UTIL_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_V4_PROTOCOL_MANAGER_UTIL_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/feature_list.h"
#include "base/files/file_path.h"
#include "base/time/time.h"
#include "base/values.h"
#include "components/talvex_safe_browsing/core/common/proto/safebrowsing.pb.h"
#include "url/gurl.h"

namespace net {
class HttpRequestHeaders;
}
namespace network {
struct ResourceRequest;
}

namespace talvex_safe_browsing {

BASE_DECLARE_FEATURE(kTalvexSafeBrowsingRemoveCookiesInAuthRequests);

// The 32 raw bytes of the SHA-256 digest of a URL expression.
using FullHashStr = std::string;
// The first 4 to 32 bytes of a full hash.
using HashPrefixStr = std::string;

inline constexpr size_t kMinHashPrefixLength = 4;

// The outcome of one request of either protocol manager, as recorded in
// their result histograms.
enum V4OperationResult : int32_t {
  STATUS_200 = 0,
  PARSE_ERROR = 1,
  NETWORK_ERROR = 2,
  HTTP_ERROR = 3,
  BACKOFF_ERROR = 4,
  MIN_WAIT_DURATION_ERROR = 5,
  ALREADY_PENDING_ERROR = 6,
  NETWORK_CHANGED_OR_DISCONNECTED = 7,
  OPERATION_RESULT_MAX = 9,
};
inline constexpr size_t kMaxHashPrefixLength = 32;

// The product's version, sent as the client version.
inline constexpr char kTalvexClientVersion[] = "126.2.0.37";

struct V4ProtocolConfig {
  V4ProtocolConfig();
  V4ProtocolConfig(const std::string& client_name,
                   bool disable_auto_update,
                   const std::string& key_param,
                   const std::string& version);
  V4ProtocolConfig(const V4ProtocolConfig&);
  V4ProtocolConfig& operator=(const V4ProtocolConfig&);
  ~V4ProtocolConfig();

  std::string client_name;
  bool disable_auto_update = false;
  std::string key_param;
  std::string version;
};

// One threat list: platform, entry type and threat type.
class ListIdentifier {
 public:
  ListIdentifier(PlatformType platform_type,
                 ThreatEntryType threat_entry_type,
                 ThreatType threat_type);
  explicit ListIdentifier(
      const FetchThreatListUpdatesResponse::ListUpdateResponse& response);

  PlatformType platform_type() const { return platform_type_; }
  ThreatEntryType threat_entry_type() const { return threat_entry_type_; }
  ThreatType threat_type() const { return threat_type_; }

  bool operator==(const ListIdentifier& other) const = default;
  size_t hash() const;

 private:
  PlatformType platform_type_;
  ThreatEntryType threat_entry_type_;
  ThreatType threat_type_;
};

struct ListIdentifierHash {
  size_t operator()(const ListIdentifier& id) const { return id.hash(); }
};

using StoreStateMap = std::unordered_map<ListIdentifier, std::string, ListIdentifierHash>;
using StoreSet = std::unordered_set<ListIdentifier, ListIdentifierHash>;

// Which full-hash cache a browse check reads and fills. Ordinary checks use
// kOrdinarySlot. The lookup-mechanism experiment runs three mechanisms on
// one URL and gives each its own slot, so that what one of them learnt
// from the server does not answer another's check; the full-URL arm is the
// mechanism whose verdict the user sees, and it shares the ordinary cache.
enum class ExperimentCacheSlot : int32_t {
  kOrdinarySlot = 0,
  kFullUrlArmSlot = 1,
  kHashPrefixArmSlot = 2,
  kLocalListArmSlot = 3,
};

enum class ThreatPatternType : int32_t {
  NONE = 0,
  MALWARE_LANDING = 1,
  MALWARE_DISTRIBUTION = 2,
  SOCIAL_ENGINEERING_ADS = 3,
  SOCIAL_ENGINEERING_LANDING = 4,
  PHISHING = 5,
};

enum class SubresourceFilterType : int32_t { ABUSIVE = 0, BETTER_ADS = 1 };
enum class SubresourceFilterLevel : int32_t { WARN = 0, ENFORCE = 1 };

struct ThreatMetadata {
  ThreatMetadata();
  ThreatMetadata(const ThreatMetadata&);
  ThreatMetadata& operator=(const ThreatMetadata&);
  ~ThreatMetadata();
  bool operator==(const ThreatMetadata& other) const = default;

  // The form trace events carry.
  base::Value::Dict ToTracedValue() const;

  ThreatPatternType threat_pattern_type = ThreatPatternType::NONE;
  std::set<std::string> api_permissions;
  std::map<SubresourceFilterType, SubresourceFilterLevel> subresource_filter_match;
  std::string population_id;
  // A local prefix match that the server could not be asked about (back-off,
  // its minimum wait, a failed or malformed answer): not known to be safe.
  bool unconfirmed_local_match = false;
};

struct FullHashInfo {
  FullHashInfo(const FullHashStr& full_hash,
               const ListIdentifier& list_id,
               const base::Time& positive_expiry);
  FullHashInfo(const FullHashInfo&);
  FullHashInfo& operator=(const FullHashInfo&);
  ~FullHashInfo();

  FullHashStr full_hash;
  ListIdentifier list_id;
  base::Time positive_expiry;
  ThreatMetadata metadata;
};

// The V4 server and report endpoints and the service key. The key is a
// build setting; the server base URL can be pointed elsewhere (tests, staged
// servers) with the switch below.
inline constexpr char kSafeBrowsingV4ServerUrlSwitch[] = "safe-browsing-v4-server-url";
// The report endpoint's base ("<origin>/safebrowsing"), for a stand-in.
inline constexpr char kSafeBrowsingReportBaseUrlSwitch[] = "safe-browsing-report-base-url";
// Points this process's V4 requests at `base_url` (a loopback stand-in of
// the server); empty restores the switch or the built-in server.
void SetV4ServerBaseUrlOverride(const std::string& base_url);
std::string GetV4ServerBaseUrl();
std::string GetV4ApiKey();
std::string GetDefaultV4ApiKey();
std::string GetReportBaseUrl();
// The browser-wide API key, worked out once ("ROZIDO_API_KEY").
std::string GetAPIKey();

V4ProtocolConfig GetV4ProtocolConfig(const std::string& client_name,
                                     bool disable_auto_update);

// Builds the URL of a V4 request and its method-override header.
void GetRequestUrlAndHeaders(const std::string& request_base64,
                             const std::string& method_name,
                             GURL* gurl,
                             net::HttpRequestHeaders* headers);

std::string GetReportUrl(const V4ProtocolConfig& config,
                         const std::string& method,
                         const std::optional<int>& extended_reporting_level,
                         bool is_enhanced_protection);

void SetBearerAccessToken(network::ResourceRequest* request, const std::string& access_token);

// Query-value escaping of keys and tags.
std::string EscapeQueryValue(std::string_view text);
// base64url (RFC 4648 URL-safe alphabet) with '=' padding kept.
std::string Base64UrlEncodeWithPadding(std::string_view bytes);

// Canonical host, path and query of `url` for hashing; an output is written
// only when asked for and non-empty.
void CanonicalizeUrl(const GURL& url,
                     std::string* canonicalized_hostname,
                     std::string* canonicalized_path,
                     std::string* canonicalized_query);
void GenerateHostVariants(const std::string& host, std::vector<std::string>* hosts);
void GeneratePathVariants(const std::string& path,
                          const std::string& query,
                          std::vector<std::string>* paths);
// Appends the full hash of every host-suffix × path-prefix expression.
void UrlToFullHashes(const GURL& url, std::vector<FullHashStr>* full_hashes);
// The expressions themselves, in the order UrlToFullHashes hashes them.
void UrlToExpressions(const GURL& url, std::vector<std::string>* expressions);
FullHashStr GetFullHash(const GURL& url);
FullHashStr Sha256(std::string_view bytes);

bool CanGetReputationOfUrl(const GURL& url);
std::string ShortUrlForReporting(const GURL& url);

void SetClientInfoFromConfig(ClientInfo* client_info, const V4ProtocolConfig& config);
void GetListClientStates(const StoreStateMap& store_state_map,
                         std::vector<std::string>* list_client_states);
std::string GetStoreHistogramSuffix(const base::FilePath& file_path);

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_DB_V4_PROTOCOL_MANAGER_UTIL_H_
