/*
 * Turns reports that a domain gained its first tab or lost its last one into timed deletion of its
 * data. The second kind of report settles what is to go and starts a timer per domain and
 * partition; a new tab erases that timer. When it fires, the delegate deletes, the domain's token
 * is dropped and the observers are told. First-party removals are also noted in a preference list,
 * whose leftovers are worked off after the next start. Session-only cookie rules in the settings
 * map record where first-party ephemeral storage is on, so Shutdown must run while the map is
 * usable.
 */
#include "components/ephemeral_storage/ephemeral_storage_service.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"
#include "components/durezevi_content_settings/core/browser/cookie_settings.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/ephemeral_storage/ephemeral_storage_features.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "components/talvex_shields/browser/features.h"
#include "components/talvex_shields/browser/zelko_shields_util.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/browsing_data_filter_builder.h"
#include "content/public/browser/browsing_data_remover.h"
#include "content/public/browser/cookie_manager.h"
#include "content/public/browser/local_storage_control.h"
#include "content/public/browser/storage_partition.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"

namespace ephemeral_storage {
namespace {

bool ForgetFirstPartyStorageEnabled() {
  return base::FeatureList::IsEnabled(zelko_shields::features::kZelkoForgetFirstPartyStorage);
}

// Either feature is enough for the tab reports to maintain the cleanup list. The constructor asks
// for the forget feature itself before it works off old entries.
bool FirstPartyCleanupBookkeepingEnabled() {
  return ForgetFirstPartyStorageEnabled() ||
         base::FeatureList::IsEnabled(features::kThirdPartyStoragePartitioning);
}

}  // namespace

GURL GetFirstPartyStorageURL(const std::string& domain) {
  return GURL("https://" + domain);
}

// Delegate.

EphemeralStorageServiceDelegate::EphemeralStorageServiceDelegate(
    content::BrowserContext* context, HostContentSettingsMap* map,
    content_settings::CookieSettings* cookie_settings,
    std::unique_ptr<content_settings::CookieSettings> owned_cookie_settings)
    : context_(context),
      map_(map),
      owned_cookie_settings_(std::move(owned_cookie_settings)),
      cookie_settings_(owned_cookie_settings_ ? owned_cookie_settings_.get() : cookie_settings) {}

// Shuts down the cookie settings only if they were handed over; a borrowed object is left to its
// owner.
EphemeralStorageServiceDelegate::~EphemeralStorageServiceDelegate() {
  if (owned_cookie_settings_) {
    owned_cookie_settings_->Shutdown();
  }
}

void EphemeralStorageServiceDelegate::CleanupTLDEphemeralArea(const TLDEphemeralAreaKey& key) {
  // 1.-2.
  if (context_->IsOffTheRecord() && !key.second.in_memory && !key.second.is_default()) {
    return;
  }
  content::StoragePartition* partition = context_->GetStoragePartition(key.second);
  if (!partition) {
    return;
  }
  // 3. The cross-site cookies kept under the domain.
  content::CookieDeletionFilter filter;
  // Selects the cookies kept under this top-level domain. An embedded site's own cookies in the
  // default jar are not among them.
  filter.ephemeral_storage_domain = key.first;
  partition->GetCookieManager()->DeleteCookies(filter);
  // 4. Its DOM storage, unless the site's cookies are allowed.
  if (zelko_shields::GetCookieControlType(map_, cookie_settings_,
                                          GetFirstPartyStorageURL(key.first)) !=
      zelko_shields::ALLOW) {
    partition->GetLocalStorageControl()->DeleteEphemeralStorage(key.first);
  }
}

// Takes only a domain, not a partition, and passes no observer, so the caller is not told when the
// removal has finished.
void EphemeralStorageServiceDelegate::RemoveFirstPartyStorageArea(const std::string& domain) {
  // Every host of the registrable domain (www., other subdomains), every
  // kind of data the remover can take by site, over all time.
  std::unique_ptr<content::BrowsingDataFilterBuilder> filter =
      content::BrowsingDataFilterBuilder::Create(content::BrowsingDataFilterBuilder::Mode::kDelete);
  // In kDelete mode the builder lists what is removed. In preserve mode the same call would spare
  // this domain and remove the others.
  filter->AddRegisterableDomain(domain);
  context_->GetBrowsingDataRemover()->RemoveWithFilterAndReply(
      base::Time(), base::Time::Max(), kFirstPartyStorageDataTypes,
      content::BrowsingDataRemover::ORIGIN_TYPE_UNPROTECTED_WEB |
          content::BrowsingDataRemover::ORIGIN_TYPE_PROTECTED_WEB,
      std::move(filter), /*observer=*/nullptr);
}

// Service.

// static
void EphemeralStorageService::RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {
  // Has to happen before a service is built on these preferences, as the constructor reads the
  // list.
  registry->RegisterListPref(kFirstPartyStorageOriginsToCleanupPref);
}

// Copies the removals left over from the last session and schedules them. Working from a copy
// keeps entries added during this session out of the startup run, and lets a domain that is opened
// before the timer fires be taken out of it.
EphemeralStorageService::EphemeralStorageService(
    content::BrowserContext* context, HostContentSettingsMap* map, PrefService* prefs,
    std::unique_ptr<EphemeralStorageServiceDelegate> delegate)
    : context_(context),
      map_(map),
      prefs_(prefs),
      delegate_(std::move(delegate)),
      keep_alive_period_(
          base::Seconds(features::kZelkoEphemeralStorageKeepAliveTimeInSeconds.Get())) {
  // 2.
  if (!ForgetFirstPartyStorageEnabled() || context_->IsOffTheRecord() || !prefs_) {
    return;
  }
  // 3.-4.
  startup_cleanup_list_ = prefs_->GetList(kFirstPartyStorageOriginsToCleanupPref).Clone();
  // With the default of 5 seconds, a tab that opens its site 3 seconds after the start still saves
  // that site's data.
  startup_cleanup_timer_.Start(
      FROM_HERE,
      base::Seconds(features::kZelkoForgetFirstPartyStorageStartupCleanupDelayInSeconds.Get()),
      base::BindOnce(&EphemeralStorageService::CleanupFirstPartyStorageAreasOnStartup,
                     weak_factory_.GetWeakPtr()));
}

EphemeralStorageService::~EphemeralStorageService() = default;

// Each string entry leaves the preference before its URL is checked, so one that does not parse is
// dropped instead of coming back at every start.
void EphemeralStorageService::CleanupFirstPartyStorageAreasOnStartup() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The loop walks the copy while RemoveFromCleanupList edits the preference, so the iteration is
  // not disturbed.
  for (const base::Value& entry : startup_cleanup_list_) {
    if (!entry.is_string()) {
      continue;
    }
    RemoveFromCleanupList(entry.GetString());
    const GURL url(entry.GetString());
    if (url.is_valid()) {
      delegate_->RemoveFirstPartyStorageArea(url.host());
    }
  }
  startup_cleanup_list_.clear();
}

// EraseValue removes every equal entry, so a URL that was appended twice is gone after one call.
// An absent URL changes nothing.
void EphemeralStorageService::RemoveFromCleanupList(const std::string& url_spec) {
  if (!prefs_) {
    return;
  }
  ScopedListPrefUpdate update(prefs_, kFirstPartyStorageOriginsToCleanupPref);
  update->EraseValue(base::Value(url_spec));
}

void EphemeralStorageService::Set1PESEnabledForUrl(const GURL& url, bool enable) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1.-3.
  const ContentSettingsPattern pattern = ContentSettingsPattern::FromURLNoWildcard(url);
  if (enable) {
    first_party_ephemeral_patterns_.insert(pattern.ToString());
  } else {
    first_party_ephemeral_patterns_.erase(pattern.ToString());
  }
  if (map_) {
    (void)map_->SetContentSettingCustomScope(
        pattern, ContentSettingsPattern::Wildcard(), ContentSettingsType::COOKIES,
        enable ? CONTENT_SETTING_SESSION_ONLY : CONTENT_SETTING_DEFAULT,
        content_settings::ContentSettingConstraints(base::Time::Now()));
  }
}

// Asks the settings map and not first_party_ephemeral_patterns_, so a session-only rule for the
// site counts whoever made it. A session-only default for all sites does not, which is why the
// pattern of the winning rule is needed as well as its value.
bool EphemeralStorageService::Is1PESEnabledForUrl(const GURL& url) const {
  if (!map_) {
    return false;
  }
  content_settings::SettingInfo info;
  const base::Value value =
      map_->GetWebsiteSetting(url, url, ContentSettingsType::COOKIES, &info);
  if (!value.is_int() || value.GetInt() != CONTENT_SETTING_SESSION_ONLY) {
    return false;
  }
  // The catch-all rule does not count, nor a domain wildcard without host.
  return info.primary_pattern != ContentSettingsPattern::Wildcard() &&
         !(info.primary_pattern.HasDomainWildcard() && info.primary_pattern.GetHost().empty());
}

// Does more than ask: on a yes, the final step also switches the storage on before the callback
// runs. The answer may come during this call, when a rule refuses, or from a posted task. Once
// Shutdown has invalidated the weak pointers, a waiting callback is dropped without being run.
void EphemeralStorageService::CanEnable1PESForUrl(const GURL& url,
                                                  base::OnceCallback<void(bool)> callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1. The final step, through a weak pointer.
  auto done = base::BindOnce(&EphemeralStorageService::OnCanEnable1PESForUrl,
                             weak_factory_.GetWeakPtr(), url, std::move(callback));
  // 2. A cookie rule of the site's own: no.
  if (map_) {
    for (const ContentSettingPatternSource& rule :
         map_->GetSettingsForOneType(ContentSettingsType::COOKIES)) {
      // The first rule that matches decides, so the search relies on the map listing rules by
      // precedence. If that match comes from the default provider, the site has no rule of its own
      // and the storage check follows.
      if (rule.primary_pattern.Matches(url) && rule.secondary_pattern.Matches(url)) {
        if (rule.source != content_settings::ProviderType::kDefaultProvider) {
          std::move(done).Run(false);
          return;
        }
        break;
      }
    }
  }
  // 3. Any stored cookie or local storage of the site: no.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&EphemeralStorageService::CheckStorageFor1PES,
                                weak_factory_.GetWeakPtr(), url, std::move(done)));
}

// Looks at cookies first and at local storage only if there are none, both in the default
// partition. A storage area that exists but is empty still counts as untouched.
void EphemeralStorageService::CheckStorageFor1PES(const GURL& url,
                                                  base::OnceCallback<void(bool)> callback) {
  content::StoragePartition* partition = context_->GetDefaultStoragePartition();
  if (!partition->GetCookieManager()
           ->GetCookieList(url, content::CookieJarKey::Default())
           .empty()) {
    std::move(callback).Run(false);
    return;
  }
  const content::StorageArea* area = partition->GetLocalStorageControl()->FindStorageArea(
      content::StorageKey::CreateFirstParty(url::Origin::Create(url)));
  std::move(callback).Run(!area || area->GetAll().empty());
}

// The rule is set before the callback runs, so a caller told true already finds
// Is1PESEnabledForUrl true.
void EphemeralStorageService::OnCanEnable1PESForUrl(const GURL& url,
                                                    base::OnceCallback<void(bool)> callback,
                                                    bool can_enable) {
  if (can_enable) {
    Set1PESEnabledForUrl(url, true);
  }
  std::move(callback).Run(can_enable);
}

// Whether the storage is on is decided for the exact origin, but the token is kept per ephemeral
// storage domain. Hosts that map to the same domain therefore share one token, which lasts until
// the domain's cleanup erases it.
std::optional<base::UnguessableToken> EphemeralStorageService::Get1PESToken(
    const url::Origin& origin) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const GURL url = origin.GetURL();
  if (!Is1PESEnabledForUrl(url)) {
    return std::nullopt;
  }
  const std::string domain = content::GetEphemeralStorageDomain(url);
  // try_emplace leaves an existing token alone, so repeated calls return the same value. A new
  // entry starts out empty and is filled in at once.
  auto [it, inserted] = first_party_ephemeral_tokens_.try_emplace(domain);
  if (inserted) {
    it->second = base::UnguessableToken::Create();
  }
  return it->second;
}

// Erasing the map entry destroys the timer, which stops it; without a pending cleanup this does
// nothing.
void EphemeralStorageService::TLDEphemeralLifetimeCreated(
    const std::string& ephemeral_domain, const content::StoragePartitionConfig& config) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1. A cleanup waiting out its keep-alive period is called off.
  pending_area_cleanups_.erase(TLDEphemeralAreaKey(ephemeral_domain, config));
  if (FirstPartyCleanupBookkeepingEnabled() && !context_->IsOffTheRecord()) {
    const std::string url = GetFirstPartyStorageURL(ephemeral_domain).spec();
    RemoveFromCleanupList(url);
    // The copy made at construction needs the same removal as the preference. Otherwise the
    // startup timer would delete the data of a site that is open again.
    startup_cleanup_list_.EraseValue(base::Value(url));
  }
}

// Decides now what will be deleted and binds the answers into the timer, so a setting changed
// during the keep-alive period does not alter a cleanup already waiting. Shields down on one host
// rules out both the area cleanup and the first-party one.
void EphemeralStorageService::TLDEphemeralLifetimeDestroyed(
    const std::string& ephemeral_domain, const content::StoragePartitionConfig& config,
    bool shields_disabled_on_one_of_hosts) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1.-2.
  bool cleanup_first_party = false;
  if (FirstPartyCleanupBookkeepingEnabled() && map_) {
    const GURL url = GetFirstPartyStorageURL(ephemeral_domain);
    // With partitioning on, a site whose first-party storage is already ephemeral is left out of
    // the first-party removal.
    const bool skipped =
        shields_disabled_on_one_of_hosts ||
        (base::FeatureList::IsEnabled(features::kThirdPartyStoragePartitioning) &&
         Is1PESEnabledForUrl(url));
    if (!skipped && map_->GetContentSetting(url, url, ContentSettingsType::ZELKO_REMEMBER_1P_STORAGE) ==
                        CONTENT_SETTING_BLOCK) {
      cleanup_first_party = true;
      if (!context_->IsOffTheRecord() && prefs_) {
        ScopedListPrefUpdate update(prefs_, kFirstPartyStorageOriginsToCleanupPref);
        // Noted before the wait begins, since a quit during the keep-alive period destroys the
        // timer but not the preference.
        update->Append(url.spec());
      }
    }
  }
  // 3.
  const bool cleanup_area = !shields_disabled_on_one_of_hosts;
  const TLDEphemeralAreaKey key(ephemeral_domain, config);
  // 4.-5. A second report for a pending key keeps the first timer.
  if (base::FeatureList::IsEnabled(features::kZelkoEphemeralStorageKeepAlive)) {
    // The flags worked out above are dropped too; those of the first report stand.
    if (pending_area_cleanups_.contains(key)) {
      return;
    }
    auto timer = std::make_unique<base::OneShotTimer>();
    // With a 30 second period, a site left at 0, reopened at 20 and left again at 25 is cleaned at
    // 55, because the reopening erased the first timer.
    timer->Start(FROM_HERE, keep_alive_period_,
                 base::BindOnce(&EphemeralStorageService::CleanupTLDEphemeralAreaByTimer,
                                weak_factory_.GetWeakPtr(), key, cleanup_area,
                                cleanup_first_party));
    pending_area_cleanups_.emplace(key, std::move(timer));
    return;
  }
  // Without keep-alive the deletion is started, and the observers are told, before this method
  // returns.
  CleanupTLDEphemeralArea(key, cleanup_area, cleanup_first_party);
}

// The entry goes before the cleanup, so observers find nothing pending for the key and a new
// report can start its own timer.
void EphemeralStorageService::CleanupTLDEphemeralAreaByTimer(const TLDEphemeralAreaKey& key,
                                                             bool cleanup_area,
                                                             bool cleanup_first_party) {
  // The timer is destroyed here; its callback has already been taken.
  pending_area_cleanups_.erase(key);
  CleanupTLDEphemeralArea(key, cleanup_area, cleanup_first_party);
}

// The common end of the timed and the immediate path. Both flags may be false: the token is
// dropped and the observers are notified all the same. Tokens are keyed by domain alone, so a
// cleanup in one partition ends the token for the domain as a whole.
void EphemeralStorageService::CleanupTLDEphemeralArea(const TLDEphemeralAreaKey& key,
                                                      bool cleanup_area,
                                                      bool cleanup_first_party) {
  // 1.
  if (cleanup_area) {
    delegate_->CleanupTLDEphemeralArea(key);
  }
  // 2.
  first_party_ephemeral_tokens_.erase(key.first);
  // 3.
  if (cleanup_first_party) {
    delegate_->RemoveFirstPartyStorageArea(key.first);
    if (!context_->IsOffTheRecord()) {
      // Only now is the entry struck off, after the delegate has been asked to remove the data.
      RemoveFromCleanupList(GetFirstPartyStorageURL(key.first).spec());
    }
  }
  // 4.
  for (EphemeralStorageServiceObserver& observer : observers_) {
    observer.OnCleanupTLDEphemeralArea(key);
  }
}

// Compares the domain only, so a pending cleanup in any partition counts.
bool EphemeralStorageService::HasPendingCleanupForTesting(const std::string& domain) const {
  for (const auto& [key, timer] : pending_area_cleanups_) {
    if (key.first == domain) return true;
  }
  return false;
}

void EphemeralStorageService::AddObserver(EphemeralStorageServiceObserver* observer) {
  if (observers_.HasObserver(observer)) {
    LOG(ERROR) << "Observers can only be added once!";
    return;
  }
  observers_.AddObserver(observer);
}

void EphemeralStorageService::RemoveObserver(EphemeralStorageServiceObserver* observer) {
  observers_.RemoveObserver(observer);
}

// Clearing the timers cancels the waiting cleanups without running them; first-party removals
// among them remain in the preference for the next start. A second call finds empty containers and
// has nothing left to undo.
void EphemeralStorageService::Shutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The session-only rules this service made go with it.
  if (map_) {
    // Each pattern is rebuilt from its stored string and set to CONTENT_SETTING_DEFAULT, which
    // removes the rule.
    for (const std::string& pattern : first_party_ephemeral_patterns_) {
      (void)map_->SetContentSettingCustomScope(
          ContentSettingsPattern::FromString(pattern), ContentSettingsPattern::Wildcard(),
          ContentSettingsType::COOKIES, CONTENT_SETTING_DEFAULT,
          content_settings::ContentSettingConstraints(base::Time::Now()));
    }
  }
  first_party_ephemeral_patterns_.clear();
  observers_.Clear();
  pending_area_cleanups_.clear();
  // Makes the startup timer's callback and any storage check still in the queue do nothing.
  weak_factory_.InvalidateWeakPtrs();
}

}  // namespace ephemeral_storage
