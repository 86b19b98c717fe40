// Keeps the OHTTP gateway's key configuration that hash-prefix real-time
// lookups seal their requests with: fetched from the gateway (3 s time-out,
// size-capped), kept in memory and in the profile's preferences for 7 days,
// refreshed in the background a day before it runs out, refetched when the
// server says the key rotated, with backoff while fetches fail. Enabled
// while the profile has enhanced protection and lookups over OHTTP are on;
// that is read again at each use (no preference observer: the service may
// outlive the profile's preferences at the profile's teardown).
//
// Per profile; UI thread.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_HASHPREFIX_REALTIME_OHTTP_KEY_SERVICE_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_HASHPREFIX_REALTIME_OHTTP_KEY_SERVICE_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/talvex_safe_browsing/core/browser/utils/backoff_operator.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "url/gurl.h"

class PrefRegistrySimple;
class PrefService;

namespace net {
class HttpResponseHeaders;
}

namespace network {
class SimpleURLLoader;
}

namespace talvex_safe_browsing {

class OhttpKeyService : public KeyedService {
 public:
  static constexpr char kKeyPref[] = "safebrowsing.hash_real_time_ohttp_key";
  static constexpr char kExpirationPref[] = "safebrowsing.hash_real_time_ohttp_expiration_time";
  static constexpr base::TimeDelta kKeyLifetime = base::Days(7);
  static constexpr base::TimeDelta kRefreshThreshold = base::Hours(24);
  static constexpr base::TimeDelta kRecheckInterval = base::Hours(1);
  static constexpr base::TimeDelta kRetryInterval = base::Minutes(1);
  static constexpr base::TimeDelta kFetchTimeout = base::Seconds(3);
  static constexpr size_t kMaxKeyBytes = 4096;

  using Callback = base::OnceCallback<void(std::optional<std::string> key)>;

  static void RegisterProfilePrefs(PrefRegistrySimple* registry);

  OhttpKeyService(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                  PrefService* prefs, GURL key_url);
  OhttpKeyService(const OhttpKeyService&) = delete;
  OhttpKeyService& operator=(const OhttpKeyService&) = delete;
  ~OhttpKeyService() override;

  void GetOhttpKey(Callback callback);
  // What a lookup made with `key` heard back.
  void NotifyLookupResponse(const std::string& key, int response_code,
                            const net::HttpResponseHeaders* headers);
  void Shutdown() override;

  bool enabled() const { return enabled_; }
  bool IsBackingOff() const { return backoff_operator_.IsBackingOff(); }

 private:
  struct CachedKey {
    std::string key;
    base::Time expiration;
  };

  void RecomputeEnabled();
  void SetEnabled(bool enabled);
  void MaybeStartOrRescheduleAsyncFetch();
  void StartFetch(Callback callback);
  void OnKeyFetchComplete(base::TimeTicks start_time, std::optional<std::string> body);
  void OnAsyncFetchCompleted(std::optional<std::string> key);
  void RefetchIfKeyUnchanged(const std::string& key);
  void RunPendingCallbacks(const std::optional<std::string>& key);

  const scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
  std::unique_ptr<network::SimpleURLLoader> fetch_;
  std::vector<Callback> pending_callbacks_;
  std::optional<CachedKey> cached_key_;
  PrefService* const prefs_;
  const GURL key_url_;
  bool enabled_ = false;
  base::OneShotTimer refresh_timer_;
  BackoffOperator backoff_operator_{3, 300, 1800};
  bool server_triggered_refresh_pending_ = false;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<OhttpKeyService> weak_factory_{this};
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_HASHPREFIX_REALTIME_OHTTP_KEY_SERVICE_H_
