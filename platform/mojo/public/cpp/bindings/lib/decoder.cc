/*
 * Resolves relative pointers and moves handles out of the message by index; a bad pointer gives
 * nullopt and a bad index an invalid handle.
 */
#include "mojo/public/cpp/bindings/lib/decoder.h"

#include <utility>

namespace mojo {
namespace internal {

Decoder::Decoder(const uint8_t* data, size_t size, std::vector<ScopedMessagePipeHandle>* handles,
                 std::vector<ScopedInterfaceEndpointHandle>* associated_endpoints)
    : data_(data), size_(size), handles_(handles), associated_endpoints_(associated_endpoints) {}

std::optional<size_t> Decoder::PointerTarget(size_t slot) const {
  uint64_t relative = Get<uint64_t>(slot);
  // Subtracts so that slot + relative cannot wrap. With size 100 and slot 56, relative 44 passes
  // and 45 does not.
  if (relative == 0 || relative > size_ || slot > size_ - relative)
    return std::nullopt;
  return slot + static_cast<size_t>(relative);
}

ScopedMessagePipeHandle Decoder::TakeHandle(uint32_t index) {
  if (!handles_ || index >= handles_->size())
    return ScopedMessagePipeHandle();
  // The emptied entry stays in the list, so later indexes remain right.
  return std::move((*handles_)[index]);
}

ScopedInterfaceEndpointHandle Decoder::TakeAssociatedEndpoint(uint32_t index) {
  if (!associated_endpoints_ || index >= associated_endpoints_->size())
    return ScopedInterfaceEndpointHandle();
  return std::move((*associated_endpoints_)[index]);
}

}  // namespace internal
}  // namespace mojo
