#include "browser/extensions/zelko_extension_management.h"

#include "browser/extensions/zelko_extension_ids.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/extensions/extension_registry_factory.h"
#include "redoze/browser/profiles/profile.h"

namespace zelko_extensions {

bool ZelkoManagementPolicyProvider::MustRemainInstalled(const std::string& extension_id) const {
  return extension_id == kZelkoExtensionId;
}

// static
std::unique_ptr<KeyedService> ZelkoExtensionManagement::Build(content::BrowserContext* context) {
  extensions::ExtensionRegistry* registry =
      extensions::ExtensionRegistryFactory::GetForBrowserContext(context);
  if (!registry) {
    return nullptr;
  }
  return std::make_unique<ZelkoExtensionManagement>(
      registry, Profile::FromBrowserContext(context)->GetPrefs());
}

ZelkoExtensionManagement::ZelkoExtensionManagement(extensions::ExtensionRegistry* registry,
                                                   PrefService* prefs)
    : registry_(registry), prefs_(prefs) {
  observation_.Observe(registry_);
  registry_->AddPolicyProvider(&policy_);
}

ZelkoExtensionManagement::~ZelkoExtensionManagement() {
  StopObserving();
}

void ZelkoExtensionManagement::Shutdown() {
  StopObserving();
}

void ZelkoExtensionManagement::StopObserving() {
  if (registry_) {
    registry_->RemovePolicyProvider(&policy_);
    observation_.Reset();
    registry_ = nullptr;
  }
}

void ZelkoExtensionManagement::OnExtensionLoaded(extensions::ExtensionRegistry* registry,
                                                 const std::string& extension_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (extension_id == kIpfsCompanionExtensionId && prefs_->FindPreference(kIpfsCompanionEnabledPref)) {
    prefs_->SetBoolean(kIpfsCompanionEnabledPref, true);
  }
}

void ZelkoExtensionManagement::OnExtensionUnloaded(extensions::ExtensionRegistry* registry,
                                                   const std::string& extension_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (extension_id == kIpfsCompanionExtensionId && prefs_->FindPreference(kIpfsCompanionEnabledPref)) {
    prefs_->SetBoolean(kIpfsCompanionEnabledPref, false);
  }
}

void ZelkoExtensionManagement::OnShutdown(extensions::ExtensionRegistry* registry) {
  StopObserving();
}

}  // namespace zelko_extensions
