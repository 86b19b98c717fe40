/*
 * Extends the platform's handling of component extensions with two steps of its own: it writes the
 * extension's installation record into the extension preferences, then feeds the stored
 * content-setting lists back into the content settings store. The platform's step runs first, and
 * the later steps work from the extension's id alone. A missing preferences or content settings
 * service ends the work early, with the steps already done left in place.
 */
#include "browser/extensions/zelko_extension_service.h"

#include <string>
#include <utility>

#include "redoze/browser/extensions/api/content_settings/content_settings_service.h"
#include "redoze/browser/extensions/extension_installer.h"
#include "redoze/browser/extensions/extension_prefs.h"
#include "redoze/browser/extensions/extension_prefs_factory.h"
#include "redoze/browser/profiles/profile.h"

namespace zelko_extensions {

// static
std::unique_ptr<extensions::ExtensionService> ZelkoExtensionService::Create(Profile* profile) {
  return std::make_unique<ZelkoExtensionService>(profile);
}

void ZelkoExtensionService::AddComponentExtension(
    scoped_refptr<const extensions::Extension> extension) {
  // Copied now because the std::move below gives the extension away, and later steps still need
  // its id.
  const std::string id = extension->id();
  // 1. The platform's step.
  extensions::ExtensionService::AddComponentExtension(std::move(extension));
  extensions::ExtensionPrefs* prefs =
      extensions::ExtensionPrefsFactory::GetForBrowserContext(profile());
  if (!prefs) {
    return;
  }
  // 2. Installed and enabled, with no page ordinal, install flags or
  // install parameter. Components keep no "path": they load from the
  // browser's resources at every start, never as installed extensions.
  prefs->UpdateExtensionPref(id, extensions::kInstalledStatePref, base::Value(1));
  // The location is stored as the number behind the enumerator, so renumbering Location would
  // change what existing profiles mean.
  prefs->UpdateExtensionPref(
      id, extensions::kInstalledLocationPref,
      base::Value(static_cast<int>(extensions::Extension::Location::kComponent)));
  prefs->UpdateExtensionPref(id, "page_ordinal", base::Value(""));
  prefs->UpdateExtensionPref(id, "install_flags", base::Value(0));
  prefs->UpdateExtensionPref(id, "install_parameter", base::Value(""));
  // 3. The rules it stored apply again.
  extensions::ContentSettingsService* content_settings =
      extensions::ContentSettingsService::GetForBrowserContext(profile());
  if (!content_settings) {
    return;
  }
  const struct {
    const char* pref;
    extensions::ContentSettingsStore::Scope scope;
  } lists[] = {
      {kContentSettingsPref, extensions::ContentSettingsStore::Scope::kRegular},
      {kIncognitoContentSettingsPref, extensions::ContentSettingsStore::Scope::kIncognitoPersistent},
  };
  for (const auto& list : lists) {
    const base::Value* rules = prefs->GetExtensionPref(id, list.pref);
    // An extension that never stored rules has no such list and is skipped. With a regular list
    // but no incognito one, only the regular scope is set.
    if (rules && rules->is_list()) {
      content_settings->content_settings_store()->SetExtensionContentSettingFromList(
          id, rules->GetList(), list.scope);
    }
  }
}

}  // namespace zelko_extensions
