/*
 * Carries out extension changes for one profile across two stores, the registry (what is installed
 * and loaded) and the preferences (what is remembered). Both are fetched on each call and may be
 * null. The registry is changed first, and its answer decides whether the preferences are touched.
 */
#include "redoze/browser/extensions/extension_service.h"

#include <utility>

#include "redoze/browser/extensions/extension_installer.h"
#include "redoze/browser/extensions/extension_prefs.h"
#include "redoze/browser/extensions/extension_prefs_factory.h"
#include "redoze/browser/extensions/extension_registry.h"
#include "redoze/browser/extensions/extension_registry_factory.h"
#include "redoze/browser/profiles/profile.h"

namespace extensions {
namespace {
// Process-wide and read only by Create, so setting it leaves services that already exist as they
// are.
ExtensionService::Factory g_factory = nullptr;
}  // namespace

// static
void ExtensionService::SetFactory(Factory factory) {
  g_factory = factory;
}

// static
std::unique_ptr<ExtensionService> ExtensionService::Create(Profile* profile) {
  return g_factory ? g_factory(profile) : std::make_unique<ExtensionService>(profile);
}

ExtensionService::ExtensionService(Profile* profile) : profile_(profile) {}

ExtensionService::~ExtensionService() = default;

void ExtensionService::AddComponentExtension(scoped_refptr<const Extension> extension) {
  if (ExtensionRegistry* registry = ExtensionRegistryFactory::GetForBrowserContext(profile_)) {
    registry->AddExtension(std::move(extension));
  }
}

bool ExtensionService::EnableExtension(const std::string& id) {
  ExtensionRegistry* registry = ExtensionRegistryFactory::GetForBrowserContext(profile_);
  // AddEnabled would accept an identifier with no extension behind it, so the installed object is
  // checked first.
  if (!registry || !registry->GetInstalledExtension(id)) {
    return false;
  }
  registry->AddEnabled(id);
  ExtensionPrefs* prefs = ExtensionPrefsFactory::GetForBrowserContext(profile_);
  // UpdateExtensionPref would make a missing entry, so an extension without one is enabled but not
  // recorded; the call still returns true.
  if (prefs && prefs->HasEntry(id)) {
    prefs->UpdateExtensionPref(id, kInstalledStatePref, base::Value(1));
  }
  return true;
}

bool ExtensionService::UninstallExtension(const std::string& id, [[maybe_unused]] int reason,
                                          std::u16string* error) {
  ExtensionRegistry* registry = ExtensionRegistryFactory::GetForBrowserContext(profile_);
  const char16_t* failure = nullptr;
  if (!registry || !registry->GetInstalledExtension(id)) {
    failure = u"The extension is not installed.";
  } else if (!registry->Uninstall(id)) {
    failure = u"The extension must stay installed.";
  }
  if (failure) {
    if (error) {
      *error = failure;
    }
    return false;
  }
  // Reached only after the registry agreed. Its observers have been notified by now, so they could
  // still read the extension's preferences during the uninstall.
  if (ExtensionPrefs* prefs = ExtensionPrefsFactory::GetForBrowserContext(profile_)) {
    prefs->DeleteExtensionPrefs(id);
  }
  return true;
}

}  // namespace extensions
