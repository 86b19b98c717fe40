// The DeserializeFormat of an engine: what a writer of buffers would store
// for it. Test-only. The legacy host rule kinds cover hiding, styles and
// scriptlets; an engine with removal rules has no complete stored form.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_SERIALIZATION_TEST_ENGINE_FORMAT_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_SERIALIZATION_TEST_ENGINE_FORMAT_H_

#include "components/talvex_shields/engine/serialization/serialized_engine.h"

namespace adblock {
class FilterEngine;
}

namespace adblock::test {

DeserializeFormat format_from_engine(const FilterEngine& engine);

}  // namespace adblock::test

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_SERIALIZATION_TEST_ENGINE_FORMAT_H_
