// The Widevine content-decryption module as a component of the component
// updater: installed only after the user opts in.
#ifndef BROWSER_WIDEVINE_WIDEVINE_COMPONENT_H_
#define BROWSER_WIDEVINE_WIDEVINE_COMPONENT_H_

#include <string>

namespace component_updater {
class ComponentUpdateService;
}

namespace talvex_drm {

inline constexpr char kWidevineComponentName[] = "Widevine Content Decryption Module";

// The component's identifier, derived from the key its packages are signed
// with.
std::string GetWidevineComponentId();

// Registers the component with `cus` and, once registered, asks for it to
// be installed now. Registering a second time does nothing.
void RegisterAndInstallWidevine(component_updater::ComponentUpdateService* cus);

// Tests sign their packages with a key of their own; empty restores the
// build's key.
void SetWidevineComponentKeyForTesting(const std::string& base64_public_key);

}  // namespace talvex_drm

#endif  // BROWSER_WIDEVINE_WIDEVINE_COMPONENT_H_
