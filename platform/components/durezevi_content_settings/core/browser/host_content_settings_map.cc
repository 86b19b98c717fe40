/*
 * Resolves, stores and lists per-site settings by asking an ordered list of providers. Position in
 * the list is precedence: policy comes first, then extensions, the user's preferences and the
 * defaults, and a lookup stops at the first usable value. Writes walk the same list until a
 * provider accepts. An off-the-record map consults two layers per provider, its own rules and then
 * the regular ones, with the latter filtered by the type's inheritance behaviour. Provider changes
 * are relayed to this map's observers until shutdown, after which writes are refused.
 */
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"

#include <atomic>
#include <map>
#include <utility>

#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "components/durezevi_content_settings/core/browser/content_settings_default_provider.h"
#include "components/durezevi_content_settings/core/browser/content_settings_info.h"
#include "components/durezevi_content_settings/core/browser/content_settings_policy_provider.h"
#include "components/durezevi_content_settings/core/browser/content_settings_pref_provider.h"
#include "components/durezevi_content_settings/core/browser/content_settings_registry.h"
#include "components/durezevi_content_settings/core/browser/website_settings_registry.h"
#include "components/durezevi_content_settings/core/common/content_settings_utils.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "url/gurl.h"

namespace {

using content_settings::ContentSettingsInfo;
using content_settings::ContentSettingsRegistry;
using content_settings::ProviderType;
using content_settings::WebsiteSettingsInfo;
using content_settings::WebsiteSettingsRegistry;

// Process-wide hooks; null selects the built-in PrefProvider. They are atomics, so a load on
// another thread is not a data race.
std::atomic<HostContentSettingsMap::PrefProviderFactory>
    g_pref_provider_factory{nullptr};
std::atomic<HostContentSettingsMap::PrefProviderPrefsRegistration>
    g_pref_provider_registration{nullptr};

// The patterns a type's scoping gives a pair of URLs.
std::pair<ContentSettingsPattern, ContentSettingsPattern> GetPatternsForScope(
    WebsiteSettingsInfo::ScopingType scoping,
    const GURL& primary_url,
    const GURL& secondary_url) {
  switch (scoping) {
    case WebsiteSettingsInfo::REQUESTING_ORIGIN_AND_TOP_SCHEMEFUL_SITE_SCOPE:
      return {ContentSettingsPattern::FromURLNoWildcard(primary_url),
              ContentSettingsPattern::FromURLToSchemefulSitePattern(
                  secondary_url)};
    case WebsiteSettingsInfo::REQUESTING_AND_TOP_SCHEMEFUL_SITE_SCOPE:
      return {
          ContentSettingsPattern::FromURLToSchemefulSitePattern(primary_url),
          ContentSettingsPattern::FromURLToSchemefulSitePattern(
              secondary_url)};
    case WebsiteSettingsInfo::REQUESTING_AND_TOP_ORIGIN_SCOPE:
      return {ContentSettingsPattern::FromURLNoWildcard(primary_url),
              ContentSettingsPattern::FromURLNoWildcard(secondary_url)};
    case WebsiteSettingsInfo::REQUESTING_SCHEMEFUL_SITE_ONLY_SCOPE:
      return {
          ContentSettingsPattern::FromURLToSchemefulSitePattern(primary_url),
          ContentSettingsPattern::Wildcard()};
    // These scopes ignore the secondary URL and share the final return, so an empty secondary URL
    // is fine for them.
    case WebsiteSettingsInfo::REQUESTING_ORIGIN_WITH_TOP_ORIGIN_EXCEPTIONS_SCOPE:
    case WebsiteSettingsInfo::TOP_ORIGIN_ONLY_SCOPE:
    case WebsiteSettingsInfo::REQUESTING_ORIGIN_ONLY_SCOPE:
    case WebsiteSettingsInfo::GENERIC_SINGLE_ORIGIN_SCOPE:
      break;
  }
  return {ContentSettingsPattern::FromURLNoWildcard(primary_url),
          ContentSettingsPattern::Wildcard()};
}

// Leaves rule.value alone, because GetWebsiteSetting may already have moved it out by the time
// this runs.
void FillSettingInfo(content_settings::SettingInfo* info,
                     ProviderType provider_type,
                     const content_settings::Rule& rule) {
  if (!info) {
    return;
  }
  info->source = content_settings::GetSettingSourceFromProviderType(
      provider_type);
  info->primary_pattern = rule.primary_pattern;
  info->secondary_pattern = rule.secondary_pattern;
  info->metadata = rule.metadata;
}

}  // namespace

// static
void HostContentSettingsMap::SetEmbedderPrefProvider(
    PrefProviderFactory factory,
    PrefProviderPrefsRegistration registration) {
  // Both hooks must be set early: the registration is read when profile prefs are registered and
  // the factory when a map is constructed. Setting them later has no effect on profiles already
  // set up.
  g_pref_provider_factory.store(factory);
  g_pref_provider_registration.store(registration);
}

// static
void HostContentSettingsMap::RegisterProfilePrefs(
    user_prefs::PrefRegistrySyncable* registry) {
  registry->RegisterIntegerPref("content_settings_window.last_tab_index", 0);
  content_settings::DefaultProvider::RegisterProfilePrefs(registry);
  // The embedder's registration replaces the built-in one, so it has to register whatever the
  // provider made by its factory reads.
  if (PrefProviderPrefsRegistration registration =
          g_pref_provider_registration.load()) {
    registration(registry);
  } else {
    content_settings::PrefProvider::RegisterProfilePrefs(registry);
  }
  content_settings::PolicyProvider::RegisterProfilePrefs(registry);
}

HostContentSettingsMap::HostContentSettingsMap(PrefService* prefs,
                                               bool is_off_the_record,
                                               bool store_last_modified,
                                               bool restore_session,
                                               bool should_record_metrics)
    : prefs_(prefs),
      is_off_the_record_(is_off_the_record),
      should_record_metrics_(should_record_metrics) {
  // Called for its effect alone: the registry singleton exists before any provider is built.
  ContentSettingsRegistry::GetInstance();

  // The order of the AddProvider calls below is the order of precedence. Moving one changes which
  // source wins for every lookup.
  auto policy_provider =
      std::make_unique<content_settings::PolicyProvider>(prefs_);
  // The raw pointer is taken before the call because a get() beside the std::move in one argument
  // list could run after the move and yield null.
  auto* policy_observable = policy_provider.get();
  AddProvider(ProviderType::kPolicyProvider, std::move(policy_provider),
              policy_observable);

  std::unique_ptr<content_settings::PrefProvider> pref_provider;
  if (PrefProviderFactory factory = g_pref_provider_factory.load()) {
    pref_provider = factory(prefs_, is_off_the_record_, store_last_modified,
                            restore_session);
  } else {
    pref_provider = std::make_unique<content_settings::PrefProvider>(
        prefs_, is_off_the_record_, store_last_modified, restore_session);
  }
  // A non-owning shortcut to the provider that providers_ will own, kept for the operations that
  // only PrefProvider offers.
  pref_provider_ = pref_provider.get();
  AddProvider(ProviderType::kPrefProvider, std::move(pref_provider),
              pref_provider_);

  auto default_provider = std::make_unique<content_settings::DefaultProvider>(
      prefs_, is_off_the_record_);
  auto* default_observable = default_provider.get();
  AddProvider(ProviderType::kDefaultProvider, std::move(default_provider),
              default_observable);

  // Must follow the creation of the pref provider, whose rules are counted. Off-the-record maps
  // are left out, so a regular profile's exceptions are not counted again.
  if (should_record_metrics_ && !is_off_the_record_) {
    RecordExceptionMetrics();
  }
}

HostContentSettingsMap::~HostContentSettingsMap() {
  // Does nothing if the owner has already shut the map down.
  ShutdownOnUIThread();
}

void HostContentSettingsMap::RegisterExtensionProvider(
    std::unique_ptr<content_settings::ObservableProvider> provider) {
  content_settings::ObservableProvider* observable = provider.get();
  // Finds the slot just behind policy. With policy, pref and default in the list, index ends at 1
  // and the result is policy, extension, pref, default. A second extension provider would also
  // land at 1, ahead of the first.
  size_t index = 0;
  while (index < providers_.size() && providers_[index].type == ProviderType::kPolicyProvider) {
    ++index;
  }
  InsertProvider(index, ProviderType::kCustomExtensionProvider, std::move(provider), observable);
}

void HostContentSettingsMap::InsertProvider(
    size_t index, ProviderType type, std::unique_ptr<content_settings::ProviderInterface> provider,
    content_settings::ObservableProvider* observable) {
  if (observable) {
    observable->AddObserver(this);
  }
  // Inserting shifts the later entries and may reallocate the vector, so this must not run while
  // something iterates over providers_.
  providers_.insert(providers_.begin() + index, {type, std::move(provider), observable});
}

void HostContentSettingsMap::AddProvider(
    ProviderType type,
    std::unique_ptr<content_settings::ProviderInterface> provider,
    content_settings::ObservableProvider* observable) {
  if (observable) {
    observable->AddObserver(this);
  }
  providers_.push_back({type, std::move(provider), observable});
}

// Decides what an off-the-record map sees of a regular-profile value. A none result means the
// value is not inherited, and callers then go on looking.
base::Value HostContentSettingsMap::ProcessIncognitoInheritanceBehavior(
    ContentSettingsType content_type,
    base::Value value) const {
  if (const ContentSettingsInfo* info =
          ContentSettingsRegistry::GetInstance()->Get(content_type)) {
    switch (info->incognito_behavior()) {
      case ContentSettingsInfo::INHERIT_IN_INCOGNITO:
        return value;
      case ContentSettingsInfo::INHERIT_IF_LESS_PERMISSIVE: {
        ContentSetting setting =
            content_settings::ValueToContentSetting(value);
        // Caps the inherited value at the registered default. If that is ASK, a regular ALLOW
        // becomes ASK, while a regular BLOCK passes through unchanged.
        ContentSetting initial = info->GetInitialDefaultSetting();
        if (content_settings::IsMorePermissive(setting, initial)) {
          return content_settings::ContentSettingToValue(initial);
        }
        return value;
      }
      case ContentSettingsInfo::DONT_INHERIT_IN_INCOGNITO:
        return base::Value();
    }
  }
  // Reached by types without a ContentSettingsInfo, whose values need not be content settings.
  // There is no permissiveness to compare, so they are either inherited whole or dropped.
  const WebsiteSettingsInfo* website_info =
      WebsiteSettingsRegistry::GetInstance()->Get(content_type);
  if (website_info && website_info->incognito_behavior() ==
                          WebsiteSettingsInfo::DONT_INHERIT_IN_INCOGNITO) {
    return base::Value();
  }
  return value;
}

// The default is the rule whose two patterns are both the wildcard, taken from the first provider
// that has a usable one. Provider order matters more than layer: a regular rule from policy beats
// an off-the-record rule from preferences.
ContentSetting HostContentSettingsMap::GetDefaultContentSetting(
    ContentSettingsType content_type,
    ProviderType* provider_type) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (const ProviderEntry& entry : providers_) {
    for (bool off_the_record : {true, false}) {
      // A regular map has no off-the-record layer, so it makes one pass per provider.
      if (off_the_record && !is_off_the_record_) {
        continue;
      }
      std::vector<content_settings::Rule> rules = content_settings::CollectRules(
          entry.provider->GetRuleIterator(content_type, off_the_record));
      for (content_settings::Rule& rule : rules) {
        if (rule.primary_pattern != ContentSettingsPattern::Wildcard() ||
            rule.secondary_pattern != ContentSettingsPattern::Wildcard()) {
          continue;
        }
        // The rules are a local collection, so moving the value out does not disturb the provider.
        base::Value value = std::move(rule.value);
        if (is_off_the_record_ && !off_the_record) {
          value = ProcessIncognitoInheritanceBehavior(content_type,
                                                      std::move(value));
        }
        // Nothing usable was inherited; a later rule, layer or provider may still supply the
        // default.
        if (value.is_none()) {
          continue;
        }
        if (provider_type) {
          *provider_type = entry.type;
        }
        return content_settings::ValueToContentSetting(value);
      }
    }
  }
  if (provider_type) {
    *provider_type = ProviderType::kDefaultProvider;
  }
  // No provider had a default, so the registered initial one is used. A type unknown to the
  // registry yields CONTENT_SETTING_DEFAULT.
  const ContentSettingsInfo* info =
      ContentSettingsRegistry::GetInstance()->Get(content_type);
  return info ? info->GetInitialDefaultSetting() : CONTENT_SETTING_DEFAULT;
}

ContentSetting HostContentSettingsMap::GetContentSetting(
    const GURL& primary_url,
    const GURL& secondary_url,
    ContentSettingsType content_type,
    content_settings::SettingInfo* info) const {
  return content_settings::ValueToContentSetting(
      GetWebsiteSetting(primary_url, secondary_url, content_type, info));
}

// The first provider with a usable value wins, and info describes that rule. If nothing matches,
// info stays freshly reset and the result is none, except in the off-the-record case at the end.
base::Value HostContentSettingsMap::GetWebsiteSetting(
    const GURL& primary_url,
    const GURL& secondary_url,
    ContentSettingsType content_type,
    content_settings::SettingInfo* info) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (info) {
    *info = content_settings::SettingInfo();
  }
  const ContentSettingsInfo* content_info =
      ContentSettingsRegistry::GetInstance()->Get(content_type);
  // Pages of the browser's own schemes get everything.
  if (content_info && primary_url.is_valid() &&
      content_info->IsAllowlistedScheme(primary_url.scheme())) {
    // No provider is consulted on this path, so even policy cannot restrict an allowlisted scheme.
    // The patterns are wildcards because no stored rule matched.
    if (info) {
      info->source = SettingSource::kAllowList;
      info->primary_pattern = ContentSettingsPattern::Wildcard();
      info->secondary_pattern = ContentSettingsPattern::Wildcard();
    }
    return base::Value(CONTENT_SETTING_ALLOW);
  }

  for (const ProviderEntry& entry : providers_) {
    if (is_off_the_record_) {
      // Rules of the off-the-record layer are used as stored; inheritance filtering applies to the
      // regular layer alone.
      std::optional<content_settings::Rule> rule = entry.provider->GetRule(
          primary_url, secondary_url, content_type, /*off_the_record=*/true);
      if (rule && !rule->value.is_none()) {
        // The info must be filled before the return.
        FillSettingInfo(info, entry.type, *rule);
        return std::move(rule->value);
      }
    }
    std::optional<content_settings::Rule> rule = entry.provider->GetRule(
        primary_url, secondary_url, content_type, /*off_the_record=*/false);
    if (!rule) {
      continue;
    }
    base::Value value = std::move(rule->value);
    if (is_off_the_record_) {
      value = ProcessIncognitoInheritanceBehavior(content_type,
                                                  std::move(value));
    }
    // A value that is not inherited does not end the search. For a DONT_INHERIT_IN_INCOGNITO type,
    // a regular ALLOW from preferences is dropped here and the next provider is asked.
    if (value.is_none()) {
      continue;
    }
    // The value has been moved out by now, but the patterns and metadata of the rule are intact.
    FillSettingInfo(info, entry.type, *rule);
    return value;
  }

  // An off-the-record profile that inherits nothing starts from the
  // registered default.
  if (is_off_the_record_ && content_info) {
    if (info) {
      info->source = SettingSource::kUser;
      info->primary_pattern = ContentSettingsPattern::Wildcard();
      info->secondary_pattern = ContentSettingsPattern::Wildcard();
    }
    // Types without content info do not get here and end with none instead.
    return content_settings::ContentSettingToValue(
        content_info->GetInitialDefaultSetting());
  }
  return base::Value();
}

// Lists rules in provider order, with a provider's off-the-record rules ahead of its regular ones.
// Duplicates are not merged: one pattern pair set by both policy and the user appears twice,
// policy first.
ContentSettingsForOneType HostContentSettingsMap::GetSettingsForOneType(
    ContentSettingsType content_type,
    std::optional<content_settings::SessionModel> session_model) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ContentSettingsForOneType settings;
  auto add = [&](const ProviderEntry& entry, bool off_the_record) {
    std::vector<content_settings::Rule> rules = content_settings::CollectRules(
        entry.provider->GetRuleIterator(content_type, off_the_record));
    for (content_settings::Rule& rule : rules) {
      // Without a session model, rules of every model are kept.
      if (session_model && rule.metadata.session_model != *session_model) {
        continue;
      }
      base::Value value = std::move(rule.value);
      if (is_off_the_record_ && !off_the_record) {
        value = ProcessIncognitoInheritanceBehavior(content_type,
                                                    std::move(value));
      }
      if (value.is_none()) {
        continue;
      }
      // The last argument records the layer the rule came from, so an inherited rule is tagged
      // false even in an off-the-record map.
      settings.emplace_back(rule.primary_pattern, rule.secondary_pattern,
                            std::move(value), rule.metadata, entry.type,
                            off_the_record);
    }
  };
  for (const ProviderEntry& entry : providers_) {
    if (is_off_the_record_) {
      add(entry, /*off_the_record=*/true);
    }
    add(entry, /*off_the_record=*/false);
  }
  return settings;
}

void HostContentSettingsMap::SetDefaultContentSetting(
    ContentSettingsType content_type,
    ContentSetting setting) {
  // Stores the same double-wildcard rule that GetDefaultContentSetting searches for. The bool
  // result is dropped, so a refused default goes unreported to the caller.
  SetContentSettingCustomScope(ContentSettingsPattern::Wildcard(),
                               ContentSettingsPattern::Wildcard(),
                               content_type, setting);
}

// static
std::pair<ContentSettingsPattern, ContentSettingsPattern>
HostContentSettingsMap::GetNarrowestPatterns(const GURL& primary_url, const GURL& secondary_url,
                                             ContentSettingsType content_type) {
  const WebsiteSettingsInfo* info = WebsiteSettingsRegistry::GetInstance()->Get(content_type);
  if (!info) {
    // An unknown type gives default-constructed patterns, so callers should test IsValid() as
    // UpdateLastVisitedTime does.
    return {};
  }
  return GetPatternsForScope(info->scoping_type(), primary_url, secondary_url);
}

bool HostContentSettingsMap::UpdateLastVisitedTime(const GURL& primary_url,
                                                   const GURL& secondary_url,
                                                   ContentSettingsType content_type) {
  if (!pref_provider_) {
    return false;
  }
  // Addresses the rule by the patterns a default-scope write would have used for these URLs. A
  // rule stored under other, custom patterns is not what gets named here.
  auto [primary, secondary] = GetNarrowestPatterns(primary_url, secondary_url, content_type);
  if (!primary.IsValid() || !secondary.IsValid()) {
    return false;
  }
  return pref_provider_->UpdateLastVisitTime(primary, secondary, content_type,
                                             content_settings::PartitionKey::GetDefault());
}

void HostContentSettingsMap::SetContentSettingDefaultScope(
    const GURL& primary_url,
    const GURL& secondary_url,
    ContentSettingsType content_type,
    ContentSetting setting,
    const content_settings::ContentSettingConstraints& constraints) {
  SetWebsiteSettingDefaultScope(primary_url, secondary_url, content_type,
                                content_settings::ContentSettingToValue(setting),
                                constraints);
}

// Turns the URLs into patterns by the type's scoping and then writes. It returns nothing, so an
// unknown type, an invalid pattern or a refused write all end silently; use the custom-scope
// variant when the outcome matters.
void HostContentSettingsMap::SetWebsiteSettingDefaultScope(
    const GURL& primary_url,
    const GURL& secondary_url,
    ContentSettingsType content_type,
    base::Value value,
    const content_settings::ContentSettingConstraints& constraints) {
  const WebsiteSettingsInfo* info =
      WebsiteSettingsRegistry::GetInstance()->Get(content_type);
  if (!info) {
    return;
  }
  auto [primary, secondary] =
      GetPatternsForScope(info->scoping_type(), primary_url, secondary_url);
  if (!primary.IsValid() || !secondary.IsValid()) {
    return;
  }
  SetWebsiteSettingCustomScope(primary, secondary, content_type,
                               std::move(value), constraints);
}

bool HostContentSettingsMap::SetContentSettingCustomScope(
    const ContentSettingsPattern& primary_pattern,
    const ContentSettingsPattern& secondary_pattern,
    ContentSettingsType content_type,
    ContentSetting setting,
    const content_settings::ContentSettingConstraints& constraints) {
  // A type known only to the website settings registry is refused, since a ContentSetting is not a
  // meaningful value for it.
  if (!ContentSettingsRegistry::GetInstance()->Get(content_type)) {
    return false;
  }
  return SetWebsiteSettingCustomScope(
      primary_pattern, secondary_pattern, content_type,
      content_settings::ContentSettingToValue(setting), constraints);
}

// The setters of this class all end up here, so the checks below cover each of them. True means
// that some provider accepted the write.
bool HostContentSettingsMap::SetWebsiteSettingCustomScope(
    const ContentSettingsPattern& primary_pattern,
    const ContentSettingsPattern& secondary_pattern,
    ContentSettingsType content_type,
    base::Value value,
    const content_settings::ContentSettingConstraints& constraints) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (shut_down_ || !primary_pattern.IsValid() ||
      !secondary_pattern.IsValid()) {
    return false;
  }
  if (!WebsiteSettingsRegistry::GetInstance()->Get(content_type)) {
    return false;
  }
  // A none value skips this check, so a rule can be removed whatever settings its type permits.
  if (const ContentSettingsInfo* info =
          ContentSettingsRegistry::GetInstance()->Get(content_type);
      info && !value.is_none()) {
    // Content settings are stored as integers. A string or dictionary becomes nullopt and is
    // refused, as is an integer that is no setting or one the type does not support.
    std::optional<ContentSetting> setting =
        value.is_int() ? content_settings::IntToContentSetting(value.GetInt())
                       : std::nullopt;
    if (!setting || !info->IsSettingValid(*setting)) {
      LOG(ERROR) << "refused value " << value.DebugString() << " for "
                 << info->website_settings_info()->name();
      return false;
    }
  }
  for (const ProviderEntry& entry : providers_) {
    // The value is cloned for each attempt because a provider that declines may still have
    // consumed its argument. The walk stops at the first taker, so lower providers do not receive
    // a copy.
    if (entry.provider->SetWebsiteSetting(primary_pattern, secondary_pattern,
                                          content_type, value.Clone(),
                                          constraints)) {
      return true;
    }
  }
  return false;
}

void HostContentSettingsMap::ClearSettingsForOneType(
    ContentSettingsType content_type) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Unlike a write, this reaches every provider instead of stopping at the first one that acts.
  for (const ProviderEntry& entry : providers_) {
    entry.provider->ClearAllContentSettingsRules(content_type);
  }
}

void HostContentSettingsMap::RecordExceptionMetrics() {
  if (!pref_provider_) {
    return;
  }
  // With two ALLOW exceptions and one BLOCK for a type, the total sample is 3 and the per-setting
  // samples are 2 and 1.
  for (const auto& [type, info] : *ContentSettingsRegistry::GetInstance()) {
    std::map<ContentSetting, int> counts;
    int total = 0;
    std::vector<content_settings::Rule> rules = content_settings::CollectRules(
        pref_provider_->GetRuleIterator(type, /*off_the_record=*/false));
    for (const content_settings::Rule& rule : rules) {
      // The double wildcard is a default, not an exception for a site.
      if (rule.primary_pattern == ContentSettingsPattern::Wildcard() &&
          rule.secondary_pattern == ContentSettingsPattern::Wildcard()) {
        continue;
      }
      ++total;
      ++counts[content_settings::ValueToContentSetting(rule.value)];
    }
    std::string name = "ContentSettings.RegularProfile.Exceptions." +
                       info->website_settings_info()->name();
    // Logged even when total is 0, which lands in the underflow bucket, so profiles without
    // exceptions are represented too. The per-setting histograms below get samples only for
    // settings that occur.
    base::UmaHistogramCustomCounts(name, total, 1, 1000, 30);
    for (const auto& [setting, count] : counts) {
      base::UmaHistogramCustomCounts(
          name + "." + content_settings::ContentSettingToString(setting),
          count, 1, 1000, 30);
    }
  }
}

void HostContentSettingsMap::AddObserver(content_settings::Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Observers are not owned and must be removed before they are destroyed.
  observers_.AddObserver(observer);
}

void HostContentSettingsMap::RemoveObserver(
    content_settings::Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.RemoveObserver(observer);
}

// Called by the providers this map observes; it passes the change on as it came, so observers do
// not learn which provider caused it.
void HostContentSettingsMap::OnContentSettingChanged(
    const ContentSettingsPattern& primary_pattern,
    const ContentSettingsPattern& secondary_pattern,
    ContentSettingsType content_type) {
  for (content_settings::Observer& observer : observers_) {
    observer.OnContentSettingChanged(primary_pattern, secondary_pattern,
                                     content_type);
  }
}

void HostContentSettingsMap::ShutdownOnUIThread() {
  if (shut_down_) {
    return;
  }
  // Set before the providers are touched, so a write arriving during their shutdown is already
  // refused and a repeated call returns early.
  shut_down_ = true;
  for (ProviderEntry& entry : providers_) {
    if (entry.observable) {
      // Detach first, so that whatever a provider reports while shutting down is no longer
      // relayed. The provider objects themselves live on until the map is destroyed.
      entry.observable->RemoveObserver(this);
    }
    entry.provider->ShutdownOnUIThread();
  }
  prefs_ = nullptr;
}

void HostContentSettingsMap::Shutdown() {
  ShutdownOnUIThread();
}

void HostContentSettingsMap::SetClockForTesting(const base::Clock* clock) {
  // Applies to the pref provider alone; the other providers are not given the clock.
  if (pref_provider_) {
    pref_provider_->SetClockForTesting(clock);
  }
}
