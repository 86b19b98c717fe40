// Whatever the reader takes must write back to bytes it reads the same way.
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/logging.h"
#include "components/cbor/reader.h"
#include "components/cbor/writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::optional<cbor::Value> value = cbor::Reader::Read(std::span<const uint8_t>(data, size));
  if (!value) return 0;
  std::optional<std::vector<uint8_t>> written = cbor::Writer::Write(*value);
  CHECK(written);
  std::optional<cbor::Value> again = cbor::Reader::Read(*written);
  CHECK(again);
  std::optional<std::vector<uint8_t>> rewritten = cbor::Writer::Write(*again);
  CHECK(rewritten && *rewritten == *written);
  return 0;
}
