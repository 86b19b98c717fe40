/*
 * Writes and reads the out-of-line string object: byte size, character count, then the raw
 * characters. Text that fails the UTF-8 check on reading is counted but still delivered to the
 * caller.
 */
#include "mojo/public/cpp/bindings/lib/serialization.h"

#include <cstring>

namespace mojo {
namespace internal {

// For "abc" the object is 11 bytes long: 11, 3, then the characters.
size_t WriteStringObject(const std::string& value, Encoder& encoder) {
  size_t offset = encoder.Allocate(8 + value.size());
  encoder.Put<uint32_t>(offset, static_cast<uint32_t>(8 + value.size()));
  encoder.Put<uint32_t>(offset + 4, static_cast<uint32_t>(value.size()));
  for (size_t i = 0; i < value.size(); ++i)
    encoder.Put<char>(offset + 8 + i, value[i]);
  return offset;
}

void ReadStringObject(Decoder& decoder, size_t offset, std::string* out) {
  uint32_t count = decoder.Get<uint32_t>(offset + 4);
  out->clear();
  if (offset > decoder.size() || decoder.size() - offset < 8 ||
      count > decoder.size() - offset - 8) {
    return;
  }
  out->assign(reinterpret_cast<const char*>(decoder.data() + offset + 8), count);
  if (!IsValidUTF8(*out))
    RecordInvalidUTF8String();
}

}  // namespace internal
}  // namespace mojo
