/*
 * Answers how an extension may be installed from a map of settings by identifier, falling back to
 * the default settings. Writers change an entry through the pointer AccessById() returns; the
 * const checks all go through GetInstallationMode(), so they see such a change at once. The
 * factory makes one service per profile, and off-the-record profiles are redirected to their
 * original's.
 */
#include "redoze/browser/extensions/extension_management.h"

namespace extensions {

// static
std::optional<ExtensionManagement::InstallationMode> ExtensionManagement::ParseInstallationMode(
    std::string_view text) {
  // Matches are exact and case-sensitive: "Allowed" gives no mode.
  if (text == "allowed") return InstallationMode::kAllowed;
  if (text == "blocked") return InstallationMode::kBlocked;
  if (text == "force_installed") return InstallationMode::kForced;
  if (text == "normal_installed") return InstallationMode::kRecommended;
  if (text == "removed") return InstallationMode::kRemoved;
  return std::nullopt;
}

ExtensionManagement::ExtensionManagement() = default;
ExtensionManagement::~ExtensionManagement() = default;

// static
ExtensionManagement* ExtensionManagement::GetForBrowserContext(content::BrowserContext* context) {
  // The cast holds because this factory builds nothing but ExtensionManagement; `true` asks for
  // the service to be created if there is none.
  return static_cast<ExtensionManagement*>(
      ExtensionManagementFactory::GetInstance()->GetServiceForBrowserContext(context, true));
}

ExtensionManagement::IndividualSettings* ExtensionManagement::AccessById(const ExtensionId& id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Leaves an existing entry as it is. A new one is a copy of the defaults, and its address stays
  // valid as others are added, because std::map does not move its elements.
  auto [it, inserted] = settings_by_id_.try_emplace(id, default_settings_);
  return &it->second;
}

ExtensionManagement::InstallationMode ExtensionManagement::GetInstallationMode(
    const ExtensionId& id) const {
  // Uses find() so that asking about an unknown identifier adds no entry.
  auto it = settings_by_id_.find(id);
  return (it == settings_by_id_.end() ? default_settings_ : it->second).installation_mode;
}

bool ExtensionManagement::IsInstallationExplicitlyAllowed(const ExtensionId& id) const {
  const InstallationMode mode = GetInstallationMode(id);
  return mode == InstallationMode::kForced || mode == InstallationMode::kRecommended;
}

bool ExtensionManagement::UserMayUninstall(const ExtensionId& id) const {
  return !IsInstallationExplicitlyAllowed(id);
}

// static
ExtensionManagementFactory* ExtensionManagementFactory::GetInstance() {
  // Never deleted, so there is no destruction order to mind at exit.
  static ExtensionManagementFactory* const instance = new ExtensionManagementFactory();
  return instance;
}

ExtensionManagementFactory::ExtensionManagementFactory()
    : ProfileKeyedServiceFactory("ExtensionManagement",
                                 ProfileSelections::BuildRedirectedToOriginal()) {}

ExtensionManagementFactory::~ExtensionManagementFactory() = default;

std::unique_ptr<KeyedService> ExtensionManagementFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  return std::make_unique<ExtensionManagement>();
}

}  // namespace extensions
