// A receiver that owns its implementation: both are destroyed when the
// connection closes (or when Close() is called through the returned
// reference), or when the process whose thread made it ends
// (SelfOwnedReceiverScope).
#ifndef MOJO_PUBLIC_CPP_BINDINGS_SELF_OWNED_RECEIVER_H_
#define MOJO_PUBLIC_CPP_BINDINGS_SELF_OWNED_RECEIVER_H_

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/memory/weak_ptr.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver.h"

namespace mojo {

class SelfOwnedReceiverScope;

namespace internal {

// The untyped part of a self-owned receiver: its place in the scope of the
// thread that made it.
class SelfOwnedReceiverBase {
 protected:
  SelfOwnedReceiverBase() = default;
  virtual ~SelfOwnedReceiverBase() { LeaveScope(); }
  void JoinCurrentScope();

 private:
  friend class mojo::SelfOwnedReceiverScope;
  void LeaveScope();
  virtual void CloseWithScope() = 0;

  SelfOwnedReceiverScope* scope_ = nullptr;
};

}  // namespace internal

// Held on a thread that stands for a whole process (a renderer): the
// self-owned receivers made on that thread while it is held, and still
// connected, are destroyed with their implementations when it goes or
// CloseAll() is called, as a process that ends takes them with it. Their
// peers then hear the disconnection; without it they would wait on a
// thread that no longer runs, owning each other. One per thread.
class SelfOwnedReceiverScope {
 public:
  SelfOwnedReceiverScope();
  SelfOwnedReceiverScope(const SelfOwnedReceiverScope&) = delete;
  SelfOwnedReceiverScope& operator=(const SelfOwnedReceiverScope&) = delete;
  ~SelfOwnedReceiverScope();

  // Returns how many were closed.
  size_t CloseAll();

 private:
  friend class internal::SelfOwnedReceiverBase;
  std::vector<internal::SelfOwnedReceiverBase*> receivers_;
};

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
      JoinCurrentScope();
    }
  }
  ~SelfOwnedReceiver() override = default;

  void OnDisconnect() { delete this; }
  void CloseWithScope() override { delete this; }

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
