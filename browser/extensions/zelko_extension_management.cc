/*
 * Ties a profile's extension registry to its preferences and to the rules on which extensions must
 * stay. Build gathers the profile's services and passes them to a constructor, which registers an
 * observer and a policy provider; from then on load and unload events drive the companion
 * preference. The product class adds a second policy provider to the same registry. The registry
 * holds pointers into these objects, so the registrations have to be withdrawn before the objects
 * go.
 */
#include "browser/extensions/zelko_extension_management.h"

#include "browser/extensions/zelko_extension_ids.h"
#include "base/functional/bind.h"
#include "browser/zelko_browser_process.h"
#include "components/ipfs/ipfs_utils.h"
#include "components/ipfs/zelko_ipfs_client_updater.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/extensions/extension_registry_factory.h"
#include "redoze/browser/profiles/profile.h"

namespace zelko_extensions {

// An exact match on one id; for other ids this provider makes no demand.
bool ZelkoManagementPolicyProvider::MustRemainInstalled(const std::string& extension_id) const {
  return extension_id == kZelkoExtensionId;
}

namespace {

// Either layer's management of `context`, over the profile's own services.
template <typename Management>
std::unique_ptr<KeyedService> BuildManagement(content::BrowserContext* context) {
  extensions::ExtensionRegistry* registry =
      extensions::ExtensionRegistryFactory::GetForBrowserContext(context);
  // Both constructors use the registry without a null check, so a context that has none gets no
  // service at all.
  if (!registry) {
    return nullptr;
  }
  // Management only has to accept these four arguments. The bound function is static, so the
  // callback holds no object that could die before it runs.
  return std::make_unique<Management>(
      registry, extensions::ExtensionManagement::GetForBrowserContext(context),
      Profile::FromBrowserContext(context)->GetPrefs(),
      base::BindOnce(&ZelkoExtensionManagement::RemoveIpfsProgram));
}

}  // namespace

// static
std::unique_ptr<KeyedService> ZelkoExtensionManagement::Build(content::BrowserContext* context) {
  return BuildManagement<ZelkoExtensionManagement>(context);
}

// static
void ZelkoExtensionManagement::RemoveIpfsProgram() {
  // With no browser-process object there is no updater to ask, and the call does nothing.
  if (g_zelko_browser_process) {
    g_zelko_browser_process->GetIpfsClientUpdater()->Cleanup();
  }
}

ZelkoExtensionManagement::ZelkoExtensionManagement(extensions::ExtensionRegistry* registry,
                                                   extensions::ExtensionManagement* management,
                                                   PrefService* prefs,
                                                   base::OnceClosure remove_ipfs_program)
    : registry_(registry), prefs_(prefs) {
  observation_.Observe(registry_);
  // The registry receives the address of a member, which StopObserving has to take back before
  // this object is destroyed.
  registry_->AddPolicyProvider(&policy_);
  // The legacy wallet is treated as installed on the user's behalf, though
  // no policy names it.
  if (management) {
    management->AccessById(kLegacyWalletExtensionId)->installation_mode =
        extensions::ExtensionManagement::InstallationMode::kRecommended;
  }
  // A node program that policy forbids to run has no business on disk.
  if (ipfs::IsIpfsDisabledByPolicy(prefs_) && remove_ipfs_program) {
    // Running an empty OnceClosure would crash, hence the test for it above; the move uses the
    // callback up.
    std::move(remove_ipfs_program).Run();
  }
}

ZelkoExtensionManagement::~ZelkoExtensionManagement() {
  StopObserving();
}

void ZelkoExtensionManagement::Shutdown() {
  StopObserving();
}

// Clearing registry_ lets this run more than once: after a Shutdown, the destructor's call finds
// null and does nothing.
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
  // The preference may be unregistered in this profile; the event is then ignored instead of
  // writing to an unknown key.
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

// static
std::unique_ptr<KeyedService> TalvexExtensionManagement::Build(content::BrowserContext* context) {
  return BuildManagement<TalvexExtensionManagement>(context);
}

TalvexExtensionManagement::TalvexExtensionManagement(extensions::ExtensionRegistry* registry,
                                                     extensions::ExtensionManagement* management,
                                                     PrefService* prefs,
                                                     base::OnceClosure remove_ipfs_program)
    : ZelkoExtensionManagement(registry, management, prefs, std::move(remove_ipfs_program)),
      registry_(registry) {
  registry_->AddPolicyProvider(&built_in_policy_);
}

// Inside a destructor the virtual call stops at this class, so built_in_policy_ is withdrawn while
// it still exists. The base destructor then withdraws whatever is left of its own.
TalvexExtensionManagement::~TalvexExtensionManagement() {
  Shutdown();
}

void TalvexExtensionManagement::Shutdown() {
  if (registry_) {
    registry_->RemovePolicyProvider(&built_in_policy_);
    registry_ = nullptr;
  }
  ZelkoExtensionManagement::Shutdown();
}

}  // namespace zelko_extensions
