// The shields settings migrations of ZelkoContentSettingsPrefProvider: they
// bring the stored settings of older versions to the current shapes. They
// run in the provider's constructor of a regular profile, before the first
// cookie rebuild and before the provider reports anything to observers.
//
// "zelko.shields_settings_version": 1 patterns not yet migrated, 2 patterns
// migrated, 3 cookies migrated, 4 current.
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/json/values_util.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"
#include "components/durezevi_content_settings/core/browser/content_settings_pref.h"
#include "components/durezevi_content_settings/core/browser/content_settings_registry.h"
#include "components/durezevi_content_settings/core/browser/website_settings_registry.h"
#include "components/content_settings/core/browser/zelko_content_settings_pref_provider.h"
#include "components/content_settings/core/browser/zelko_content_settings_utils.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "url/gurl.h"

namespace content_settings {

namespace {

base::Time ReadTime(const base::Value::Dict& entry, std::string_view key) {
  const base::Value* value = entry.Find(key);
  return value ? base::ValueToTime(*value).value_or(base::Time())
               : base::Time();
}

// The pattern of a URL's registrable domain and its subdomains (private
// registries included), else of exactly its host; the wildcard for an
// invalid URL or one without a host.
ContentSettingsPattern DomainPatternOf(const GURL& url) {
  if (!url.is_valid()) {
    return ContentSettingsPattern::Wildcard();
  }
  std::string domain = net::registry_controlled_domains::GetDomainAndRegistry(
      url, net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES);
  if (!domain.empty()) {
    return ContentSettingsPattern::FromString("*://[*.]" + domain + "/*");
  }
  if (url.host().empty()) {
    return ContentSettingsPattern::Wildcard();
  }
  return ContentSettingsPattern::FromString("*://" + url.host() + "/*");
}

ContentSettingConstraints ConstraintsNow(SessionModel session_model) {
  ContentSettingConstraints constraints;
  constraints.set_session_model(session_model);
  return constraints;
}

}  // namespace

// static
void ZelkoContentSettingsPrefProvider::CopyObsoletePluginExceptions(
    PrefService* prefs) {
  const PrefService::Preference* plugins =
      prefs->FindPreference(kObsoletePluginExceptions);
  if (!plugins || !plugins->HasUserSetting() ||
      !prefs->FindPreference(kMigratePluginExceptions)) {
    return;
  }
  prefs->SetDict(kMigratePluginExceptions,
                 prefs->GetDict(kObsoletePluginExceptions).Clone());
  prefs->ClearPref(kObsoletePluginExceptions);
}

// static
std::optional<ContentSettingsPattern>
ZelkoContentSettingsPrefProvider::ToSchemeAndPortWildcardPattern(
    const ContentSettingsPattern& pattern) {
  if (!pattern.IsValid() || pattern == ContentSettingsPattern::Wildcard() ||
      pattern == FirstPartyPattern() || pattern == BalancedPattern() ||
      pattern.GetScheme() == "file" ||
      pattern.GetHost().empty()) {
    return std::nullopt;
  }
  const ContentSettingsPattern::PatternParts& parts = pattern.parts();
  if (parts.is_scheme_wildcard) {
    // Only a port needs taking away.
    if (parts.is_port_wildcard) {
      return std::nullopt;
    }
  } else {
    GURL url(parts.scheme + "://" + parts.host +
             (parts.is_port_wildcard ? "" : ":" + parts.port) + "/");
    if (!url.is_valid() || url.is_empty() || !url.has_host() ||
        ContentSettingsPattern::IsNonWildcardDomainNonPortScheme(
            parts.scheme)) {
      return std::nullopt;
    }
  }
  ContentSettingsPattern converted =
      ContentSettingsPattern::FromString("*://" + parts.host + "/*");
  if (!converted.IsValid()) {
    return std::nullopt;
  }
  return converted;
}

void ZelkoContentSettingsPrefProvider::MigrateShieldsSettings() {
  // 1. Where the profile started. A version below the first one (a
  // damaged file) counts as the first, so that the steps run once and end
  // at the current version instead of redoing the cookie copy below at
  // every start.
  if (prefs()->GetInteger(kShieldsSettingsVersion) < 1) {
    prefs()->SetInteger(kShieldsSettingsVersion, 1);
  }
  const int start_version = prefs()->GetInteger(kShieldsSettingsVersion);

  // 2. Before version 4 the cookie rules are rebuilt from the obsolete
  // shields cookies exceptions.
  if (start_version < kCurrentShieldsSettingsVersion) {
    prefs()->SetDict(kShieldsCookiesV3Exceptions,
                     prefs()->GetDict(kObsoleteShieldsCookiesExceptions).Clone());
  }

  // 3. Shields are never off for every site: a stored global rule is
  // removed now and whenever one reaches the preferences again.
  if (const WebsiteSettingsInfo* shields_info =
          WebsiteSettingsRegistry::GetInstance()->Get(
              ContentSettingsType::ZELKO_SHIELDS)) {
    if (!pref_change_registrar_.IsObserved(shields_info->pref_name())) {
      pref_change_registrar_.Add(
          shields_info->pref_name(),
          base::BindRepeating(
              &ZelkoContentSettingsPrefProvider::PostRemoveGlobalShieldsRule,
              weak_factory_.GetWeakPtr()));
    }
    RemoveGlobalShieldsRule(ContentSettingsType::ZELKO_SHIELDS);
  }

  // 4. Shield settings kept inside the obsolete plugins exceptions.
  MigratePluginExceptions();

  // 5. Version 1 to 2: patterns without a fixed scheme or port.
  if (prefs()->GetInteger(kShieldsSettingsVersion) == 1) {
    for (ContentSettingsType type : GetShieldsContentSettingsTypes()) {
      MigrateShieldsPatternsToVersion2(type);
    }
    MigrateShieldsPatternsToVersion2(ContentSettingsType::JAVASCRIPT);
    prefs()->SetInteger(kShieldsSettingsVersion, 2);
  }

  // 6. Version 2 to 3: cookie patterns the right way round.
  MigrateShieldsCookiesToVersion3();

  // 7. Version 3 to 4: a profile that started at 3 has its cookie rules
  // made again from the obsolete exceptions copied in step 2.
  if (prefs()->GetInteger(kShieldsSettingsVersion) == 3) {
    if (start_version == 3) {
      prefs()->SetInteger(kShieldsSettingsVersion, 2);
      MigrateShieldsCookiesToVersion3();
    }
    prefs()->SetInteger(kShieldsSettingsVersion, kCurrentShieldsSettingsVersion);
  }
}

void ZelkoContentSettingsPrefProvider::MigratePluginExceptions() {
  CopyObsoletePluginExceptions(prefs());
  const base::Value::Dict& obsolete = prefs()->GetDict(kMigratePluginExceptions);
  if (obsolete.empty()) {
    return;
  }
  // Copied, since the writes below change preferences.
  base::Value::Dict entries = obsolete.Clone();
  for (const auto [key, value] : entries) {
    const base::Value::Dict* entry = value.GetIfDict();
    if (!entry) {
      continue;
    }
    // 1. Expiry and session model of the whole entry.
    base::Time expiration = ReadTime(*entry, "expiration");
    int model = 0;
    if (std::optional<int> stored = entry->FindInt("model");
        stored && *stored >= 0 &&
        *stored <= static_cast<int>(SessionModel::kMaxValue)) {
      model = *stored;
    }
    // 2. One setting per shield resource.
    const base::Value::Dict* per_resource = entry->FindDict("per_resource");
    if (!per_resource) {
      continue;
    }
    base::Time last_modified = ReadTime(*entry, "last_modified");
    for (const auto [resource, setting] : *per_resource) {
      std::string name = resource == "ads"       ? "shieldsAds"
                         : resource == "cookies" ? "shieldsCookies"
                                                 : resource;
      if (!IsShieldsSettingTypeName(name)) {
        continue;
      }
      // Shields are never off for every site.
      if (name == "zelkoShields" && key == "*,*") {
        continue;
      }
      // A setting that is not a number cannot be a content setting.
      if (!setting.is_int()) {
        continue;
      }
      ScopedDictPrefUpdate update(prefs(), ShieldsSettingExceptionsPrefPath(name));
      base::Value::Dict* target = update->FindDict(key);
      if (!target) {
        target = update->Set(key, base::Value::Dict())->GetIfDict();
      }
      target->Set("expiration", base::TimeToValue(expiration));
      target->Set("last_modified", base::TimeToValue(last_modified));
      target->Set("model", model);
      target->Set("setting", setting.GetInt());
    }
  }
  // 3. Done with the copy.
  prefs()->ClearPref(kMigratePluginExceptions);
}

void ZelkoContentSettingsPrefProvider::MigrateShieldsPatternsToVersion2(
    ContentSettingsType content_type) {
  // 1. Read first; the store's lock is held while reading.
  std::vector<std::pair<Rule, Rule>> moves;  // (old, new)
  for (Rule& rule : CollectRules(
           PrefProvider::GetRuleIterator(content_type, /*off_the_record=*/false))) {
    std::optional<ContentSettingsPattern> primary =
        ToSchemeAndPortWildcardPattern(rule.primary_pattern);
    std::optional<ContentSettingsPattern> secondary =
        ToSchemeAndPortWildcardPattern(rule.secondary_pattern);
    if (!primary && !secondary) {
      continue;
    }
    Rule moved(primary.value_or(rule.primary_pattern),
               secondary.value_or(rule.secondary_pattern), rule.value.Clone(),
               rule.metadata);
    moves.emplace_back(std::move(rule), std::move(moved));
  }
  // 2. Then move each rule: drop the old pair, write the new one.
  for (auto& [old_rule, new_rule] : moves) {
    WriteSetting(old_rule.primary_pattern, old_rule.secondary_pattern,
                 content_type, base::Value(), ContentSettingConstraints());
    base::Value value;
    if (new_rule.value.is_int() && new_rule.value.GetInt() >= 1 &&
        new_rule.value.GetInt() <= 5) {
      value = new_rule.value.Clone();
    }
    WriteSetting(new_rule.primary_pattern, new_rule.secondary_pattern,
                 content_type, std::move(value),
                 ConstraintsNow(new_rule.metadata.session_model));
  }
}

void ZelkoContentSettingsPrefProvider::MigrateShieldsCookiesToVersion3() {
  if (prefs()->GetInteger(kShieldsSettingsVersion) != 2) {
    return;
  }
  // 1. Turn each rule round: the primary pattern now names the cookie's
  // origin and the secondary the page's site.
  std::vector<Rule> migrated;
  for (Rule& rule : CollectRules(PrefProvider::GetRuleIterator(
           ContentSettingsType::ZELKO_COOKIES, /*off_the_record=*/false))) {
    if (rule.primary_pattern == ContentSettingsPattern::Wildcard() &&
        (rule.secondary_pattern == ContentSettingsPattern::Wildcard() ||
         rule.secondary_pattern == FirstPartyPattern())) {
      continue;
    }
    // A site-wide rule with the value of the site's first-party rule makes
    // that rule redundant.
    if (rule.secondary_pattern == ContentSettingsPattern::Wildcard() &&
        !migrated.empty() &&
        migrated.back().secondary_pattern == rule.primary_pattern &&
        migrated.back().value == rule.value) {
      migrated.pop_back();
    }
    Rule turned(rule.secondary_pattern, rule.primary_pattern, rule.value.Clone(),
                rule.metadata);
    if (turned.primary_pattern == FirstPartyPattern()) {
      turned.primary_pattern = DomainPatternOf(
          GURL("https://" + turned.secondary_pattern.GetHost() + "/"));
    }
    migrated.push_back(std::move(turned));
  }
  // 2. Drop the old rules.
  if (ContentSettingsPref* pref = GetPref(ContentSettingsType::ZELKO_COOKIES)) {
    pref->ClearAllContentSettingsRules();
  }
  // 3. Write the new ones.
  for (Rule& rule : migrated) {
    WriteSetting(rule.primary_pattern, rule.secondary_pattern,
                 ContentSettingsType::ZELKO_COOKIES, std::move(rule.value),
                 ConstraintsNow(rule.metadata.session_model));
  }
  // 4. Done.
  prefs()->SetInteger(kShieldsSettingsVersion, 3);
}

void ZelkoContentSettingsPrefProvider::MigrateBalancedFingerprintingRules() {
  std::vector<Rule> balanced;
  for (Rule& rule : CollectRules(PrefProvider::GetRuleIterator(
           ContentSettingsType::ZELKO_FINGERPRINTING_V2,
           /*off_the_record=*/false))) {
    if (rule.secondary_pattern == BalancedPattern()) {
      balanced.push_back(std::move(rule));
    }
  }
  // Balanced protection is now the standard level of the site.
  for (const Rule& rule : balanced) {
    WriteSetting(rule.primary_pattern, BalancedPattern(),
                 ContentSettingsType::ZELKO_FINGERPRINTING_V2, base::Value(),
                 ContentSettingConstraints());
    WriteSetting(rule.primary_pattern, ContentSettingsPattern::Wildcard(),
                 ContentSettingsType::ZELKO_FINGERPRINTING_V2,
                 base::Value(CONTENT_SETTING_ASK), ContentSettingConstraints());
  }
}

void ZelkoContentSettingsPrefProvider::RemoveGlobalShieldsRule(
    ContentSettingsType content_type) {
  SetWebsiteSetting(ContentSettingsPattern::Wildcard(),
                    ContentSettingsPattern::Wildcard(), content_type,
                    base::Value(), ContentSettingConstraints());
}

void ZelkoContentSettingsPrefProvider::PostRemoveGlobalShieldsRule() {
  // Not inside the preference notification: the removal writes the same
  // preference.
  if (!base::SequencedTaskRunner::HasCurrentDefault()) {
    return;
  }
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE,
      base::BindOnce(&ZelkoContentSettingsPrefProvider::RemoveGlobalShieldsRule,
                     weak_factory_.GetWeakPtr(),
                     ContentSettingsType::ZELKO_SHIELDS));
}

}  // namespace content_settings
