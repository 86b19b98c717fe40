// The receiving end of an associated interface (see associated_remote.h).
#ifndef MOJO_PUBLIC_CPP_BINDINGS_ASSOCIATED_RECEIVER_H_
#define MOJO_PUBLIC_CPP_BINDINGS_ASSOCIATED_RECEIVER_H_

#include <string>
#include <utility>

#include "mojo/public/cpp/bindings/lib/binding_core.h"
#include "mojo/public/cpp/bindings/pending_associated_receiver.h"
#include "mojo/public/cpp/bindings/pending_associated_remote.h"

namespace mojo {

// Connects an implementation to an associated endpoint. The implementation is passed as a raw
// pointer, so it must stay alive while the receiver is bound. The object can be neither copied nor
// moved.
template <typename Interface>
class AssociatedReceiver {
 public:
  explicit AssociatedReceiver(Interface* impl) : core_(impl) {}
  AssociatedReceiver(Interface* impl, PendingAssociatedReceiver<Interface> pending,
                     scoped_refptr<base::SequencedTaskRunner> runner = nullptr)
      : core_(impl) {
    Bind(std::move(pending), std::move(runner));
  }
  AssociatedReceiver(const AssociatedReceiver&) = delete;
  AssociatedReceiver& operator=(const AssociatedReceiver&) = delete;
  ~AssociatedReceiver() = default;

  bool is_bound() const { return core_.is_bound(); }
  explicit operator bool() const { return is_bound(); }
  Interface* impl() const { return core_.impl(); }

  void Bind(PendingAssociatedReceiver<Interface> pending,
            scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    // The old binding goes first, so binding an invalid `pending` leaves the receiver unbound
    // instead of attached to its former endpoint.
    reset();
    if (!pending.is_valid())
      return;
    core_.Bind(pending.PassHandle(), internal::RunnerOrCurrent(std::move(runner)));
  }
  [[nodiscard]] PendingAssociatedRemote<Interface> BindNewEndpointAndPassRemote(
      scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    PendingAssociatedReceiver<Interface> receiver;
    // Fills `receiver` and returns its partner, so it has to run before Bind consumes `receiver`.
    // The caller must keep the remote, as it is the end that makes the calls.
    PendingAssociatedRemote<Interface> remote = receiver.InitWithNewEndpointAndPassRemote();
    Bind(std::move(receiver), std::move(runner));
    return remote;
  }

  void reset() { core_.reset(); }
  // The handler is given to the current client. Without a binding it is dropped, so call this
  // after Bind.
  void set_disconnect_handler(base::OnceClosure handler) {
    if (core_.client())
      core_.client()->set_disconnect_handler(std::move(handler));
  }
  // Reports the text even when unbound; only the closing needs a client. Unlike the free function
  // of the same name, it does not look for a call in progress.
  void ReportBadMessage(const std::string& error) {
    internal::ReportBadMessageText(error);
    if (core_.client())
      core_.client()->MarkBadAndClose();
  }

 private:
  internal::ReceiverCore<Interface> core_;
};

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_ASSOCIATED_RECEIVER_H_
