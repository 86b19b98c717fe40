// The engine bridge's cosmetic entries: the page's cosmetic resources as
// JSON, and the hidden class and id selectors for names found in a page.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_COSMETIC_BRIDGE_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_COSMETIC_BRIDGE_H_

#include <string>
#include <string_view>
#include <vector>

#include "components/talvex_shields/engine/bridge.h"

namespace adblock {

class FilterEngine;

// One JSON object (see page_cosmetic_resources_json); the empty answer for
// an engine without cosmetic rules, an invalid URL or text that is not
// UTF-8.
std::string ffi_engine_url_cosmetic_resources(FilterEngine* engine,
                                              std::string_view url);

// The classes are read first, then the ids, then the exceptions; the first
// text that is not UTF-8 ends the call with an empty list, kUtf8Error and
// "utf-8 encoding error: " + the decoder's description.
TextListResult ffi_engine_hidden_class_id_selectors(
    FilterEngine* engine, const std::vector<std::string>& classes,
    const std::vector<std::string>& ids,
    const std::vector<std::string>& exceptions);

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_COSMETIC_COSMETIC_BRIDGE_H_
