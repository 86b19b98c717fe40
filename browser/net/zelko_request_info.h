// The record one network request carries through the request handler's hook
// chains. The proxy builds a fresh record at every stage of a request and
// passes the previous one, so that the redirect fields travel along; hooks
// share it through std::shared_ptr and write their decisions into it.
#ifndef BROWSER_NET_ZELKO_REQUEST_INFO_H_
#define BROWSER_NET_ZELKO_REQUEST_INFO_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "net/base/isolation_info.h"
#include "url/gurl.h"

class PrefService;

namespace content {
class BrowserContext;
}

namespace net {
class HttpRequestHeaders;
class HttpResponseHeaders;
}  // namespace net

namespace network {
struct ResourceRequest;
}

namespace zelko {

enum class RequestStage {
  kBeforeURLRequest = 0,
  kBeforeStartTransaction = 1,
  kHeadersReceived = 2,
  kNoStage = 5,
};

enum class BlockedBy {
  kNotBlocked = 0,
  kAdBlocked = 1,
  kOtherBlocked = 2,
};

// What a record needs to know about the site of the tab, answered by the
// shields settings of the request's profile.
class ShieldsSiteSettingsReader {
 public:
  virtual ~ShieldsSiteSettingsReader() = default;
  virtual bool GetShieldsEnabled(const GURL& url) const = 0;
  virtual bool AreAdsAllowed(const GURL& url) const = 0;
  virtual bool IsCosmeticFilteringBlocking(const GURL& url) const = 0;
  virtual bool AreReferrersAllowed(const GURL& url) const = 0;
  // The fingerprinting protection of the site: 0 allow, 1 block (strict),
  // 3 default (standard).
  virtual int GetFingerprintingControlType(const GURL& url) const { return 3; }
};

class DecentralizedNameResolver;
class IpfsRequestSupport;
class AdBlockHookDelegate;
class LocalhostAccessDelegate;

// The pair of per-run random values the browser process keeps: the first
// for regular profiles, the second for off-the-record ones.
struct SessionTokenPair {
  uint64_t first = 0;
  uint64_t second = 0;
};

// The profile-side sources a record is built from. Everything is optional: a
// context without settings reads as shields up with nothing else allowed.
struct RequestContextSources {
  // The URL committed in the tab of a frame tree node; empty when none.
  base::RepeatingCallback<GURL(int frame_tree_node_id)> tab_url_for_frame;
  // Shields settings of the profile; null when the profile has none.
  const ShieldsSiteSettingsReader* shields_settings = nullptr;
  // The profile's IPFS gateway.
  GURL ipfs_gateway_url;
  // The profile's preferences and the browser's local state; null when the
  // context has none (hooks that read them then do nothing).
  PrefService* prefs = nullptr;
  PrefService* local_state = nullptr;
  bool off_the_record = false;
  // A Tor window's profile.
  bool is_tor = false;
  // The profile-kind record of the context: 0 for a regular profile.
  int profile_kind = 0;
  // The browser process's session tokens; a process-wide pair of our own is
  // drawn when the embedder gives none.
  std::optional<SessionTokenPair> session_tokens;
  // Services of neighbouring subsystems; null when the profile has none.
  DecentralizedNameResolver* name_resolver = nullptr;
  IpfsRequestSupport* ipfs = nullptr;
  LocalhostAccessDelegate* localhost_access = nullptr;
  // What the ad-block hooks ask of the browser; null: nothing is checked.
  AdBlockHookDelegate* ad_block = nullptr;
};

struct ZelkoRequestInfo {
  ZelkoRequestInfo();
  ZelkoRequestInfo(const ZelkoRequestInfo&) = delete;
  ZelkoRequestInfo& operator=(const ZelkoRequestInfo&) = delete;
  ~ZelkoRequestInfo();

  // Builds the record of the stage the proxy is entering. `previous` is the
  // record of the same request's previous stage, or null. `sources` must
  // outlive the record's hooks (the proxy that owns the request keeps it);
  // the default is an empty set that lives for the process. Never fails.
  static std::shared_ptr<ZelkoRequestInfo> FromRequest(
      const network::ResourceRequest& request, int frame_tree_node_id,
      uint64_t request_identifier, content::BrowserContext* browser_context,
      std::shared_ptr<ZelkoRequestInfo> previous,
      const RequestContextSources& sources = EmptySources());

  // The sources of a context that has none.
  static const RequestContextSources& EmptySources();

  std::string method;
  GURL request_url;
  GURL tab_origin;
  GURL initiator_url;
  bool internal_redirect = false;
  GURL redirect_source;
  GURL referrer;
  // The key of the request's isolation information; empty for a request
  // without trusted parameters.
  net::NetworkAnonymizationKey network_anonymization_key;
  std::optional<GURL> new_referrer;
  std::optional<int32_t> pending_error;
  std::string new_url_spec;
  bool shields_up = true;
  bool allow_ads = false;
  bool aggressive_blocking = false;
  bool allow_referrers = false;
  int32_t frame_tree_node_id = 0;
  uint64_t request_identifier = 0;
  size_t next_callback_index = 0;
  content::BrowserContext* browser_context = nullptr;
  net::HttpRequestHeaders* headers = nullptr;
  std::set<std::string> set_headers;
  std::set<std::string> removed_headers;
  const net::HttpResponseHeaders* network_response_headers = nullptr;
  scoped_refptr<net::HttpResponseHeaders>* override_response_headers = nullptr;
  GURL* allowed_unsafe_redirect_url = nullptr;
  RequestStage stage = RequestStage::kNoStage;
  BlockedBy blocked_by = BlockedBy::kNotBlocked;
  std::string mock_data_url;
  GURL ipfs_gateway_url;
  int32_t resource_type = 0;
  GURL* new_url = nullptr;
  // Where the hooks find the profile's preferences and services; never null.
  // Only read while the request's chain runs, never from a late answer.
  const RequestContextSources* sources = &EmptySources();
};

// Resumes the chain of a record after a hook answered net::ERR_IO_PENDING.
using HookContinuation = base::RepeatingCallback<void()>;

using OnBeforeURLRequestHook =
    base::RepeatingCallback<int(const HookContinuation& next,
                                std::shared_ptr<ZelkoRequestInfo> ctx)>;
using OnBeforeStartTransactionHook =
    base::RepeatingCallback<int(net::HttpRequestHeaders* headers,
                                const HookContinuation& next,
                                std::shared_ptr<ZelkoRequestInfo> ctx)>;
using OnHeadersReceivedHook = base::RepeatingCallback<int(
    const net::HttpResponseHeaders* original_response_headers,
    scoped_refptr<net::HttpResponseHeaders>* override_response_headers,
    GURL* allowed_unsafe_redirect_url, const HookContinuation& next,
    std::shared_ptr<ZelkoRequestInfo> ctx)>;

}  // namespace zelko

#endif  // BROWSER_NET_ZELKO_REQUEST_INFO_H_
