/*
 * Answers cookie reads from a prebuilt rule set per incognito flag and passes reads of other types
 * to the platform's provider. Writes enter through SetWebsiteSetting, which may swallow or
 * retarget a cookie rule, and are stored by WriteSetting. The provider observes itself, so a
 * stored change to one of the source types comes back through OnContentSettingChanged and rebuilds
 * both sets. A rebuild reads its sources with PrefProvider::GetRuleIterator, since the override
 * here would return the very set being replaced.
 */
#include "components/content_settings/core/browser/zelko_content_settings_pref_provider.h"

#include <utility>

#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "base/time/clock.h"
#include "base/logging.h"
#include "components/content_settings/core/browser/zelko_content_settings_utils.h"
#include "components/durezevi_content_settings/core/common/content_settings_utils.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_shields/browser/features.h"

namespace content_settings {

namespace {

bool IsBothWildcard(const Rule& rule) {
  return rule.primary_pattern == ContentSettingsPattern::Wildcard() &&
         rule.secondary_pattern == ContentSettingsPattern::Wildcard();
}

// Compares patterns only; callers that care about the setting compare the values themselves.
bool SamePatterns(const Rule& a, const Rule& b) {
  return a.primary_pattern == b.primary_pattern &&
         a.secondary_pattern == b.secondary_pattern;
}

// The types whose changes change the merged cookie rules.
bool AffectsCookieRules(ContentSettingsType type) {
  // COOKIES is in the list because the user's own exceptions of that type are one of the merged
  // sources.
  return type == ContentSettingsType::COOKIES ||
         type == ContentSettingsType::ZELKO_SHIELDS ||
         type == ContentSettingsType::ZELKO_COOKIES ||
         type == ContentSettingsType::ZELKO_ROZIDO_SIGN_IN;
}

}  // namespace

// static
void ZelkoContentSettingsPrefProvider::RegisterProfilePrefs(
    user_prefs::PrefRegistrySyncable* registry) {
  PrefProvider::RegisterProfilePrefs(registry);
  // A profile with no stored version counts as version 1, below kCurrentShieldsSettingsVersion
  // (4).
  registry->RegisterIntegerPref(kShieldsSettingsVersion, 1);
  registry->RegisterDictionaryPref(kMigratePluginExceptions);
  // The platform's registration may already have added this one, and registering a preference
  // twice is an error.
  if (!registry->GetDefaultValue(kObsoletePluginExceptions)) {
    registry->RegisterDictionaryPref(kObsoletePluginExceptions);
  }
  registry->RegisterBooleanPref(kShieldsFingerprintingMigration, false);
  registry->RegisterDictionaryPref(kObsoleteShieldsCookiesExceptions);
}

ZelkoContentSettingsPrefProvider::ZelkoContentSettingsPrefProvider(
    PrefService* prefs,
    bool off_the_record,
    bool store_last_modified,
    bool restore_session)
    : PrefProvider(prefs, off_the_record, store_last_modified, restore_session) {
  // Creates the entries for both flags up front: GetRuleIterator is const and uses at(), which
  // fails on a missing key. The bare rules_[incognito] statements insert empty vectors.
  for (bool incognito : {true, false}) {
    cookie_rules_[incognito] = std::make_unique<OriginValueMap>();
    rules_[incognito];
    shield_down_rules_[incognito];
  }
  pref_change_registrar_.Init(prefs);
  // Unretained holds because the registrar is a member, so the callback cannot outlive this
  // object.
  pref_change_registrar_.Add(
      kRozidoLoginDefault,
      base::BindRepeating(
          &ZelkoContentSettingsPrefProvider::OnRozidoLoginDefaultChanged,
          base::Unretained(this)));

  // Runs before the first rebuild, so that the served sets are made from migrated rules.
  if (!off_the_record) {
    MigrateShieldsSettings();
    MigrateBalancedFingerprintingRules();
  }

  // With initialized_ still false these builds notify nobody. Observing starts last, so changes
  // made during construction do not trigger rebuilds.
  RebuildCookieRules(ContentSettingsType::ZELKO_COOKIES, /*incognito=*/true);
  RebuildCookieRules(ContentSettingsType::ZELKO_COOKIES, /*incognito=*/false);
  initialized_ = true;
  AddObserver(this);
}

ZelkoContentSettingsPrefProvider::~ZelkoContentSettingsPrefProvider() {
  weak_factory_.InvalidateWeakPtrs();
}

std::unique_ptr<RuleIterator> ZelkoContentSettingsPrefProvider::GetRuleIterator(
    ContentSettingsType content_type,
    bool off_the_record,
    const PartitionKey& partition_key) const {
  if (content_type == ContentSettingsType::COOKIES) {
    return cookie_rules_.at(off_the_record)
        ->GetRuleIterator(ContentSettingsType::COOKIES);
  }
  return PrefProvider::GetRuleIterator(content_type, off_the_record,
                                       partition_key);
}

bool ZelkoContentSettingsPrefProvider::SetWebsiteSetting(
    const ContentSettingsPattern& primary_pattern,
    const ContentSettingsPattern& secondary_pattern,
    ContentSettingsType content_type,
    base::Value&& value,
    const ContentSettingConstraints& constraints,
    const PartitionKey& partition_key) {
  if (content_type == ContentSettingsType::COOKIES) {
    const bool incognito = is_off_the_record();
    // a. A site with shields down keeps its cookies: a different cookie
    // rule for the same patterns is swallowed.
    for (const Rule& rule : shield_down_rules_[incognito]) {
      // Returning true tells the caller the write was handled, so it goes no further. With shields
      // down on a site, (wildcard, site) is held as ALLOW: writing BLOCK or an empty value for
      // those patterns is dropped, while writing ALLOW again passes on.
      if (rule.primary_pattern == primary_pattern &&
          rule.secondary_pattern == secondary_pattern &&
          rule.value != value) {
        return true;
      }
    }
    // b. Changing a rule that came from the shields cookie setting changes
    // that setting.
    for (const Rule& rule : rules_[incognito]) {
      if (rule.primary_pattern == primary_pattern &&
          rule.secondary_pattern == secondary_pattern &&
          rule.value != value) {
        // Only the type is redirected; patterns and value stay as given. An empty value differs
        // from the held one too, so deleting such a rule also goes to the shields setting. The
        // user's own exceptions are not in rules_, so a write that matches only those stays a
        // COOKIES write.
        content_type = ContentSettingsType::ZELKO_COOKIES;
        break;
      }
    }
  }
  return WriteSetting(primary_pattern, secondary_pattern, content_type,
                      std::move(value), constraints);
}

bool ZelkoContentSettingsPrefProvider::WriteSetting(
    const ContentSettingsPattern& primary_pattern,
    const ContentSettingsPattern& secondary_pattern,
    ContentSettingsType content_type,
    base::Value&& value,
    const ContentSettingConstraints& constraints) {
  // 1. A site-wide rule of a shield type is kept as an exception.
  if (IsShieldsSettingType(content_type) &&
      primary_pattern == ContentSettingsPattern::Wildcard() &&
      secondary_pattern == ContentSettingsPattern::Wildcard()) {
    if (content_type == ContentSettingsType::ZELKO_COOKIES) {
      // False means not handled, unlike the swallowed write in SetWebsiteSetting.
      // RebuildCookieRules skips such a rule as well if one is already stored.
      return false;
    }
    RuleMetaData metadata;
    if (store_last_modified()) {
      metadata.last_modified = clock()->Now();
    }
    if (constraints.track_last_visit_for_autoexpiration()) {
      metadata.last_visited = GetCoarseVisitedTime(clock()->Now());
    }
    metadata.session_model = constraints.session_model();
    // Written directly because the platform's SetWebsiteSetting turns away (wildcard, wildcard)
    // rules as defaults that belong to another provider. That is also why the metadata is filled
    // in by hand above.
    return WriteToPref(primary_pattern, secondary_pattern, content_type,
                       std::move(value), metadata);
  }
  // 2. Balanced fingerprinting is gone; its rules are only ever removed.
  if (content_type == ContentSettingsType::ZELKO_FINGERPRINTING_V2 &&
      value.is_int() && value.GetInt() >= 1 && value.GetInt() <= 5 &&
      secondary_pattern == BalancedPattern()) {
    return false;
  }
  // 3. Everything else as the platform keeps it.
  return PrefProvider::SetWebsiteSetting(primary_pattern, secondary_pattern,
                                         content_type, std::move(value),
                                         constraints);
}

void ZelkoContentSettingsPrefProvider::ShutdownOnUIThread() {
  // Both sources of rebuilds are cut off before the base class lets go of its state.
  RemoveObserver(this);
  pref_change_registrar_.RemoveAll();
  PrefProvider::ShutdownOnUIThread();
}

void ZelkoContentSettingsPrefProvider::OnContentSettingChanged(
    const ContentSettingsPattern& primary_pattern,
    const ContentSettingsPattern& secondary_pattern,
    ContentSettingsType content_type) {
  if (!AffectsCookieRules(content_type)) {
    return;
  }
  // The notification does not say which incognito flag it concerns, so both sets are rebuilt.
  RebuildCookieRules(content_type, /*incognito=*/true);
  RebuildCookieRules(content_type, /*incognito=*/false);
}

void ZelkoContentSettingsPrefProvider::OnRozidoLoginDefaultChanged() {
  // Passing ZELKO_COOKIES rather than COOKIES lets the rebuild announce the patterns that changed.
  RebuildCookieRules(ContentSettingsType::ZELKO_COOKIES, /*incognito=*/true);
  RebuildCookieRules(ContentSettingsType::ZELKO_COOKIES, /*incognito=*/false);
}

// Derives the served cookie rules of one flag from scratch. `all` collects everything to be
// served, while `rules` keeps only the derived ones, for comparison with the previous build and
// for lookups in SetWebsiteSetting. The content type does not influence the result, only whether
// observers are told.
void ZelkoContentSettingsPrefProvider::RebuildCookieRules(
    ContentSettingsType content_type,
    bool incognito) {
  // 1. Start over.
  std::vector<Rule> previous = std::move(rules_[incognito]);
  // A moved-from vector has an unspecified content, so it is emptied explicitly.
  rules_[incognito].clear();
  shield_down_rules_[incognito].clear();
  std::vector<Rule>& rules = rules_[incognito];
  std::vector<Rule> all;

  // 2. Cookies for the Rozido and Firebase sign-in pages.
  if (base::FeatureList::IsEnabled(
          zelko_shields::features::kZelkoRozidoSignInPermission)) {
    for (Rule& permission : CollectRules(PrefProvider::GetRuleIterator(
             ContentSettingsType::ZELKO_ROZIDO_SIGN_IN, incognito))) {
      // Widens the permission to the site's whole domain, so its subdomains share it; a pattern
      // that cannot be widened is used as it stands.
      ContentSettingsPattern site =
          ContentSettingsPattern::ToDomainWildcardPattern(
              permission.primary_pattern);
      if (!site.IsValid()) {
        site = permission.primary_pattern;
      }
      RuleMetaData metadata;
      metadata.session_model = permission.metadata.session_model;
      for (const ContentSettingsPattern* sign_in :
           {&RozidoSignInPattern(), &FirebaseSignInPattern()}) {
        // The sign-in page is the primary pattern and the site that embeds it the secondary. Only
        // the session model is carried over from the permission, not its timestamps.
        Rule rule(*sign_in, site, permission.value.Clone(), metadata);
        all.push_back(rule.Clone());
        rules.push_back(std::move(rule));
      }
    }
  } else if (prefs() && prefs()->FindPreference(kRozidoLoginDefault) &&
             prefs()->GetBoolean(kRozidoLoginDefault)) {
    for (const ContentSettingsPattern* sign_in :
         {&RozidoSignInPattern(), &FirebaseSignInPattern()}) {
      // Reached only while the feature is off: one preference then allows the sign-in pages'
      // cookies on every site.
      Rule rule(*sign_in, ContentSettingsPattern::Wildcard(),
                base::Value(CONTENT_SETTING_ALLOW), RuleMetaData());
      all.push_back(rule.Clone());
      rules.push_back(std::move(rule));
    }
  }

  // 3. The user's own cookie exceptions.
  for (Rule& rule : CollectRules(PrefProvider::GetRuleIterator(
           ContentSettingsType::COOKIES, incognito))) {
    // Goes into `all` only, so these exceptions are served but never reported as derived changes.
    all.push_back(std::move(rule));
  }

  // 4. Which sites have shields down.
  std::vector<Rule> shields = CollectRules(
      PrefProvider::GetRuleIterator(ContentSettingsType::ZELKO_SHIELDS, incognito));

  // 5. The shields cookie rules, except on pages of sites with shields down.
  for (Rule& rule : CollectRules(PrefProvider::GetRuleIterator(
           ContentSettingsType::ZELKO_COOKIES, incognito))) {
    if (IsBothWildcard(rule)) {
      continue;
    }
    bool shields_down = false;
    for (const Rule& shield : shields) {
      ContentSettingsPattern::Relation relation =
          shield.primary_pattern.Compare(rule.secondary_pattern);
      if (relation == ContentSettingsPattern::IDENTITY ||
          relation == ContentSettingsPattern::SUCCESSOR) {
        shields_down = ValueToContentSetting(shield.value) ==
                           CONTENT_SETTING_BLOCK &&
                       shield.value.is_int();
        break;
      }
    }
    if (shields_down) {
      continue;
    }
    all.push_back(rule.Clone());
    rules.push_back(std::move(rule));
  }

  // 6. Sites with shields down keep all their cookies.
  for (const Rule& shield : shields) {
    // Such a shield would turn into an ALLOW rule for cookies on every site.
    if (shield.primary_pattern.MatchesAllHosts()) {
      LOG(ERROR) << "Found a wildcard shields rule which matches all hosts.";
      continue;
    }
    if (shield.value.is_int() && shield.value.GetInt() == CONTENT_SETTING_BLOCK) {
      Rule rule(ContentSettingsPattern::Wildcard(), shield.primary_pattern,
                base::Value(CONTENT_SETTING_ALLOW), RuleMetaData());
      all.push_back(rule.Clone());
      // This copy is what SetWebsiteSetting checks to swallow conflicting cookie writes.
      shield_down_rules_[incognito].push_back(rule.Clone());
      rules.push_back(std::move(rule));
    }
  }

  // 7. What changed since the last rebuild.
  std::vector<Rule> changed;
  for (const Rule& rule : rules) {
    bool unchanged = false;
    for (const Rule& old_rule : previous) {
      // A rule whose patterns stay but whose setting flips, say BLOCK to ALLOW, counts as changed
      // here; the loop over `previous` then skips it, because its patterns still exist.
      if (SamePatterns(rule, old_rule) &&
          ValueToContentSetting(rule.value) ==
              ValueToContentSetting(old_rule.value)) {
        unchanged = true;
        break;
      }
    }
    if (!unchanged) {
      changed.push_back(rule.Clone());
    }
  }
  for (const Rule& old_rule : previous) {
    bool still_there = false;
    for (const Rule& rule : rules) {
      if (SamePatterns(rule, old_rule)) {
        still_there = true;
        break;
      }
    }
    if (!still_there) {
      // The empty value stands for a removed rule; the notification needs only its patterns.
      changed.emplace_back(old_rule.primary_pattern, old_rule.secondary_pattern,
                           base::Value(), old_rule.metadata);
    }
  }

  // 8. Swap the served set in one step.
  {
    OriginValueMap& store = *cookie_rules_[incognito];
    base::AutoLock auto_lock(store.GetLock());
    store.ClearLocked();
    // Order matters: a later rule with the same patterns replaces an earlier one. A user's BLOCK
    // for (wildcard, site) from step 3 is thus overwritten by the ALLOW of step 6 when the site's
    // shields are down.
    for (Rule& rule : all) {
      store.SetValueLocked(rule.primary_pattern, rule.secondary_pattern,
                           ContentSettingsType::COOKIES, std::move(rule.value),
                           rule.metadata);
    }
  }

  // 9. Tell observers about cookie patterns that changed because of the
  // shield settings. A change of the cookies type itself was told already.
  if (initialized_ && content_type != ContentSettingsType::COOKIES) {
    // Runs after the store's lock is released, because observers may read the rules back and the
    // lock is not reentrant. This provider hears the notification too and rebuilds once more, but
    // with type COOKIES, which notifies nobody and so ends the cycle. `changed` is local, so that
    // nested rebuild leaves it intact.
    for (const Rule& rule : changed) {
      NotifyObservers(rule.primary_pattern, rule.secondary_pattern,
                      ContentSettingsType::COOKIES);
    }
  }
}

}  // namespace content_settings
