// Turns a scriptlet rule's call text ("name, arg1, arg2") into the script
// injected into a page, from the named scriptlet resource.
//
// Pure function over its arguments: safe on any thread.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_SCRIPTLET_INJECTION_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_SCRIPTLET_INJECTION_H_

#include <optional>
#include <string>
#include <string_view>

#include "components/talvex_shields/engine/resources.h"

namespace adblock {

// The script for one call, or nothing when it cannot be built: no name, a
// single brace-delimited argument, no such resource, a permission the rule
// lacks, a resource that is not a script or template, undecodable content.
// A resource starting with "function" is called with the arguments as JSON
// strings; any other is a template whose "{{1}}" to "{{9}}" take them.
[[nodiscard]] std::optional<std::string> build_scriptlet(
    std::string_view call, PermissionMask permission,
    const ResourceStorage& resources);

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_SCRIPTLET_INJECTION_H_
