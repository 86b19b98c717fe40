// The receiving end of a new associated connection to `Interface`: it runs
// over the pipe of the interface that carries it, in order with that
// interface's messages.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_PENDING_ASSOCIATED_RECEIVER_H_
#define MOJO_PUBLIC_CPP_BINDINGS_PENDING_ASSOCIATED_RECEIVER_H_

#include <cstddef>
#include <utility>

#include "mojo/public/cpp/bindings/scoped_interface_endpoint_handle.h"

namespace mojo {

template <typename Interface>
class PendingAssociatedRemote;

template <typename Interface>
class PendingAssociatedReceiver {
 public:
  PendingAssociatedReceiver() = default;
  PendingAssociatedReceiver(std::nullptr_t) {}  // NOLINT: null converts implicitly.
  explicit PendingAssociatedReceiver(ScopedInterfaceEndpointHandle handle)
      : handle_(std::move(handle)) {}
  PendingAssociatedReceiver(PendingAssociatedReceiver&&) noexcept = default;
  PendingAssociatedReceiver& operator=(PendingAssociatedReceiver&&) noexcept = default;
  PendingAssociatedReceiver(const PendingAssociatedReceiver&) = delete;
  PendingAssociatedReceiver& operator=(const PendingAssociatedReceiver&) = delete;
  ~PendingAssociatedReceiver() = default;

  bool is_valid() const { return handle_.is_valid(); }
  explicit operator bool() const { return is_valid(); }
  void reset() { handle_.reset(); }

  ScopedInterfaceEndpointHandle PassHandle() { return std::move(handle_); }
  const ScopedInterfaceEndpointHandle& handle() const { return handle_; }

  // Makes a new associated pair: this becomes its receiving end.
  PendingAssociatedRemote<Interface> InitWithNewEndpointAndPassRemote();

 private:
  ScopedInterfaceEndpointHandle handle_;
};

}  // namespace mojo

#include "mojo/public/cpp/bindings/pending_associated_remote.h"

namespace mojo {

template <typename Interface>
PendingAssociatedRemote<Interface>
PendingAssociatedReceiver<Interface>::InitWithNewEndpointAndPassRemote() {
  ScopedInterfaceEndpointHandle remote_end;
  ScopedInterfaceEndpointHandle::CreatePairPendingAssociation(&handle_, &remote_end);
  return PendingAssociatedRemote<Interface>(std::move(remote_end), 0);
}

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_PENDING_ASSOCIATED_RECEIVER_H_
