// Reads a message that its validator has accepted. Reads stay inside the
// data even so (a value outside reads as zero), and handles are taken out of
// the message as they are read.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_LIB_DECODER_H_
#define MOJO_PUBLIC_CPP_BINDINGS_LIB_DECODER_H_

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "mojo/public/cpp/bindings/scoped_interface_endpoint_handle.h"
#include "mojo/public/cpp/system/message_pipe.h"

namespace mojo {
namespace internal {

class Decoder {
 public:
  Decoder(const uint8_t* data, size_t size, std::vector<ScopedMessagePipeHandle>* handles,
          std::vector<ScopedInterfaceEndpointHandle>* associated_endpoints);
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  template <typename T>
  T Get(size_t offset) const {
    T value{};
    if (offset <= size_ && sizeof(T) <= size_ - offset)
      std::memcpy(&value, data_ + offset, sizeof(T));
    return value;
  }
  bool GetBit(size_t offset, int bit) const { return (Get<uint8_t>(offset) >> bit) & 1; }

  // The offset a pointer at `slot` points to; nullopt for null.
  std::optional<size_t> PointerTarget(size_t slot) const;

  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

  ScopedMessagePipeHandle TakeHandle(uint32_t index);
  ScopedInterfaceEndpointHandle TakeAssociatedEndpoint(uint32_t index);

 private:
  const uint8_t* data_;
  size_t size_;
  std::vector<ScopedMessagePipeHandle>* handles_;
  std::vector<ScopedInterfaceEndpointHandle>* associated_endpoints_;
};

}  // namespace internal
}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_LIB_DECODER_H_
