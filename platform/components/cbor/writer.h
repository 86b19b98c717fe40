// Encodes a CBOR data item with the shortest encodings of every length and
// integer; maps in their canonical key order.
#ifndef COMPONENTS_CBOR_WRITER_H_
#define COMPONENTS_CBOR_WRITER_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "components/cbor/values.h"

namespace cbor {

class Writer {
 public:
  Writer() = delete;
  // None when the item nests deeper than `max_nesting_level` or is NONE.
  static std::optional<std::vector<uint8_t>> Write(const Value& value,
                                                   int max_nesting_level = 16);
};

}  // namespace cbor

#endif  // COMPONENTS_CBOR_WRITER_H_
