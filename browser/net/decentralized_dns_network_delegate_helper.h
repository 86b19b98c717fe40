// The decentralised-name step of the before-URL-request chain: hosts under a
// blockchain naming system (Unstoppable Domains, ENS, SNS) are resolved
// through the wallet when the user chose that, and the request is redirected
// to what the name points at.
#ifndef BROWSER_NET_DECENTRALIZED_DNS_NETWORK_DELEGATE_HELPER_H_
#define BROWSER_NET_DECENTRALIZED_DNS_NETWORK_DELEGATE_HELPER_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "browser/net/zelko_request_info.h"
#include "components/decentralized_dns/core/pref_names.h"

namespace zelko {

// Local-state preferences, one per naming system (the name services' own).
inline constexpr const char* kUnstoppableDomainsResolveMethodPref =
    decentralized_dns::kUnstoppableDomainsResolveMethod;
inline constexpr const char* kEnsResolveMethodPref = decentralized_dns::kEnsResolveMethod;
inline constexpr const char* kSnsResolveMethodPref = decentralized_dns::kSnsResolveMethod;
// The resolve-method value for names resolved through the wallet.
inline constexpr int kResolveMethodEnabled = 3;

// What the hook asks of the wallet's name resolution for one profile. Every
// answer comes once, on the UI thread; error code 0 is success.
class DecentralizedNameResolver {
 public:
  using UrlCallback = base::OnceCallback<void(const std::optional<GURL>& url, int error,
                                              const std::string& error_message)>;
  using ContentHashCallback =
      base::OnceCallback<void(const std::vector<uint8_t>& content_hash,
                              bool offchain_consent_required, int error,
                              const std::string& error_message)>;

  virtual ~DecentralizedNameResolver() = default;
  // Whether the wallet may be used in the profile.
  virtual bool IsWalletAllowed() = 0;
  virtual void ResolveUnstoppableDomain(const std::string& host, UrlCallback callback) = 0;
  virtual void GetEnsContentHash(const std::string& host, ContentHashCallback callback) = 0;
  virtual void ResolveSnsHost(const std::string& host, UrlCallback callback) = 0;
};

// net::ERR_IO_PENDING when a resolution started, else net::OK.
int OnBeforeURLRequest_DecentralizedDnsPreRedirectWork(const HookContinuation& next,
                                                       std::shared_ptr<ZelkoRequestInfo> ctx);

// The resolver's answers; they write the record and resume the chain.
void OnDecentralizedNameResolved(const HookContinuation& next,
                                 std::shared_ptr<ZelkoRequestInfo> ctx,
                                 const std::optional<GURL>& url, int error);
void OnEnsContentHash(const HookContinuation& next, std::shared_ptr<ZelkoRequestInfo> ctx,
                      const std::vector<uint8_t>& content_hash, bool offchain_consent_required,
                      int error);

}  // namespace zelko

#endif  // BROWSER_NET_DECENTRALIZED_DNS_NETWORK_DELEGATE_HELPER_H_
