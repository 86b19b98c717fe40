// Decides when a profile's ephemeral storage is made and dropped:
// - the cross-site area of an ephemeral storage domain (the cookies and
//   DOM storage cross-site frames keep under that top-level site) lives
//   while a tab shows the domain and a keep-alive period after the last one
//   leaves, then is cleaned;
// - first-party ephemeral storage: a site without cookies, local storage or
//   a cookie rule of its own may have its cookies made session-only and its
//   storage kept under a per-domain token while a feature holds a token;
// - a site whose "zelko_remember_1p_storage" setting is block has its own
//   data removed when its last tab has been gone for the keep-alive
//   period; the pending removals are kept in a preference so that one cut
//   off by a quit is done shortly after the next start.
//
// A keyed service of each profile (off-the-record ones their own); lives
// on the UI thread. Timers and replies reach it through weak pointers.
#ifndef COMPONENTS_EPHEMERAL_STORAGE_EPHEMERAL_STORAGE_SERVICE_H_
#define COMPONENTS_EPHEMERAL_STORAGE_EPHEMERAL_STORAGE_SERVICE_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "base/unguessable_token.h"
#include "base/values.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/talvex_shields/browser/first_party_ephemeral_storage_token.h"
#include "content/public/browser/browsing_data_remover.h"
#include "content/public/browser/storage_partition_config.h"
#include "url/gurl.h"
#include "url/origin.h"

class HostContentSettingsMap;
class PrefService;
class ContentSettingsPattern;

namespace content {
class BrowserContext;
}
namespace content_settings {
class CookieSettings;
}
namespace user_prefs {
class PrefRegistrySyncable;
}

namespace ephemeral_storage {

inline constexpr char kFirstPartyStorageOriginsToCleanupPref[] =
    "ephemeral_storage.first_party_storage_origins_to_cleanup";

// An ephemeral storage domain in one storage partition.
using TLDEphemeralAreaKey = std::pair<std::string, content::StoragePartitionConfig>;

class EphemeralStorageServiceObserver {
 public:
  // A cross-site area has been cleaned.
  virtual void OnCleanupTLDEphemeralArea(const TLDEphemeralAreaKey& key) = 0;

 protected:
  virtual ~EphemeralStorageServiceObserver() = default;
};

// Does the deleting for the service; tests replace it.
// The data types a forgotten site loses: every type the browsing-data
// remover can remove by origin or domain (not downloads, which are the
// user's own).
inline constexpr uint64_t kFirstPartyStorageDataTypes =
    content::BrowsingDataRemover::DATA_TYPE_COOKIES |
    content::BrowsingDataRemover::DATA_TYPE_LOCAL_STORAGE |
    content::BrowsingDataRemover::DATA_TYPE_INDEXED_DB |
    content::BrowsingDataRemover::DATA_TYPE_SERVICE_WORKERS |
    content::BrowsingDataRemover::DATA_TYPE_CACHE_STORAGE |
    content::BrowsingDataRemover::DATA_TYPE_FILE_SYSTEMS |
    content::BrowsingDataRemover::DATA_TYPE_MEDIA_LICENSES |
    content::BrowsingDataRemover::DATA_TYPE_BACKGROUND_FETCH |
    content::BrowsingDataRemover::DATA_TYPE_TRUST_TOKENS |
    content::BrowsingDataRemover::DATA_TYPE_SHARED_STORAGE |
    content::BrowsingDataRemover::DATA_TYPE_CACHE;

class EphemeralStorageServiceDelegate {
 public:
  // `cookie_settings` may be owned here (`owned_cookie_settings`) or not.
  EphemeralStorageServiceDelegate(
      content::BrowserContext* context, HostContentSettingsMap* map,
      content_settings::CookieSettings* cookie_settings,
      std::unique_ptr<content_settings::CookieSettings> owned_cookie_settings = nullptr);
  virtual ~EphemeralStorageServiceDelegate();

  content_settings::CookieSettings* cookie_settings() const { return cookie_settings_; }

  // The area's cookies; its DOM storage too unless the site's cookies are
  // allowed. Nothing for an on-disk partition of an off-the-record context.
  virtual void CleanupTLDEphemeralArea(const TLDEphemeralAreaKey& key);
  // Every piece of data of the registrable `domain`'s hosts that the
  // browsing-data remover can remove by site (cookies and local storage
  // among them), in every loaded partition, over all time.
  virtual void RemoveFirstPartyStorageArea(const std::string& domain);

 private:
  content::BrowserContext* const context_;
  HostContentSettingsMap* const map_;
  std::unique_ptr<content_settings::CookieSettings> owned_cookie_settings_;
  content_settings::CookieSettings* const cookie_settings_;
};

class EphemeralStorageService : public KeyedService,
                                public zelko_shields::FirstPartyEphemeralStorageSwitch {
 public:
  static void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry);

  EphemeralStorageService(content::BrowserContext* context, HostContentSettingsMap* map,
                          PrefService* prefs,
                          std::unique_ptr<EphemeralStorageServiceDelegate> delegate);
  EphemeralStorageService(const EphemeralStorageService&) = delete;
  EphemeralStorageService& operator=(const EphemeralStorageService&) = delete;
  ~EphemeralStorageService() override;

  // zelko_shields::FirstPartyEphemeralStorageSwitch:
  void CanEnable1PESForUrl(const GURL& url, base::OnceCallback<void(bool)> callback) override;
  void Set1PESEnabledForUrl(const GURL& url, bool enable) override;

  bool Is1PESEnabledForUrl(const GURL& url) const;
  // The domain's token while its first-party ephemeral storage is on.
  std::optional<base::UnguessableToken> Get1PESToken(const url::Origin& origin);

  // A tab (the first of them) shows the domain / the last one left it.
  void TLDEphemeralLifetimeCreated(const std::string& ephemeral_domain,
                                   const content::StoragePartitionConfig& config);
  void TLDEphemeralLifetimeDestroyed(const std::string& ephemeral_domain,
                                     const content::StoragePartitionConfig& config,
                                     bool shields_disabled_on_one_of_hosts);

  void AddObserver(EphemeralStorageServiceObserver* observer);
  void RemoveObserver(EphemeralStorageServiceObserver* observer);

  // KeyedService:
  void Shutdown() override;

  base::TimeDelta keep_alive_period() const { return keep_alive_period_; }
  HostContentSettingsMap* content_settings_map() const { return map_; }
  content_settings::CookieSettings* cookie_settings() const {
    return delegate_->cookie_settings();
  }
  base::WeakPtr<EphemeralStorageService> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }
  bool HasPendingCleanupForTesting(const std::string& domain) const;

 private:
  void CleanupFirstPartyStorageAreasOnStartup();
  void OnCanEnable1PESForUrl(const GURL& url, base::OnceCallback<void(bool)> callback,
                             bool can_enable);
  void CheckStorageFor1PES(const GURL& url, base::OnceCallback<void(bool)> callback);
  void CleanupTLDEphemeralAreaByTimer(const TLDEphemeralAreaKey& key, bool cleanup_area,
                                      bool cleanup_first_party);
  void CleanupTLDEphemeralArea(const TLDEphemeralAreaKey& key, bool cleanup_area,
                               bool cleanup_first_party);
  void RemoveFromCleanupList(const std::string& url_spec);

  content::BrowserContext* const context_;
  HostContentSettingsMap* const map_;
  PrefService* const prefs_;
  std::unique_ptr<EphemeralStorageServiceDelegate> delegate_;
  std::set<std::string> first_party_ephemeral_patterns_;
  base::ObserverList<EphemeralStorageServiceObserver>::Unchecked observers_;
  const base::TimeDelta keep_alive_period_;
  std::map<TLDEphemeralAreaKey, std::unique_ptr<base::OneShotTimer>> pending_area_cleanups_;
  std::map<std::string, base::UnguessableToken> first_party_ephemeral_tokens_;
  base::Value::List startup_cleanup_list_;
  base::OneShotTimer startup_cleanup_timer_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<EphemeralStorageService> weak_factory_{this};
};

// "https://" + domain.
GURL GetFirstPartyStorageURL(const std::string& domain);

}  // namespace ephemeral_storage

#endif  // COMPONENTS_EPHEMERAL_STORAGE_EPHEMERAL_STORAGE_SERVICE_H_
