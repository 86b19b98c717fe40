// The rules of one type kept in the profile's preferences, under the
// dictionary preference "profile.content_settings.exceptions.<name>":
//
//   "<primary pattern>,<secondary pattern>": {
//     "setting": <value>, "last_modified": "<time>", "last_visit": "<time>",
//     "expiration": "<time>", "model": <session model>, "lifetime": "<delta>"
//   }
//
// Times are decimal microseconds as text. Entries that cannot be read (a
// malformed pattern, no "setting", a value the type does not accept) are
// left in the file untouched and ignored.
//
// An off-the-record store reads the regular rules from the preferences but
// keeps its own rules in memory only.
//
// Lives on the UI sequence; rule iterators may be used anywhere.
#ifndef COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_PREF_H_
#define COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_PREF_H_

#include <memory>
#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/values.h"
#include "components/durezevi_content_settings/core/browser/content_settings_origin_value_map.h"
#include "components/durezevi_content_settings/core/browser/content_settings_rule.h"
#include "components/durezevi_content_settings/core/common/content_settings_types.h"

class GURL;
class PrefChangeRegistrar;
class PrefService;

namespace base {
class Clock;
}

namespace content_settings {

class ContentSettingsPref {
 public:
  using NotifyObserversCallback =
      base::RepeatingCallback<void(const ContentSettingsPattern&,
                                   const ContentSettingsPattern&,
                                   ContentSettingsType)>;

  // `registrar` (owned by the provider) is used to hear about outside
  // changes of the preference, which are re-read and reported as a change
  // of (wildcard, wildcard).
  ContentSettingsPref(ContentSettingsType content_type,
                      PrefService* prefs,
                      PrefChangeRegistrar* registrar,
                      const std::string& pref_name,
                      bool off_the_record,
                      bool restore_session,
                      const base::Clock* clock,
                      NotifyObserversCallback notify_callback);
  ContentSettingsPref(const ContentSettingsPref&) = delete;
  ContentSettingsPref& operator=(const ContentSettingsPref&) = delete;
  ~ContentSettingsPref();

  std::unique_ptr<RuleIterator> GetRuleIterator(bool off_the_record) const;
  std::optional<Rule> GetRule(const GURL& primary_url,
                              const GURL& secondary_url,
                              bool off_the_record) const;

  // Stores the rule (in memory only when off the record); an empty value
  // removes it. Returns whether anything changed.
  bool SetWebsiteSetting(const ContentSettingsPattern& primary_pattern,
                         const ContentSettingsPattern& secondary_pattern,
                         base::Value value,
                         const RuleMetaData& metadata);

  // Removes every rule this store may change (the in-memory ones off the
  // record, else the stored ones).
  void ClearAllContentSettingsRules();

  size_t GetNumExceptions() const;
  void SetClockForTesting(const base::Clock* clock);

  // Stops writing to the preferences (the service may be gone).
  void Shutdown();

 private:
  // `at_start`: the first read, which drops the rules of ended sessions.
  void ReadContentSettingsFromPref(bool at_start);
  void OnPrefChanged();
  void UpdatePref(const ContentSettingsPattern& primary_pattern,
                  const ContentSettingsPattern& secondary_pattern,
                  const base::Value* value,
                  const RuleMetaData& metadata);

  const ContentSettingsType content_type_;
  PrefService* prefs_;
  const std::string pref_name_;
  const bool off_the_record_;
  const bool restore_session_;
  const base::Clock* clock_;
  // True while this store writes its own preference, so that the change
  // notification it causes is not read back.
  bool updating_preferences_ = false;
  OriginValueMap value_map_;
  OriginValueMap off_the_record_value_map_;
  NotifyObserversCallback notify_callback_;
};

}  // namespace content_settings

#endif  // COMPONENTS_DUREZEVI_CONTENT_SETTINGS_CORE_BROWSER_CONTENT_SETTINGS_PREF_H_
