/*
 * Turns the three settingsPrivate calls into PrefsUtil calls and their results into responses.
 * Each call makes a PrefsUtil for its browser context and drops it afterwards, so nothing is
 * remembered between calls. The same code supplies the schema text that describes the calls and
 * the feature row that limits who may use them.
 */
#include "redoze/browser/extensions/api/settings_private/settings_private_api.h"

#include <memory>
#include <optional>

#include "extensions/common/features/feature.h"
#include "extensions/common/features/feature_provider.h"
#include "redoze/browser/extensions/api/settings_private/prefs_util.h"
#include "redoze/browser/profiles/profile.h"

namespace extensions {
namespace {

// The function names must match those declared for the function classes, and the parameter order
// must match the args() indexes in the Run methods. "value" is "any" because its type depends on
// the key; PrefsUtil::SetPref checks it.
constexpr char kSchema[] = R"([{"namespace": "settingsPrivate", "functions": [
  {"name": "getAllPrefs", "type": "function", "parameters": [],
   "returns_async": {"name": "callback", "parameters": [{"name": "prefs", "type": "array"}]}},
  {"name": "getPref", "type": "function", "parameters": [{"name": "name", "type": "string"}],
   "returns_async": {"name": "callback", "parameters": [{"name": "pref", "type": "object"}]}},
  {"name": "setPref", "type": "function",
   "parameters": [{"name": "name", "type": "string"}, {"name": "value", "type": "any"}],
   "returns_async": {"name": "callback", "parameters": [{"name": "success", "type": "boolean"}]}}
]}])";

std::unique_ptr<settings_private::PrefsUtil> PrefsUtilFor(content::BrowserContext* context) {
  return settings_private::PrefsUtil::Create(Profile::FromBrowserContext(context));
}

}  // namespace

ExtensionFunction::ResponseAction SettingsPrivateGetAllPrefsFunction::Run() {
  base::Value::List prefs;
  // GetAllPrefs returns its vector by value, so the loop does not depend on the temporary
  // PrefsUtil staying alive.
  for (const settings_private::PrefObject& pref : PrefsUtilFor(browser_context())->GetAllPrefs()) {
    prefs.Append(pref.ToValue());
  }
  return RespondNow(WithArguments(base::Value(std::move(prefs))));
}

ExtensionFunction::ResponseAction SettingsPrivateGetPrefFunction::Run() {
  // args()[0] is read as a string with no check here, so the arguments must already have been
  // matched to the schema.
  std::optional<settings_private::PrefObject> pref =
      PrefsUtilFor(browser_context())->GetPref(args()[0].GetString());
  if (!pref) {
    return RespondNow(Error("Pref " + args()[0].GetString() + " does not exist"));
  }
  return RespondNow(WithArguments(pref->ToValue()));
}

ExtensionFunction::ResponseAction SettingsPrivateSetPrefFunction::Run() {
  const settings_private::SetPrefResult result =
      PrefsUtilFor(browser_context())->SetPref(args()[0].GetString(), args()[1]);
  switch (result) {
    case settings_private::SetPrefResult::kSuccess:
      return RespondNow(WithArguments(true));
    case settings_private::SetPrefResult::kNotModifiable:
      // Not an error: the page learns it did not change.
      return RespondNow(WithArguments(false));
    // An unlisted key and a listed but unregistered one both end here, so the page cannot tell
    // them apart.
    case settings_private::SetPrefResult::kNotFound:
      return RespondNow(Error("Pref not found: " + args()[0].GetString()));
    case settings_private::SetPrefResult::kTypeMismatch:
      return RespondNow(Error("Incorrect type used for value of pref " + args()[0].GetString()));
  }
  return RespondNow(Error("Pref not found: " + args()[0].GetString()));
}

const char* SettingsPrivateAPISchema() {
  return kSchema;
}

void AddSettingsPrivateAPIFeatures(FeatureProvider* provider) {
  auto feature = std::make_unique<SimpleFeature>("settingsPrivate");
  feature->set_contexts({ContextType::kWebUi});
  feature->set_matches({"redoze://settings/*"});
  provider->AddFeature(std::move(feature));
}

}  // namespace extensions
