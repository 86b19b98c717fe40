/*
 * Implements the two ends of an associated connection as handles onto one shared, mutex-guarded
 * state, each end knowing its side, 0 or 1. Association stores a controller and an id in that
 * state, which both ends then see at once. Closing an end either reports the id to the controller
 * or, while the pair is still pending, wakes the peer's callback. Callbacks and controller calls
 * run after the lock is released, because they may come back to the same pair and std::mutex is
 * not recursive.
 */
#include "mojo/public/cpp/bindings/scoped_interface_endpoint_handle.h"

#include <mutex>
#include <utility>

namespace mojo {
namespace internal {

// Shared by the two ends of a pair until they are associated; afterwards
// each end refers to (controller, id) through it.
struct EndpointPairState {
  std::mutex lock;
  // Null means the pair is still pending; the other methods test this, not the id, to tell the two
  // phases apart.
  std::shared_ptr<AssociatedGroupController> controller;
  InterfaceId id = kInvalidInterfaceId;
  // Indexed by side, like the arrays below; an end finds its peer at 1 - side_, so side 0 looks at
  // entry 1 and side 1 at entry 0.
  bool closed[2] = {false, false};
  bool released[2] = {false, false};
  std::function<void()> association_callback[2];
};

}  // namespace internal

AssociatedGroupController::~AssociatedGroupController() = default;

ScopedInterfaceEndpointHandle::ScopedInterfaceEndpointHandle() = default;

ScopedInterfaceEndpointHandle::ScopedInterfaceEndpointHandle(
    std::shared_ptr<internal::EndpointPairState> state, int side)
    : state_(std::move(state)), side_(side) {}

// Moving from the shared_ptr leaves the source null, so the source becomes invalid and its
// destructor closes nothing.
ScopedInterfaceEndpointHandle::ScopedInterfaceEndpointHandle(
    ScopedInterfaceEndpointHandle&& other) noexcept
    : state_(std::move(other.state_)), side_(other.side_) {}

ScopedInterfaceEndpointHandle& ScopedInterfaceEndpointHandle::operator=(
    ScopedInterfaceEndpointHandle&& other) noexcept {
  // The end held so far is closed first. Without the self check, assigning a handle to itself
  // would close its own end.
  if (this != &other) {
    reset();
    state_ = std::move(other.state_);
    side_ = other.side_;
  }
  return *this;
}

ScopedInterfaceEndpointHandle::~ScopedInterfaceEndpointHandle() { reset(); }

void ScopedInterfaceEndpointHandle::CreatePairPendingAssociation(
    ScopedInterfaceEndpointHandle* handle0, ScopedInterfaceEndpointHandle* handle1) {
  auto state = std::make_shared<internal::EndpointPairState>();
  *handle0 = ScopedInterfaceEndpointHandle(state, 0);
  *handle1 = ScopedInterfaceEndpointHandle(state, 1);
}

ScopedInterfaceEndpointHandle ScopedInterfaceEndpointHandle::CreateAssociated(
    InterfaceId id, std::shared_ptr<AssociatedGroupController> controller) {
  auto state = std::make_shared<internal::EndpointPairState>();
  state->controller = std::move(controller);
  state->id = id;
  // The other side of this pair is the remote end across the pipe.
  state->released[1] = true;
  return ScopedInterfaceEndpointHandle(std::move(state), 0);
}

bool ScopedInterfaceEndpointHandle::is_valid() const { return state_ != nullptr; }

bool ScopedInterfaceEndpointHandle::pending_association() const {
  if (!state_)
    return false;
  std::lock_guard<std::mutex> hold(state_->lock);
  return !state_->controller;
}

InterfaceId ScopedInterfaceEndpointHandle::id() const {
  if (!state_)
    return kInvalidInterfaceId;
  std::lock_guard<std::mutex> hold(state_->lock);
  return state_->id;
}

std::shared_ptr<AssociatedGroupController> ScopedInterfaceEndpointHandle::group_controller()
    const {
  if (!state_)
    return nullptr;
  std::lock_guard<std::mutex> hold(state_->lock);
  return state_->controller;
}

bool ScopedInterfaceEndpointHandle::peer_closed() const {
  if (!state_)
    return true;
  std::lock_guard<std::mutex> hold(state_->lock);
  return !state_->controller && state_->closed[1 - side_];
}

void ScopedInterfaceEndpointHandle::SetAssociationCallback(std::function<void()> callback) {
  if (!state_)
    return;
  bool run_now = false;
  {
    std::lock_guard<std::mutex> hold(state_->lock);
    // Testing and storing under one lock leaves no gap in which an association or a peer's close
    // could be missed. The callback is moved away only when it is not to run now.
    if (state_->controller || state_->closed[1 - side_])
      run_now = true;
    else
      state_->association_callback[side_] = std::move(callback);
  }
  if (run_now && callback)
    callback();
}

// The handle must be valid, as state_ is used without a null check. The callback is taken from the
// peer's slot, since this end is the one that leaves.
std::function<void()> ScopedInterfaceEndpointHandle::AssociateForSending(
    InterfaceId id, std::shared_ptr<AssociatedGroupController> controller) {
  std::lock_guard<std::mutex> hold(state_->lock);
  state_->controller = std::move(controller);
  state_->id = id;
  return std::move(state_->association_callback[1 - side_]);
}

void ScopedInterfaceEndpointHandle::ReleaseAfterSending() {
  if (!state_)
    return;
  {
    std::lock_guard<std::mutex> hold(state_->lock);
    state_->released[side_] = true;
  }
  // With state_ gone, the destructor's reset() finds nothing to close. The lock's scope has ended
  // by now, because this may drop the last reference and destroy the mutex with it.
  state_.reset();
}

void ScopedInterfaceEndpointHandle::reset() {
  if (!state_)
    return;
  // Taking the state out first makes this handle invalid before any outside code runs, so a nested
  // reset() returns at once. The local reference also keeps the mutex alive until it is unlocked.
  std::shared_ptr<internal::EndpointPairState> state = std::move(state_);
  std::shared_ptr<AssociatedGroupController> controller;
  InterfaceId id = kInvalidInterfaceId;
  std::function<void()> peer_callback;
  {
    std::lock_guard<std::mutex> hold(state->lock);
    state->closed[side_] = true;
    if (state->controller) {
      controller = state->controller;
      id = state->id;
    } else {
      // Still pending: the peer end learns that it will never be connected.
      peer_callback = std::move(state->association_callback[1 - side_]);
    }
  }
  if (controller)
    controller->CloseEndpointHandle(id);
  if (peer_callback)
    peer_callback();
}

}  // namespace mojo
