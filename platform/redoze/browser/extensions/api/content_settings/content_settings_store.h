// The content-setting rules extensions set, per scope (regular, and
// incognito rules that persist), which the extension provider of a
// profile's content-settings map answers from. Rules are kept per
// extension; the last one set for a pattern pair wins.
//
// Shared by the profile's content-settings service and the provider in its
// map; UI thread.
#ifndef REDOZE_BROWSER_EXTENSIONS_API_CONTENT_SETTINGS_CONTENT_SETTINGS_STORE_H_
#define REDOZE_BROWSER_EXTENSIONS_API_CONTENT_SETTINGS_CONTENT_SETTINGS_STORE_H_

#include <memory>
#include <string>

#include "base/memory/ref_counted.h"
#include "base/observer_list.h"
#include "base/values.h"
#include "components/durezevi_content_settings/core/browser/content_settings_origin_value_map.h"
#include "components/durezevi_content_settings/core/common/content_settings.h"
#include "components/durezevi_content_settings/core/common/content_settings_pattern.h"
#include "components/durezevi_content_settings/core/common/content_settings_types.h"
#include "extensions/common/extension.h"

namespace extensions {

class ContentSettingsStore : public base::RefCountedThreadSafe<ContentSettingsStore> {
 public:
  enum class Scope { kRegular, kIncognitoPersistent };

  class Observer : public base::CheckedObserver {
   public:
    virtual void OnContentSettingChanged(const ContentSettingsPattern& primary,
                                         const ContentSettingsPattern& secondary,
                                         ContentSettingsType type) = 0;
  };

  ContentSettingsStore();
  ContentSettingsStore(const ContentSettingsStore&) = delete;
  ContentSettingsStore& operator=(const ContentSettingsStore&) = delete;

  void SetExtensionContentSetting(const ExtensionId& id, const ContentSettingsPattern& primary,
                                  const ContentSettingsPattern& secondary,
                                  ContentSettingsType type, ContentSetting setting, Scope scope);
  // Rules in their stored form: dictionaries of "primaryPattern",
  // "secondaryPattern", "contentSettingsType" (the type's name) and
  // "setting" (the setting's number). Entries that are not such rules are
  // skipped; answers how many were taken.
  size_t SetExtensionContentSettingFromList(const ExtensionId& id, const base::Value::List& rules,
                                            Scope scope);
  // The stored form of one rule.
  static base::Value::Dict RuleToValue(const ContentSettingsPattern& primary,
                                       const ContentSettingsPattern& secondary,
                                       ContentSettingsType type, ContentSetting setting);

  // The rules of `type` in `scope`; null when there are none.
  std::unique_ptr<content_settings::RuleIterator> GetRuleIterator(ContentSettingsType type,
                                                                  Scope scope) const;

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

 private:
  friend class base::RefCountedThreadSafe<ContentSettingsStore>;
  ~ContentSettingsStore();

  content_settings::OriginValueMap regular_;
  content_settings::OriginValueMap incognito_;
  base::ObserverList<Observer> observers_;
};

}  // namespace extensions

#endif  // REDOZE_BROWSER_EXTENSIONS_API_CONTENT_SETTINGS_CONTENT_SETTINGS_STORE_H_
