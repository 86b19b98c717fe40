/*
 * Registers the Widevine module with the component updater and asks for its immediate install. A
 * single process-wide key string supplies both the component id and the key passed at
 * registration, so replacing it changes the two together. On a first call the install request
 * waits in a callback until registration is done; on later calls it goes out directly.
 */
#include "browser/widevine/widevine_component.h"

#include <algorithm>

#include "base/base64.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/logging.h"
#include "components/component_updater/component_updater_service.h"
#include "components/crx_file/id_util.h"
#include "components/zelko_component_updater/zelko_component_installer.h"

namespace talvex_drm {
namespace {

// The public half of the key the module's packages are signed with. A
// build may supply its own through TALVEX_WIDEVINE_COMPONENT_KEY.
#ifdef TALVEX_WIDEVINE_COMPONENT_KEY
constexpr char kDefaultWidevineComponentKey[] = TALVEX_WIDEVINE_COMPONENT_KEY;
#else
constexpr char kDefaultWidevineComponentKey[] =
    "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEApWYg1W8XX++vzUubUdIHhk7+faQOiUG85LvM96Qk/LTVJpYf"
    "+5FvGS98mdstgkLMNV2Ny0lQJKE4ZKlXGsDjVLwr92YDw5rmDCGaEXT7Te//FxuylXJrwdrfGGVyC0IV+Xb6PglP4Ze0"
    "/YKQ2uaxmIfIKMrG3do91GlF6m8BeXVLP4veGNZqgqQGFZLMBqtqJsZewyU501Nee2M64U5Mz+pvMLUS6jNeFmY6LmMB"
    "wPnc6qWXhHIhTnp+lspsCsfP3SSUjM/8xFkrB43Tmlh0vusQov3n4sir6fiyoosXDGonBC7fAvPi9C9h7Pk2zh6Dz5m4"
    "gxc9cNjg/HFILvBaZQIDAQAB";
#endif

// Returns a mutable reference, through which the test setter replaces the key. The string is
// allocated once and never freed, so no destructor runs at exit while something might still read
// it.
std::string& ComponentKey() {
  static std::string* const key = new std::string(kDefaultWidevineComponentKey);
  return *key;
}

// The completion callback is empty, so a failed install is not reported here; tabs learn of
// success through the updater's own events.
void InstallNow(component_updater::ComponentUpdateService* cus, const std::string& id) {
  cus->GetOnDemandUpdater().OnDemandUpdate(
      id, component_updater::OnDemandUpdater::Priority::FOREGROUND, base::DoNothing());
}

}  // namespace

std::string GetWidevineComponentId() {
  std::string der;
  // A key that is not valid base64 gives an empty id.
  if (!base::Base64Decode(ComponentKey(), &der)) {
    return std::string();
  }
  return crx_file::id_util::GenerateId(der);
}

void RegisterAndInstallWidevine(component_updater::ComponentUpdateService* cus) {
  if (!cus) {
    return;
  }
  const std::string id = GetWidevineComponentId();
  const std::vector<std::string> registered = cus->GetComponentIDs();
  // A component already known to the updater is not registered twice, but its install is requested
  // again, so a repeated call can start another attempt.
  if (std::find(registered.begin(), registered.end(), id) != registered.end()) {
    InstallNow(cus, id);
    return;
  }
  // The service outlives every registration it finishes (it goes last, with
  // the browser process), so the plain pointer is safe to bind.
  zelko_component_updater::RegisterComponent(
      cus, kWidevineComponentName, ComponentKey(), base::BindOnce(&InstallNow, cus, id),
      base::BindRepeating([](const base::FilePath& install_dir, const std::string&) {
        VLOG(1) << "Widevine module ready in " << install_dir.value();
      }));
}

void SetWidevineComponentKeyForTesting(const std::string& base64_public_key) {
  // The new key affects ids computed and registrations made from now on; a component registered
  // earlier keeps the id it was given.
  ComponentKey() = base64_public_key.empty() ? kDefaultWidevineComponentKey : base64_public_key;
}

}  // namespace talvex_drm
