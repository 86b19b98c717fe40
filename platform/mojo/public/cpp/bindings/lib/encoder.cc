/*
 * Builds a message as one growing byte buffer with handle lists beside it; the bytes refer to
 * objects by distance and to handles by list index.
 */
#include "mojo/public/cpp/bindings/lib/encoder.h"

#include <utility>

namespace mojo {
namespace internal {

Encoder::Encoder() { bytes_.reserve(256); }
Encoder::Encoder(Encoder&&) = default;
Encoder& Encoder::operator=(Encoder&&) = default;
Encoder::~Encoder() = default;

size_t Encoder::Allocate(size_t num_bytes) {
  size_t offset = bytes_.size();
  // Rounds up to 8: 20 becomes 24, and 24 stays. The zero fill makes unwritten pointers null.
  bytes_.resize(offset + ((num_bytes + 7) & ~size_t{7}), 0);
  return offset;
}

void Encoder::SetBit(size_t offset, int bit, bool value) {
  DCHECK(offset < bytes_.size());
  if (value)
    bytes_[offset] |= static_cast<uint8_t>(1u << bit);
  else
    bytes_[offset] &= static_cast<uint8_t>(~(1u << bit));
}

void Encoder::EncodePointer(size_t slot, size_t target) {
  // Strictly greater, because a distance of 0 means null.
  DCHECK(target > slot);
  Put<uint64_t>(slot, static_cast<uint64_t>(target - slot));
}

uint32_t Encoder::AttachHandle(ScopedMessagePipeHandle handle) {
  // Indexes rise in the order of attaching, as validation requires.
  handles_.push_back(std::move(handle));
  return static_cast<uint32_t>(handles_.size() - 1);
}

uint32_t Encoder::AttachAssociatedEndpoint(ScopedInterfaceEndpointHandle handle) {
  associated_endpoints_.push_back(std::move(handle));
  return static_cast<uint32_t>(associated_endpoints_.size() - 1);
}

}  // namespace internal
}  // namespace mojo
