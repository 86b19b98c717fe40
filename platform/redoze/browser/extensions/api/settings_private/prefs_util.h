// What the settings pages may read and write of a profile's preferences
// (and local state): the allow-list of keys with the type under which the
// pages see each, and the preference objects the settings-page API hands
// out. A key that is not on the list does not exist for the pages.
//
// Embedders derive from it to add keys; the embedder's factory decides
// which class is made (SetFactory). Lives on the UI sequence.
#ifndef REDOZE_BROWSER_EXTENSIONS_API_SETTINGS_PRIVATE_PREFS_UTIL_H_
#define REDOZE_BROWSER_EXTENSIONS_API_SETTINGS_PRIVATE_PREFS_UTIL_H_

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/values.h"

class PrefService;
class Profile;

namespace extensions::settings_private {

// How a page sees a key. The numbers are the settings API's.
enum class PrefType {
  kBoolean = 1,
  kNumber = 2,
  kString = 3,
  kURL = 4,
  kList = 5,
  kDictionary = 6,
};

enum class Enforcement { kNone, kEnforced, kRecommended, kParentSupervised };

enum class SetPrefResult { kSuccess, kNotModifiable, kNotFound, kTypeMismatch };

struct PrefObject {
  PrefObject();
  PrefObject(PrefObject&&);
  PrefObject& operator=(PrefObject&&);
  ~PrefObject();

  std::string key;
  PrefType type = PrefType::kBoolean;
  base::Value value;
  Enforcement enforcement = Enforcement::kNone;

  // The object as the page gets it.
  base::Value::Dict ToValue() const;
};

class PrefsUtil {
 public:
  using TypedPrefMap = std::map<std::string, PrefType>;
  using Factory = std::unique_ptr<PrefsUtil> (*)(Profile* profile);

  // The class the embedder's factory makes; this one without a factory.
  static std::unique_ptr<PrefsUtil> Create(Profile* profile);
  static void SetFactory(Factory factory);

  explicit PrefsUtil(Profile* profile);
  PrefsUtil(const PrefsUtil&) = delete;
  PrefsUtil& operator=(const PrefsUtil&) = delete;
  virtual ~PrefsUtil();

  // The platform's own keys.
  virtual const TypedPrefMap& GetAllowlistedKeys();
  // None for a key off the list or registered nowhere.
  virtual std::optional<PrefObject> GetPref(const std::string& name);
  // Every listed key that is registered, in key order.
  std::vector<PrefObject> GetAllPrefs();
  SetPrefResult SetPref(const std::string& name, const base::Value& value);

 protected:
  Profile* profile() const { return profile_; }

 private:
  // The profile's preferences when they hold the key, else local state's;
  // null when neither does.
  PrefService* FindServiceForPref(const std::string& name) const;

  Profile* const profile_;
};

}  // namespace extensions::settings_private

#endif  // REDOZE_BROWSER_EXTENSIONS_API_SETTINGS_PRIVATE_PREFS_UTIL_H_
