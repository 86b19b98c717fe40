#include "mojo/public/cpp/bindings/self_owned_receiver.h"

#include <vector>

namespace mojo {
namespace {

// The self-owned receivers made on this thread and still connected. A
// thread stands for a whole process here (a renderer), and a process that
// ends takes such receivers with it; a thread that ends would otherwise
// leave them with nobody to hear their disconnection.
thread_local std::vector<internal::SelfOwnedReceiverBase*>* g_thread_receivers = nullptr;

}  // namespace

namespace internal {

void SelfOwnedReceiverBase::RegisterOnCurrentThread() {
  if (!g_thread_receivers) {
    g_thread_receivers = new std::vector<SelfOwnedReceiverBase*>();
  }
  g_thread_receivers->push_back(this);
  registry_ = g_thread_receivers;
}

void SelfOwnedReceiverBase::UnregisterFromThread() {
  if (!registry_) {
    return;
  }
  // Only a receiver that lives on the thread that made it is registered,
  // and it is destroyed there.
  if (registry_ == g_thread_receivers && g_thread_receivers) {
    std::erase(*g_thread_receivers, this);
    // An empty list goes, so that a thread whose receivers all closed
    // leaves nothing behind when it exits.
    if (g_thread_receivers->empty()) {
      delete g_thread_receivers;
      g_thread_receivers = nullptr;
    }
  }
  registry_ = nullptr;
}

}  // namespace internal

size_t CloseSelfOwnedReceiversOnCurrentThread() {
  size_t closed = 0;
  // One at a time: a receiver's implementation may close others (which
  // leave the list as they go) or make new ones (which join it).
  while (g_thread_receivers && !g_thread_receivers->empty()) {
    internal::SelfOwnedReceiverBase* receiver = g_thread_receivers->back();
    g_thread_receivers->pop_back();
    receiver->registry_ = nullptr;
    receiver->CloseWithThread();
    ++closed;
  }
  delete g_thread_receivers;
  g_thread_receivers = nullptr;
  return closed;
}

}  // namespace mojo
