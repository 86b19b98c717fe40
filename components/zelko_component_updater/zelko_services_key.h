// The key the product's own services expect in the "ZelkoServiceKey"
// header. It is a build setting (TALVEX_SERVICES_KEY), not a constant in the
// source; the default is the product's published key.
#ifndef COMPONENTS_ZELKO_COMPONENT_UPDATER_ZELKO_SERVICES_KEY_H_
#define COMPONENTS_ZELKO_COMPONENT_UPDATER_ZELKO_SERVICES_KEY_H_

#include <string>

namespace zelko_component_updater {

inline constexpr char kZelkoServiceKeyHeader[] = "ZelkoServiceKey";

const std::string& GetZelkoServicesKey();

}  // namespace zelko_component_updater

#endif  // COMPONENTS_ZELKO_COMPONENT_UPDATER_ZELKO_SERVICES_KEY_H_
