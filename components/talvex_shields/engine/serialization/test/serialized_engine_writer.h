// Writes a DeserializeFormat as a serialized engine buffer with msgpack-cxx,
// so that tests check the reader against an encoder written by others.
// Test-only: the product never writes the format.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_SERIALIZATION_TEST_SERIALIZED_ENGINE_WRITER_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_SERIALIZATION_TEST_SERIALIZED_ENGINE_WRITER_H_

#include <cstdint>
#include <vector>

#include "components/talvex_shields/engine/serialization/serialized_engine.h"

namespace adblock::test {

enum class RecordForm : uint8_t { kArray, kMapByName, kMapByIndex };

// The whole buffer: magic, version 0, the record in `form` (every record,
// and the enumerations' variants by name or index to match).
std::vector<uint8_t> write_serialized_engine(const DeserializeFormat& format,
                                             RecordForm form);

// Only the MessagePack value of one network filter, for record tests.
std::vector<uint8_t> write_network_filter(const NetworkFilter& filter,
                                          RecordForm form);

}  // namespace adblock::test

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_SERIALIZATION_TEST_SERIALIZED_ENGINE_WRITER_H_
