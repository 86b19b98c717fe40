/*
 * Hands out the build-supplied services key as one string, built on first use and never destroyed.
 */
#include "components/zelko_component_updater/zelko_services_key.h"

#ifndef TALVEX_SERVICES_KEY
#error "TALVEX_SERVICES_KEY is set by the build"
#endif

namespace zelko_component_updater {

const std::string& GetZelkoServicesKey() {
  static const std::string* const kKey = new std::string(TALVEX_SERVICES_KEY);
  return *kKey;
}

}  // namespace zelko_component_updater
