/*
 * Keeps content-setting rules in two maps, one for the regular scope and one for the incognito
 * scopes, and tells observers when a rule really changes. Rules arrive singly or as a list of
 * dictionaries, and the list form feeds each valid entry through the single form, so both share
 * the same update and notification path. Readers go through GetRuleIterator, which picks the map
 * by the same scope test as the writer.
 */
#include "redoze/browser/extensions/api/content_settings/content_settings_store.h"

#include <optional>
#include <utility>

#include "components/durezevi_content_settings/core/browser/website_settings_info.h"
#include "components/durezevi_content_settings/core/browser/website_settings_registry.h"
#include "components/durezevi_content_settings/core/common/content_settings_utils.h"

namespace extensions {

ContentSettingsStore::ContentSettingsStore() = default;
ContentSettingsStore::~ContentSettingsStore() = default;

void ContentSettingsStore::SetExtensionContentSetting(const ExtensionId& id,
                                                      const ContentSettingsPattern& primary,
                                                      const ContentSettingsPattern& secondary,
                                                      ContentSettingsType type,
                                                      ContentSetting setting, Scope scope) {
  // Every scope other than kRegular shares the incognito map. GetRuleIterator has to make the same
  // choice, or rules would be written to one map and read from the other.
  content_settings::OriginValueMap& map = scope == Scope::kRegular ? regular_ : incognito_;
  bool changed = false;
  // The default setting is not stored as a value; it removes the rule, so that this store no
  // longer has a say for the pattern pair.
  if (setting == CONTENT_SETTING_DEFAULT) {
    changed = map.DeleteValue(primary, secondary, type);
  } else {
    changed = map.SetValue(primary, secondary, type, content_settings::ContentSettingToValue(setting),
                           content_settings::RuleMetaData());
  }
  // Deleting an absent rule or setting the same value again stays silent. Observers run after the
  // map is updated, so one that reads back sees the new state.
  if (changed) {
    for (Observer& observer : observers_) {
      observer.OnContentSettingChanged(primary, secondary, type);
    }
  }
}

// Applies what it can and returns how many entries it accepted: of three entries, one lacking
// "setting", two are applied and the result is 2. An accepted entry counts even if it changes
// nothing.
size_t ContentSettingsStore::SetExtensionContentSettingFromList(const ExtensionId& id,
                                                                const base::Value::List& rules,
                                                                Scope scope) {
  size_t taken = 0;
  for (const base::Value& item : rules) {
    const base::Value::Dict* rule = item.GetIfDict();
    // An item that is not a dictionary leaves `rule` null, which makes all four lookups empty, so
    // the test below skips it like an incomplete rule.
    const std::string* primary = rule ? rule->FindString("primaryPattern") : nullptr;
    const std::string* secondary = rule ? rule->FindString("secondaryPattern") : nullptr;
    const std::string* type_name = rule ? rule->FindString("contentSettingsType") : nullptr;
    std::optional<int> setting_number = rule ? rule->FindInt("setting") : std::nullopt;
    if (!primary || !secondary || !type_name || !setting_number) {
      continue;
    }
    const content_settings::WebsiteSettingsInfo* info =
        content_settings::WebsiteSettingsRegistry::GetInstance()->GetByName(*type_name);
    std::optional<ContentSetting> setting =
        content_settings::IntToContentSetting(*setting_number);
    const ContentSettingsPattern primary_pattern = ContentSettingsPattern::FromString(*primary);
    const ContentSettingsPattern secondary_pattern =
        ContentSettingsPattern::FromString(*secondary);
    // Drops an entry whose type name is not registered, whose number is no known setting or whose
    // patterns do not parse. The optional and the info pointer are dereferenced only after this
    // test.
    if (!info || !setting || !primary_pattern.IsValid() || !secondary_pattern.IsValid()) {
      continue;
    }
    SetExtensionContentSetting(id, primary_pattern, secondary_pattern, info->type(), *setting,
                               scope);
    ++taken;
  }
  return taken;
}

// static
base::Value::Dict ContentSettingsStore::RuleToValue(const ContentSettingsPattern& primary,
                                                    const ContentSettingsPattern& secondary,
                                                    ContentSettingsType type,
                                                    ContentSetting setting) {
  // Writes the same keys that SetExtensionContentSettingFromList reads, so the two have to change
  // together.
  base::Value::Dict rule;
  rule.Set("primaryPattern", primary.ToString());
  rule.Set("secondaryPattern", secondary.ToString());
  // An unregistered type has no name to write. The dictionary is still returned, but without this
  // key the list reader would skip it.
  if (const content_settings::WebsiteSettingsInfo* info =
          content_settings::WebsiteSettingsRegistry::GetInstance()->Get(type)) {
    rule.Set("contentSettingsType", info->name());
  }
  rule.Set("setting", static_cast<int>(setting));
  return rule;
}

std::unique_ptr<content_settings::RuleIterator> ContentSettingsStore::GetRuleIterator(
    ContentSettingsType type, Scope scope) const {
  // Both operands are lvalues of one type, so the expression refers to the member itself and the
  // iterator does not walk a temporary copy.
  return (scope == Scope::kRegular ? regular_ : incognito_).GetRuleIterator(type);
}

void ContentSettingsStore::AddObserver(Observer* observer) {
  // The list does not own its observers; each has to remove itself before it is destroyed.
  observers_.AddObserver(observer);
}

void ContentSettingsStore::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

}  // namespace extensions
