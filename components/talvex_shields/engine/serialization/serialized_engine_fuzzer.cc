// Feeds arbitrary bytes, behind a valid header, to the serialized engine
// reader. It must refuse or read them without faults.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "components/talvex_shields/engine/serialization/serialized_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Half the inputs are taken as whole buffers, header included.
  if (size > 0 && (data[0] & 1)) {
    (void)adblock::read_serialized_engine({data + 1, size - 1});
    return 0;
  }
  std::vector<uint8_t> buffer = {0xD1, 0xD9, 0x3A, 0xAF, 0x00};
  if (size > 0) buffer.insert(buffer.end(), data + 1, data + size);
  (void)adblock::read_serialized_engine(buffer);
  return 0;
}
