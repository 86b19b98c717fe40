// A receiver that owns its implementation: both are destroyed when the
// connection closes (or when Close() is called through the returned
// reference).
#ifndef MOJO_PUBLIC_CPP_BINDINGS_SELF_OWNED_RECEIVER_H_
#define MOJO_PUBLIC_CPP_BINDINGS_SELF_OWNED_RECEIVER_H_

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/memory/weak_ptr.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver.h"

namespace mojo {

template <typename Interface>
class SelfOwnedReceiver {
 public:
  static base::WeakPtr<SelfOwnedReceiver> Create(std::unique_ptr<Interface> impl,
                                                 PendingReceiver<Interface> pending,
                                                 scoped_refptr<base::SequencedTaskRunner> runner) {
    if (!pending.is_valid())
      return nullptr;
    auto* self = new SelfOwnedReceiver(std::move(impl), std::move(pending), std::move(runner));
    return self->weak_factory_.GetWeakPtr();
  }
  SelfOwnedReceiver(const SelfOwnedReceiver&) = delete;
  SelfOwnedReceiver& operator=(const SelfOwnedReceiver&) = delete;

  Interface* impl() const { return impl_.get(); }
  // Closes the connection and destroys the implementation now.
  void Close() { delete this; }

 private:
  SelfOwnedReceiver(std::unique_ptr<Interface> impl, PendingReceiver<Interface> pending,
                    scoped_refptr<base::SequencedTaskRunner> runner)
      : impl_(std::move(impl)), receiver_(impl_.get(), std::move(pending), std::move(runner)) {
    receiver_.set_disconnect_handler(
        base::BindOnce(&SelfOwnedReceiver::OnDisconnect, base::Unretained(this)));
  }
  ~SelfOwnedReceiver() = default;

  void OnDisconnect() { delete this; }

  std::unique_ptr<Interface> impl_;
  Receiver<Interface> receiver_;
  base::WeakPtrFactory<SelfOwnedReceiver> weak_factory_{this};
};

template <typename Interface>
using SelfOwnedReceiverRef = base::WeakPtr<SelfOwnedReceiver<Interface>>;

template <typename Interface, typename Impl>
SelfOwnedReceiverRef<Interface> MakeSelfOwnedReceiver(
    std::unique_ptr<Impl> impl, PendingReceiver<Interface> pending,
    scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
  return SelfOwnedReceiver<Interface>::Create(std::move(impl), std::move(pending),
                                              std::move(runner));
}

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_SELF_OWNED_RECEIVER_H_
