#include "mojo/public/cpp/bindings/self_owned_receiver.h"

#include "base/logging.h"

namespace mojo {
namespace {

// The scope of the thread that stands for a process, if it holds one.
thread_local SelfOwnedReceiverScope* g_current_scope = nullptr;

}  // namespace

SelfOwnedReceiverScope::SelfOwnedReceiverScope() {
  DCHECK(!g_current_scope);
  g_current_scope = this;
}

SelfOwnedReceiverScope::~SelfOwnedReceiverScope() {
  CloseAll();
  g_current_scope = nullptr;
}

size_t SelfOwnedReceiverScope::CloseAll() {
  size_t closed = 0;
  // One at a time: an implementation may close others as it goes (they
  // leave the list then) or make new ones (they join it).
  while (!receivers_.empty()) {
    internal::SelfOwnedReceiverBase* receiver = receivers_.back();
    receivers_.pop_back();
    receiver->scope_ = nullptr;
    receiver->CloseWithScope();
    ++closed;
  }
  return closed;
}

namespace internal {

void SelfOwnedReceiverBase::JoinCurrentScope() {
  scope_ = g_current_scope;
  if (scope_) {
    scope_->receivers_.push_back(this);
  }
}

void SelfOwnedReceiverBase::LeaveScope() {
  if (scope_) {
    std::erase(scope_->receivers_, this);
    scope_ = nullptr;
  }
}

}  // namespace internal
}  // namespace mojo
