/*
 * Reads and writes preferences by name, limited to a typed allow-list. A name is looked up in the
 * map from the virtual GetAllowlistedKeys, then in the profile's preferences and local state, and
 * must pass both steps. A read gives a PrefObject with its own clone of the value, which ToValue
 * turns into the dictionary for the page. A write is checked for modifiability, then against the
 * page's type, then against the stored type, before anything is set. The object holds just a raw
 * profile pointer, so the profile must outlive it.
 */
#include "redoze/browser/extensions/api/settings_private/prefs_util.h"

#include <utility>

#include "components/prefs/pref_service.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/profiles/profile.h"
#include "url/gurl.h"

namespace extensions::settings_private {
namespace {

// One slot for the whole process: a later SetFactory replaces the earlier factory, and null brings
// back the plain PrefsUtil.
PrefsUtil::Factory g_factory = nullptr;

const char* TypeName(PrefType type) {
  switch (type) {
    case PrefType::kBoolean:
      return "BOOLEAN";
    case PrefType::kNumber:
      return "NUMBER";
    case PrefType::kString:
      return "STRING";
    case PrefType::kURL:
      return "URL";
    case PrefType::kList:
      return "LIST";
    case PrefType::kDictionary:
      return "DICTIONARY";
  }
  return "";
}

const char* EnforcementName(Enforcement enforcement) {
  switch (enforcement) {
    case Enforcement::kNone:
      return "";
    case Enforcement::kEnforced:
      return "ENFORCED";
    case Enforcement::kRecommended:
      return "RECOMMENDED";
    case Enforcement::kParentSupervised:
      return "PARENT_SUPERVISED";
  }
  return "";
}

// Whether `value` may be stored under a key the pages see as `type`.
bool ValueFitsType(PrefType type, const base::Value& value) {
  switch (type) {
    case PrefType::kBoolean:
      return value.is_bool();
    case PrefType::kNumber:
      // Both numeric forms pass here; SetPref settles which one can be stored.
      return value.is_int() || value.is_double();
    case PrefType::kString:
      return value.is_string();
    case PrefType::kURL:
      // An empty string passes, so "homepage" can be cleared; "not a url" does not parse as a
      // valid address and is refused.
      return value.is_string() && (value.GetString().empty() || GURL(value.GetString()).is_valid());
    case PrefType::kList:
      return value.is_list();
    case PrefType::kDictionary:
      return value.is_dict();
  }
  return false;
}

}  // namespace

PrefObject::PrefObject() = default;
PrefObject::PrefObject(PrefObject&&) = default;
PrefObject& PrefObject::operator=(PrefObject&&) = default;
PrefObject::~PrefObject() = default;

base::Value::Dict PrefObject::ToValue() const {
  base::Value::Dict dict;
  dict.Set("key", key);
  dict.Set("type", TypeName(type));
  dict.Set("value", value.Clone());
  // A key without enforcement gets no "enforcement" entry at all, so a reader must take its
  // absence as kNone.
  if (enforcement != Enforcement::kNone) {
    dict.Set("enforcement", EnforcementName(enforcement));
  }
  return dict;
}

// static
std::unique_ptr<PrefsUtil> PrefsUtil::Create(Profile* profile) {
  return g_factory ? g_factory(profile) : std::make_unique<PrefsUtil>(profile);
}

// static
void PrefsUtil::SetFactory(Factory factory) {
  g_factory = factory;
}

PrefsUtil::PrefsUtil(Profile* profile) : profile_(profile) {}
PrefsUtil::~PrefsUtil() = default;

const PrefsUtil::TypedPrefMap& PrefsUtil::GetAllowlistedKeys() {
  // Built on the first call and never freed, so the reference stays valid for the life of the
  // process. A subclass's map must also stay alive and unchanged while callers use iterators into
  // it.
  static const TypedPrefMap* keys = new TypedPrefMap{
      {"browser.show_home_button", PrefType::kBoolean},
      {"homepage", PrefType::kURL},
      {"profile.cookie_controls_mode", PrefType::kNumber},
      {"webkit.webprefs.default_font_size", PrefType::kNumber},
  };
  return *keys;
}

PrefService* PrefsUtil::FindServiceForPref(const std::string& name) const {
  PrefService* prefs = profile_->GetPrefs();
  if (prefs && prefs->FindPreference(name)) {
    return prefs;
  }
  PrefService* local_state = g_browser_process ? g_browser_process->local_state() : nullptr;
  return local_state && local_state->FindPreference(name) ? local_state : nullptr;
}

std::optional<PrefObject> PrefsUtil::GetPref(const std::string& name) {
  const TypedPrefMap& keys = GetAllowlistedKeys();
  auto it = keys.find(name);
  // The list is asked first, so a key that is registered but not listed gets the same answer as
  // one that does not exist.
  PrefService* service = it == keys.end() ? nullptr : FindServiceForPref(name);
  const PrefService::Preference* preference = service ? service->FindPreference(name) : nullptr;
  if (!preference || !preference->GetValue()) {
    return std::nullopt;
  }
  PrefObject object;
  object.key = name;
  object.type = it->second;
  object.value = preference->GetValue()->Clone();
  object.enforcement = preference->IsManaged() ? Enforcement::kEnforced : Enforcement::kNone;
  return object;
}

std::vector<PrefObject> PrefsUtil::GetAllPrefs() {
  std::vector<PrefObject> prefs;
  for (const auto& [name, type] : GetAllowlistedKeys()) {
    // GetPref is virtual, so a subclass's override shapes these objects too.
    if (std::optional<PrefObject> object = GetPref(name)) {
      prefs.push_back(std::move(*object));
    }
  }
  return prefs;
}

SetPrefResult PrefsUtil::SetPref(const std::string& name, const base::Value& value) {
  const TypedPrefMap& keys = GetAllowlistedKeys();
  auto it = keys.find(name);
  PrefService* service = it == keys.end() ? nullptr : FindServiceForPref(name);
  if (!service) {
    return SetPrefResult::kNotFound;
  }
  // Comes before the type checks, so a wrongly typed value for a managed key gives kNotModifiable,
  // not kTypeMismatch.
  if (!service->IsUserModifiablePreference(name)) {
    return SetPrefResult::kNotModifiable;
  }
  if (!ValueFitsType(it->second, value)) {
    return SetPrefResult::kTypeMismatch;
  }
  // FindServiceForPref picked this service because it holds the name, so the lookup finds it
  // again.
  const base::Value::Type stored = service->FindPreference(name)->GetType();
  base::Value converted = value.Clone();
  // A page's number may arrive as a double although the key is stored as an integer: 16.0 is
  // stored as 16, while 16.5 is a type mismatch.
  if (stored == base::Value::Type::INTEGER && value.is_double()) {
    const double number = value.GetDouble();
    if (number != static_cast<int>(number)) {
      return SetPrefResult::kTypeMismatch;
    }
    converted = base::Value(static_cast<int>(number));
  }
  // The registered type has the last word: a value that fits the page's type but not the stored
  // one is refused before Set.
  if (converted.type() != stored) {
    return SetPrefResult::kTypeMismatch;
  }
  service->Set(name, std::move(converted));
  return SetPrefResult::kSuccess;
}

}  // namespace extensions::settings_private
