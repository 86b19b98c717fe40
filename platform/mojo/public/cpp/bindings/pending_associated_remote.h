// The calling end of a new associated connection to `Interface` (see
// pending_associated_receiver.h).
#ifndef MOJO_PUBLIC_CPP_BINDINGS_PENDING_ASSOCIATED_REMOTE_H_
#define MOJO_PUBLIC_CPP_BINDINGS_PENDING_ASSOCIATED_REMOTE_H_

#include <cstddef>
#include <cstdint>
#include <utility>

#include "mojo/public/cpp/bindings/scoped_interface_endpoint_handle.h"

namespace mojo {

// Declared ahead because the two headers include each other; naming the type as a return type does
// not need its definition.
template <typename Interface>
class PendingAssociatedReceiver;

template <typename Interface>
class PendingAssociatedRemote {
 public:
  PendingAssociatedRemote() = default;
  PendingAssociatedRemote(std::nullptr_t) {}  // NOLINT: null converts implicitly.
  PendingAssociatedRemote(ScopedInterfaceEndpointHandle handle, uint32_t version)
      : handle_(std::move(handle)), version_(version) {}
  // Moving copies version_, so the source keeps its old number after giving up its handle.
  PendingAssociatedRemote(PendingAssociatedRemote&&) noexcept = default;
  PendingAssociatedRemote& operator=(PendingAssociatedRemote&&) noexcept = default;
  PendingAssociatedRemote(const PendingAssociatedRemote&) = delete;
  PendingAssociatedRemote& operator=(const PendingAssociatedRemote&) = delete;
  ~PendingAssociatedRemote() = default;

  bool is_valid() const { return handle_.is_valid(); }
  explicit operator bool() const { return is_valid(); }
  // Clears the version too, so the object matches a default-constructed one.
  void reset() {
    handle_.reset();
    version_ = 0;
  }

  // Leaves version_ alone, unlike reset(), so version() still gives the old number after the
  // handle is passed on.
  ScopedInterfaceEndpointHandle PassHandle() { return std::move(handle_); }
  const ScopedInterfaceEndpointHandle& handle() const { return handle_; }
  uint32_t version() const { return version_; }
  void set_version(uint32_t version) { version_ = version; }

  // Makes a new associated pair: this becomes its calling end.
  PendingAssociatedReceiver<Interface> InitWithNewEndpointAndPassReceiver();

 private:
  ScopedInterfaceEndpointHandle handle_;
  uint32_t version_ = 0;
};

}  // namespace mojo

#include "mojo/public/cpp/bindings/pending_associated_receiver.h"

namespace mojo {

// Defined below the include because returning the receiver by value needs its complete type.
template <typename Interface>
PendingAssociatedReceiver<Interface>
PendingAssociatedRemote<Interface>::InitWithNewEndpointAndPassReceiver() {
  ScopedInterfaceEndpointHandle receiver_end;
  // One end is written straight into handle_, replacing what was held there, while the other
  // leaves through the returned receiver.
  ScopedInterfaceEndpointHandle::CreatePairPendingAssociation(&handle_, &receiver_end);
  // A number set for an earlier connection, say 3, must not carry over to the new pair, so it
  // starts again at 0, as in the receiver's counterpart method.
  version_ = 0;
  return PendingAssociatedReceiver<Interface>(std::move(receiver_end));
}

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_PENDING_ASSOCIATED_REMOTE_H_
