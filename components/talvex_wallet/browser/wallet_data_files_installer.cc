/*
 * Registers the wallet's data component with the component updater and passes what arrives to the
 * blockchain registry. Start-up stores the updater in one process-wide record, and registration
 * follows either there or on a later on-demand request. It first clears an old directory on the
 * thread pool, then hands a policy object to a component installer, then asks for an immediate
 * update. The record's flags keep a second request from registering again, and completions queued
 * in it run once registration ends. Later, ComponentReady notes the version and starts the parsing
 * of the lists.
 */
#include "components/talvex_wallet/browser/wallet_data_files_installer.h"

#include <iterator>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/path_service.h"
#include "base/task/thread_pool.h"
#include "components/component_updater/component_updater_paths.h"
#include "components/component_updater/component_updater_service.h"
#include "components/crx_file/id_util.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_wallet/browser/blockchain_registry.h"
#include "components/talvex_wallet/browser/wallet_settings.h"
#include "components/talvex_wallet/common/pref_names.h"

namespace talvex_wallet {
namespace {

// SHA-256 of the component's public key.
constexpr uint8_t kWalletDataFilesPublicKeyHash[32] = {
    0xc9, 0xa9, 0xc2, 0xec, 0x25, 0x35, 0x2e, 0x8e, 0x60, 0xa2, 0xf1, 0x4c, 0x35, 0x8f, 0x31, 0xd9,
    0xbb, 0x9b, 0xe1, 0xb0, 0x55, 0xd1, 0x43, 0xc9, 0xff, 0x79, 0x29, 0x6b, 0x3e, 0x30, 0xcf, 0xe3};

// Empty means that no test key is set, and PublicKeyHash then falls back to the built-in hash.
std::vector<uint8_t>& KeyHashForTesting() {
  static std::vector<uint8_t> hash;
  return hash;
}

// Feeds both the policy and the component id, so the id asked for on demand matches the one
// registered. A test key has to be set before the policy is constructed, because the policy keeps
// its own copy.
std::vector<uint8_t> PublicKeyHash() {
  if (!KeyHashForTesting().empty()) {
    return KeyHashForTesting();
  }
  return std::vector<uint8_t>(std::begin(kWalletDataFilesPublicKeyHash),
                              std::end(kWalletDataFilesPublicKeyHash));
}

std::optional<base::Version>& LastVersion() {
  static std::optional<base::Version> version;
  return version;
}

void DeleteLegacyInstallDir() {
  base::FilePath components_dir;
  if (!base::PathService::Get(component_updater::DIR_COMPONENT_USER, &components_dir)) {
    return;
  }
  const base::FilePath legacy = components_dir.AppendASCII(kWalletDataFilesLegacyInstallDir);
  if (base::PathExists(legacy)) {
    (void)base::DeletePathRecursively(legacy);  // A leftover is harmless.
  }
}

// The one registration of the process: the updater start-up handed over,
// whether the component is registered or on its way, and the completions
// of on-demand requests waiting for it.
struct Registration {
  // Weak, since this record lives as long as the process and must not keep using an updater that
  // has been destroyed.
  base::WeakPtr<component_updater::ComponentUpdateService> cus;
  bool registered = false;
  // Set before the clean-up task is posted; cleared by OnRegistered, or by Register when the
  // updater is gone.
  bool pending = false;
  std::vector<base::OnceClosure> waiting;
};

Registration& TheRegistration() {
  static Registration registration;
  return registration;
}

// The registration with `cus`: a new updater (a new browser process in
// one test binary) starts it afresh.
Registration& RegistrationWith(component_updater::ComponentUpdateService* cus) {
  Registration& registration = TheRegistration();
  // A destroyed updater reads as null here, so a new one never matches the old record, even at the
  // same address. Both callers pass a non-null `cus`.
  if (registration.cus.get() != cus) {
    registration = Registration();
    registration.cus = cus->AsWeakPtr();
  }
  return registration;
}

void RunWaiting() {
  // The list is moved out before anything runs: a completion may call back into this code, and a
  // change to the shared list must not disturb the loop. It also leaves the shared list empty, so
  // no completion runs twice.
  std::vector<base::OnceClosure> waiting = std::move(TheRegistration().waiting);
  for (base::OnceClosure& completion : waiting) {
    std::move(completion).Run();
  }
}

// The flags change before the completions run, so a completion that requests the component again
// is answered at once.
void OnRegistered(base::WeakPtr<component_updater::ComponentUpdateService> cus) {
  TheRegistration().registered = true;
  TheRegistration().pending = false;
  // A weak pointer bound to a free function does not cancel the call, so this also runs after the
  // updater is gone and has to test for it.
  if (cus) {
    // Starts a check now instead of waiting for the updater's schedule. The callback is empty:
    // completions wait for the registration, not for the download or the parsed lists.
    cus->GetOnDemandUpdater().OnDemandUpdate(
        GetWalletDataComponentId(), component_updater::OnDemandUpdater::Priority::FOREGROUND, {});
  }
  RunWaiting();
}

void Register(base::WeakPtr<component_updater::ComponentUpdateService> cus) {
  // The updater can go away while the old directory is being deleted. `registered` then stays
  // false, but the waiting completions still run, so no requester hangs.
  if (!cus) {
    TheRegistration().pending = false;
    RunWaiting();
    return;
  }
  auto installer = base::MakeRefCounted<component_updater::ComponentInstaller>(
      std::make_unique<WalletDataComponentPolicy>());
  installer->Register(cus.get(), base::BindOnce(&OnRegistered, cus));
}

}  // namespace

WalletDataComponentPolicy::WalletDataComponentPolicy() : public_key_hash_(PublicKeyHash()) {}

WalletDataComponentPolicy::~WalletDataComponentPolicy() = default;

bool WalletDataComponentPolicy::VerifyInstallation(const base::Value::Dict& /*manifest*/,
                                                   const base::FilePath& /*install_dir*/) const {
  return true;
}

bool WalletDataComponentPolicy::SupportsGroupPolicyEnabledComponentUpdates() const {
  return false;
}

bool WalletDataComponentPolicy::RequiresNetworkEncryption() const {
  return false;
}

update_client::CrxInstaller::Result WalletDataComponentPolicy::OnCustomInstall(
    const base::Value::Dict& /*manifest*/,
    const base::FilePath& /*install_dir*/) {
  // Zero is the updater's code for success; there is no install step beyond the unpacked files.
  return update_client::CrxInstaller::Result(0);
}

void WalletDataComponentPolicy::OnCustomUninstall() {}

void WalletDataComponentPolicy::ComponentReady(const base::Version& version,
                                               const base::FilePath& install_dir,
                                               base::Value::Dict /*manifest*/) {
  // Stored before parsing has finished, and nothing here waits for it, so LastWalletDataVersion
  // can name a version whose lists are not in the registry yet.
  LastVersion() = version;
  BlockchainRegistry::GetInstance()->ParseLists(install_dir, base::DoNothing());
}

base::FilePath WalletDataComponentPolicy::GetRelativeInstallDir() const {
  return base::FilePath(kWalletDataFilesInstallDir);
}

void WalletDataComponentPolicy::GetHash(std::vector<uint8_t>* hash) const {
  *hash = public_key_hash_;
}

std::string WalletDataComponentPolicy::GetName() const {
  return kWalletDataFilesComponentName;
}

component_updater::InstallerAttributes WalletDataComponentPolicy::GetInstallerAttributes() const {
  return {};
}

bool WalletDataComponentPolicy::AllowCachedCopies() const {
  return true;
}

bool WalletDataComponentPolicy::IsZelkoComponent() const {
  return true;
}

bool WalletDataComponentPolicy::AllowUpdatesOnMeteredConnection() const {
  return true;
}

void RegisterWalletDataComponent(component_updater::ComponentUpdateService* cus) {
  if (!cus) {
    return;
  }
  Registration& registration = RegistrationWith(cus);
  if (registration.registered || registration.pending) {
    return;
  }
  // Must precede the post: a second call made while the deletion runs then returns above instead
  // of registering twice.
  registration.pending = true;
  // Deletion blocks on disk, so it runs on the thread pool. The reply comes back to the calling
  // sequence after it, which keeps the registration record on one sequence.
  base::ThreadPool::PostTaskAndReply(
      FROM_HERE, {base::MayBlock(), base::TaskShutdownBehavior::SKIP_ON_SHUTDOWN},
      base::BindOnce(&DeleteLegacyInstallDir), base::BindOnce(&Register, cus->AsWeakPtr()));
}

std::string GetWalletDataComponentId() {
  return crx_file::id_util::GenerateIdFromHash(PublicKeyHash());
}

void SetWalletDataComponentKeyHashForTesting(std::vector<uint8_t> public_key_hash) {
  KeyHashForTesting() = std::move(public_key_hash);
}

void RegisterWalletDataComponentOnStartup(component_updater::ComponentUpdateService* cus,
                                          PrefService* local_state,
                                          bool native_wallet_enabled) {
  if (!native_wallet_enabled) {
    return;
  }
  // Kept for the wallet's own request once a wallet is made.
  if (cus) {
    RegistrationWith(cus);
  }
  // The preference is looked up first because FindPreference gives null for an unregistered name,
  // and HasLastUnlockTime is then not asked.
  if (!local_state ||
      !local_state->FindPreference(prefs::kZelkoWalletLastUnlockTime) ||
      !HasLastUnlockTime(local_state)) {
    return;
  }
  RegisterWalletDataComponent(cus);
}

void RegisterWalletDataFilesComponentOnDemand(base::OnceClosure completion) {
  Registration& registration = TheRegistration();
  if (registration.registered || registration.pending || !registration.cus) {
    std::move(completion).Run();
    return;
  }
  // Queued before the call below, which surely posts the task since neither flag is set. The
  // updater passed is the stored one, so RegistrationWith keeps this record and its queue.
  registration.waiting.push_back(std::move(completion));
  RegisterWalletDataComponent(registration.cus.get());
}

void ResetWalletDataComponentRegistrationForTesting() {
  // Completions still queued are destroyed without running.
  TheRegistration() = Registration();
}

std::optional<base::Version> LastWalletDataVersion() {
  return LastVersion();
}

void SetLastWalletDataVersionForTesting(std::optional<base::Version> version) {
  LastVersion() = std::move(version);
}

}  // namespace talvex_wallet
