// Writes one message's bytes: objects are allocated in the order they are
// serialized (depth first), 8-byte aligned and zero-filled, and addressed by
// offset because the buffer grows while children are written.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_LIB_ENCODER_H_
#define MOJO_PUBLIC_CPP_BINDINGS_LIB_ENCODER_H_

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/logging.h"
#include "mojo/public/cpp/bindings/scoped_interface_endpoint_handle.h"
#include "mojo/public/cpp/system/message_pipe.h"

namespace mojo {
namespace internal {

class Encoder {
 public:
  Encoder();
  Encoder(Encoder&&);
  Encoder& operator=(Encoder&&);
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;
  ~Encoder();

  // Appends `num_bytes` (rounded up to 8) zero bytes; returns their offset.
  size_t Allocate(size_t num_bytes);

  template <typename T>
  void Put(size_t offset, T value) {
    DCHECK(offset + sizeof(T) <= bytes_.size());
    std::memcpy(bytes_.data() + offset, &value, sizeof(T));
  }
  void SetBit(size_t offset, int bit, bool value);
  // Stores at `slot` the distance from `slot` forward to `target`.
  void EncodePointer(size_t slot, size_t target);

  // Attaches a handle to the message; returns its index.
  uint32_t AttachHandle(ScopedMessagePipeHandle handle);
  uint32_t AttachAssociatedEndpoint(ScopedInterfaceEndpointHandle handle);

  size_t size() const { return bytes_.size(); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t> TakeBytes() { return std::move(bytes_); }
  std::vector<ScopedMessagePipeHandle> TakeHandles() { return std::move(handles_); }
  std::vector<ScopedInterfaceEndpointHandle>& associated_endpoints() {
    return associated_endpoints_;
  }

 private:
  std::vector<uint8_t> bytes_;
  std::vector<ScopedMessagePipeHandle> handles_;
  std::vector<ScopedInterfaceEndpointHandle> associated_endpoints_;
};

}  // namespace internal
}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_LIB_ENCODER_H_
