#include "components/talvex_shields/browser/ad_block_subscription_service_manager.h"

#include <openssl/sha.h>

#include <algorithm>
#include <utility>

#include "base/base64.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/json/values_util.h"
#include "base/location.h"
#include "base/task/thread_pool.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "components/talvex_shields/browser/ad_block_subscription_filters_provider.h"
#include "components/talvex_shields/common/pref_names.h"

namespace talvex_shields {
namespace {

// URL-safe base64 with its padding kept: no '/' or '+' in a file name.
std::string UrlSafeBase64(std::span<const uint8_t> bytes) {
  std::string text = base::Base64Encode(bytes);
  std::replace(text.begin(), text.end(), '+', '-');
  std::replace(text.begin(), text.end(), '/', '_');
  return text;
}

SubscriptionInfo ConvertRecord(const GURL& url, const base::Value::Dict& record) {
  SubscriptionInfo info;
  info.subscription_url = url;
  if (std::optional<base::Time> time = base::ValueToTime(record.Find("last_update_attempt"))) {
    info.last_update_attempt = *time;
  }
  if (std::optional<base::Time> time =
          base::ValueToTime(record.Find("last_successful_update_attempt"))) {
    info.last_successful_update_attempt = *time;
  }
  info.enabled = record.FindBool("enabled").value_or(false);
  if (const std::string* homepage = record.FindString("homepage")) {
    info.homepage = *homepage;
  }
  if (const std::string* title = record.FindString("title")) {
    info.title = *title;
  }
  if (std::optional<int> expires = record.FindInt("expires");
      expires && *expires >= 0 && *expires <= SubscriptionInfo::kMaxExpiresHours) {
    info.expires = static_cast<uint16_t>(*expires);
  }
  return info;
}

base::Value::Dict RecordFor(const SubscriptionInfo& info) {
  base::Value::Dict record;
  record.Set("enabled", info.enabled);
  record.Set("last_update_attempt", base::TimeToValue(info.last_update_attempt));
  record.Set("last_successful_update_attempt",
             base::TimeToValue(info.last_successful_update_attempt));
  if (info.homepage) {
    record.Set("homepage", *info.homepage);
  }
  if (info.title) {
    record.Set("title", *info.title);
  }
  record.Set("expires", static_cast<int>(info.expires));
  return record;
}

}  // namespace

SubscriptionInfo::SubscriptionInfo() = default;
SubscriptionInfo::SubscriptionInfo(const SubscriptionInfo&) = default;
SubscriptionInfo& SubscriptionInfo::operator=(const SubscriptionInfo&) = default;
SubscriptionInfo::~SubscriptionInfo() = default;

std::optional<SubscriptionUrlError> CheckSubscriptionUrl(const GURL& url) {
  if (!url.is_valid()) {
    return SubscriptionUrlError::kInvalid;
  }
  if (!url.SchemeIsHTTPOrHTTPS()) {
    return SubscriptionUrlError::kUnsupportedScheme;
  }
  if (url.has_username() || url.has_password()) {
    return SubscriptionUrlError::kHasCredentials;
  }
  return std::nullopt;
}

AdBlockSubscriptionServiceManager::AdBlockSubscriptionServiceManager(
    PrefService* local_state, DownloadManagerGetter getter, const base::FilePath& profile_dir,
    AdBlockFiltersProviderManager* filters_provider_manager)
    : local_state_(local_state),
      cache_dir_(profile_dir.Append(kCacheDirName)),
      filters_provider_manager_(filters_provider_manager) {
  RefreshCachedSubscriptions();
  if (getter) {
    getter.Run(base::BindOnce(&AdBlockSubscriptionServiceManager::AttachDownloadManager,
                              weak_factory_.GetWeakPtr()));
  }
}

AdBlockSubscriptionServiceManager::~AdBlockSubscriptionServiceManager() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  weak_factory_.InvalidateWeakPtrs();
  first_update_timer_.Stop();
  update_timer_.Stop();
  providers_.clear();
}

base::FilePath AdBlockSubscriptionServiceManager::SubscriptionDirectory(
    const GURL& list_url) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::string& spec = list_url.spec();
  uint8_t digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const uint8_t*>(spec.data()), spec.size(), digest);
  return cache_dir_.Append(UrlSafeBase64(digest));
}

void AdBlockSubscriptionServiceManager::AttachDownloadManager(
    base::WeakPtr<AdBlockSubscriptionDownloadManager> download_manager) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  download_manager_ = download_manager;
  if (!download_manager_) {
    return;
  }
  download_manager_->set_subscription_path_callback(base::BindRepeating(
      [](base::WeakPtr<AdBlockSubscriptionServiceManager> self, const GURL& url) {
        return self ? self->SubscriptionDirectory(url) : base::FilePath();
      },
      weak_factory_.GetWeakPtr()));
  download_manager_->set_on_download_succeeded_callback(base::BindRepeating(
      &AdBlockSubscriptionServiceManager::HandleListDownloaded, weak_factory_.GetWeakPtr()));
  download_manager_->set_on_download_failed_callback(base::BindRepeating(
      &AdBlockSubscriptionServiceManager::HandleListDownloadFailed, weak_factory_.GetWeakPtr()));
  // Downloads of an earlier run are not resumed.
  download_manager_->CancelAllPendingDownloads();

  RefreshCachedSubscriptions();
  for (const SubscriptionInfo& info : GetSubscriptions()) {
    if (info.enabled) {
      StartProvider(info.subscription_url, /*notify=*/true);
    }
  }
  first_update_timer_.Start(FROM_HERE, kInitialUpdateCheckDelay,
                            base::BindOnce(
                                [](AdBlockSubscriptionServiceManager* self) {
                                  self->CheckSubscriptionsForUpdate();
                                  self->update_timer_.Start(
                                      FROM_HERE, kUpdateCheckInterval,
                                      base::BindRepeating(&AdBlockSubscriptionServiceManager::
                                                              CheckSubscriptionsForUpdate,
                                                          base::Unretained(self)));
                                },
                                base::Unretained(this)));
}

bool AdBlockSubscriptionServiceManager::CanDownload() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return download_manager_ && download_manager_->available_for_downloads();
}

void AdBlockSubscriptionServiceManager::CheckSubscriptionsForUpdate() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  RefreshCachedSubscriptions();
  const base::Time now = base::Time::Now();
  for (const SubscriptionInfo& info : GetSubscriptions()) {
    const bool expired = now - info.last_update_attempt >= base::Hours(info.expires);
    // A failed last attempt is retried at every check.
    const bool failed = info.last_update_attempt != info.last_successful_update_attempt;
    if (info.enabled && (expired || failed) && CanDownload()) {
      download_manager_->StartDownload(info.subscription_url, /*from_ui=*/false);
    }
  }
}

std::optional<SubscriptionUrlError> AdBlockSubscriptionServiceManager::CreateSubscription(
    const GURL& list_url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (std::optional<SubscriptionUrlError> error = CheckSubscriptionUrl(list_url)) {
    return error;
  }
  if (providers_.contains(list_url)) {
    return std::nullopt;
  }
  SubscriptionInfo info;
  info.subscription_url = list_url;
  info.enabled = true;
  WriteSubscriptionRecord(info);
  StartProvider(list_url, /*notify=*/false);
  if (CanDownload()) {
    download_manager_->StartDownload(list_url, /*from_ui=*/true);
  }
  return std::nullopt;
}

void AdBlockSubscriptionServiceManager::EnableSubscription(const GURL& list_url, bool enabled) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<SubscriptionInfo> info = ReadRecord(list_url);
  if (!info) {
    return;
  }
  info->enabled = enabled;
  if (enabled) {
    StartProvider(list_url, /*notify=*/true);
  } else {
    // Its removal rebuilds the engines.
    providers_.erase(list_url);
  }
  WriteSubscriptionRecord(*info);
}

void AdBlockSubscriptionServiceManager::DeleteSubscription(const GURL& list_url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  providers_.erase(list_url);
  {
    ScopedDictPrefUpdate update(local_state_, prefs::kAdBlockListSubscriptions);
    update->Remove(list_url.spec());
  }
  download_errors_.erase(list_url.spec());
  RefreshCachedSubscriptions();
  base::ThreadPool::PostTask(
      FROM_HERE, {base::MayBlock(), base::TaskPriority::BEST_EFFORT},
      base::BindOnce([](base::FilePath dir) { (void)base::DeletePathRecursively(dir); },
                     SubscriptionDirectory(list_url)));
}

void AdBlockSubscriptionServiceManager::RefreshSubscription(const GURL& list_url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (CanDownload() && ReadRecord(list_url)) {
    download_manager_->StartDownload(list_url, /*from_ui=*/true);
  }
}

std::vector<SubscriptionInfo> AdBlockSubscriptionServiceManager::GetSubscriptions() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::vector<SubscriptionInfo> subscriptions;
  for (const auto [key, value] : cached_subscriptions_) {
    const GURL url(key);
    // Records only ever hold checked URLs; anything else is not used.
    if (CheckSubscriptionUrl(url) || !value.is_dict()) {
      continue;
    }
    subscriptions.push_back(ConvertRecord(url, value.GetDict()));
    if (auto error = download_errors_.find(key); error != download_errors_.end()) {
      subscriptions.back().last_download_error = error->second;
    }
  }
  return subscriptions;
}

std::optional<SubscriptionInfo> AdBlockSubscriptionServiceManager::GetSubscription(
    const GURL& list_url) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return ReadRecord(list_url);
}

std::optional<SubscriptionInfo> AdBlockSubscriptionServiceManager::ReadRecord(
    const GURL& list_url) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const base::Value::Dict* record = cached_subscriptions_.FindDict(list_url.spec());
  if (!record || CheckSubscriptionUrl(list_url)) {
    return std::nullopt;
  }
  SubscriptionInfo info = ConvertRecord(list_url, *record);
  if (auto error = download_errors_.find(list_url.spec()); error != download_errors_.end()) {
    info.last_download_error = error->second;
  }
  return info;
}

void AdBlockSubscriptionServiceManager::StartProvider(const GURL& list_url, bool notify) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (providers_.contains(list_url)) {
    return;
  }
  auto provider = std::make_unique<AdBlockSubscriptionFiltersProvider>(
      filters_provider_manager_, SubscriptionDirectory(list_url).Append(AdBlockSubscriptionDownloadManager::kListFile),
      base::BindRepeating(&AdBlockSubscriptionServiceManager::HandleListMetadata,
                          weak_factory_.GetWeakPtr(), list_url));
  AdBlockSubscriptionFiltersProvider* raw = provider.get();
  providers_.emplace(list_url, std::move(provider));
  if (notify) {
    raw->NotifyObservers();
  }
}

void AdBlockSubscriptionServiceManager::HandleListDownloaded(const GURL& list_url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (std::optional<SubscriptionInfo> info = ReadRecord(list_url)) {
    const base::Time now = base::Time::Now();
    info->last_update_attempt = now;
    info->last_successful_update_attempt = now;
    download_errors_.erase(list_url.spec());
    WriteSubscriptionRecord(*info);
  }
  if (auto provider = providers_.find(list_url); provider != providers_.end()) {
    provider->second->NotifyObservers();
  }
  NotifyObservers();
}

void AdBlockSubscriptionServiceManager::HandleListDownloadFailed(
    const GURL& list_url, SubscriptionDownloadError error) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (std::optional<SubscriptionInfo> info = ReadRecord(list_url)) {
    info->last_update_attempt = base::Time::Now();
    download_errors_[list_url.spec()] = error;
    WriteSubscriptionRecord(*info);
  }
  NotifyObservers();
}

void AdBlockSubscriptionServiceManager::HandleListMetadata(const GURL& list_url,
                                                           const adblock::ListHeader& metadata) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<SubscriptionInfo> info = ReadRecord(list_url);
  if (!info) {
    return;
  }
  if (!info->title && metadata.title.has_value) {
    info->title = metadata.title.value;
  }
  info->homepage = metadata.homepage.has_value
                       ? std::optional<std::string>(metadata.homepage.value)
                       : std::nullopt;
  info->expires = metadata.expires_hours.has_value ? metadata.expires_hours.value
                                                   : SubscriptionInfo::kDefaultExpiresHours;
  WriteSubscriptionRecord(*info);
  NotifyObservers();
}

void AdBlockSubscriptionServiceManager::WriteSubscriptionRecord(const SubscriptionInfo& info) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  {
    ScopedDictPrefUpdate update(local_state_, prefs::kAdBlockListSubscriptions);
    update->Set(info.subscription_url.spec(), RecordFor(info));
  }
  RefreshCachedSubscriptions();
}

void AdBlockSubscriptionServiceManager::RefreshCachedSubscriptions() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  cached_subscriptions_ = local_state_->GetDict(prefs::kAdBlockListSubscriptions).Clone();
}

void AdBlockSubscriptionServiceManager::AddObserver(SubscriptionServiceObserver* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.AddObserver(observer);
}

void AdBlockSubscriptionServiceManager::RemoveObserver(SubscriptionServiceObserver* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.RemoveObserver(observer);
}

void AdBlockSubscriptionServiceManager::NotifyObservers() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (SubscriptionServiceObserver& observer : observers_) {
    observer.OnSubscriptionsChanged();
  }
}

}  // namespace talvex_shields
