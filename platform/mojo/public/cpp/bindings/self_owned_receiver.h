// A receiver that owns its implementation: both are destroyed when the
// connection closes (or when Close() is called through the returned
// reference), or when the thread that made it ends its process
// (CloseSelfOwnedReceiversOnCurrentThread).
#ifndef MOJO_PUBLIC_CPP_BINDINGS_SELF_OWNED_RECEIVER_H_
#define MOJO_PUBLIC_CPP_BINDINGS_SELF_OWNED_RECEIVER_H_

#include <cstddef>
#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/memory/weak_ptr.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver.h"

namespace mojo {

// Destroys every self-owned receiver made on this thread that is still
// connected, with its implementation; returns how many. A thread that
// stands for a process (a renderer) calls it as that process ends: its
// receivers' peers then hear the disconnection, and nothing is left
// waiting for a message the ended thread can no longer run.
size_t CloseSelfOwnedReceiversOnCurrentThread();

namespace internal {

// The untyped part of a self-owned receiver: its entry in the list of its
// thread's receivers.
class SelfOwnedReceiverBase {
 protected:
  SelfOwnedReceiverBase() = default;
  virtual ~SelfOwnedReceiverBase() { UnregisterFromThread(); }
  void RegisterOnCurrentThread();

 private:
  friend size_t mojo::CloseSelfOwnedReceiversOnCurrentThread();
  void UnregisterFromThread();
  virtual void CloseWithThread() = 0;

  void* registry_ = nullptr;
};

}  // namespace internal

template <typename Interface>
class SelfOwnedReceiver : public internal::SelfOwnedReceiverBase {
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
      : impl_(std::move(impl)), receiver_(impl_.get(), std::move(pending), runner) {
    receiver_.set_disconnect_handler(
        base::BindOnce(&SelfOwnedReceiver::OnDisconnect, base::Unretained(this)));
    // One bound to another thread's sequence is destroyed there, by its
    // disconnection; only one living on this thread is this thread's.
    if (!runner || runner->RunsTasksInCurrentSequence()) {
      RegisterOnCurrentThread();
    }
  }
  ~SelfOwnedReceiver() override = default;

  void OnDisconnect() { delete this; }
  void CloseWithThread() override { delete this; }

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
