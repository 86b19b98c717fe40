// Loads a serialized engine buffer into an existing engine: its network
// filter lists and cosmetic rules are replaced by the buffer's, its enabled
// tags and resources stay. A buffer that cannot be read leaves the engine
// exactly as it was. The buffer is either the MessagePack form or an engine
// image (engine_image.h), told apart by their magic bytes.
//
// Needs exclusive use of the engine for the whole call.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_SERIALIZATION_ENGINE_DESERIALIZE_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_SERIALIZATION_ENGINE_DESERIALIZE_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "components/talvex_shields/engine/serialization/serialized_engine.h"

namespace adblock {

class CosmeticRuleStore;
class FilterEngine;

// Returns the error when the buffer is refused; the engine is then
// unchanged.
[[nodiscard]] std::optional<DatLoadError> engine_deserialize(
    FilterEngine* engine, std::span<const uint8_t> buffer);

// As engine_deserialize(), but an engine image in `buffer`, which lies in
// memory `owner` keeps unchanged for as long as it lives, is stood on in
// place: the engine keeps `owner` instead of copying the image's tables.
[[nodiscard]] std::optional<DatLoadError> engine_deserialize_adopting(
    FilterEngine* engine, std::shared_ptr<const void> owner, std::span<const uint8_t> buffer);

// The bridge entry: true when the buffer was loaded.
[[nodiscard]] bool ffi_engine_deserialize(FilterEngine* engine,
                                          std::span<const uint8_t> buffer);

// The bridge entry that stores an engine: its image, which
// ffi_engine_deserialize() loads back into an engine that answers alike.
std::vector<uint8_t> ffi_engine_serialize(const FilterEngine& engine);

// The cosmetic rule store of a read buffer. Rules whose CSS text could end
// the rule it is written into are dropped (a text-built engine never holds
// them); `dropped` receives their count.
std::unique_ptr<CosmeticRuleStore> cosmetic_rule_store_from_format(
    DeserializeFormat& format, size_t* dropped);

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_SERIALIZATION_ENGINE_DESERIALIZE_H_
