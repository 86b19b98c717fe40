/*
 * Carries messages between the two ends of a pipe inside one process. A write moves the message
 * into the peer's queue under the lock both ends share, then wakes blocked waiters and runs the
 * peer's notifier with that lock released. Closing an end marks its peer, drops whatever the
 * closed end had not read, and notifies the same way. Handles forward to their end and treat an
 * empty handle as a closed pipe. Notifiers have a separate lock and a running count, so that
 * removing one can wait until it has finished.
 */
#include "mojo/public/cpp/system/message_pipe.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

namespace mojo {
namespace internal {

// Both ends of a pipe share one lock: a write touches the writer's peer
// state and the peer's queue together, and closing touches both ends.
struct PipeShared {
  std::mutex lock;
  std::condition_variable signal;
};

class PipeEndpoint {
 public:
  explicit PipeEndpoint(std::shared_ptr<PipeShared> shared) : shared_(std::move(shared)) {}

  // Runs once for each end while the pipe is built, before another thread can see it, hence no
  // lock. The link is weak because two owning links would keep both ends alive forever.
  void set_peer(const std::shared_ptr<PipeEndpoint>& peer) { peer_ = peer; }

  // A refusal leaves the inner block, and so frees the lock, before `message` is destroyed. That
  // order matters: destroying its handles closes them, and one of them may need this same lock.
  bool Write(RawMessage message) {
    std::shared_ptr<PipeEndpoint> peer;
    {
      std::lock_guard<std::mutex> hold(shared_->lock);
      if (closed_ || peer_closed_)
        return false;
      peer = peer_.lock();
      if (!peer)
        return false;
      // The end a message goes to cannot travel inside it: nothing could
      // ever read it there, and the pipe would hold itself.
      for (const ScopedMessagePipeHandle& handle : message.handles) {
        if (handle.id() == peer.get())
          return false;
      }
      peer->queue_.push_back(std::move(message));
    }
    // Both ends wait on this one condition variable, so every waiter is woken and tests its own
    // end again.
    shared_->signal.notify_all();
    // Called without the shared lock because the notifier may read the pipe, which takes that
    // lock.
    peer->Notify();
    return true;
  }

  std::optional<RawMessage> Read() {
    std::lock_guard<std::mutex> hold(shared_->lock);
    if (queue_.empty())
      return std::nullopt;
    RawMessage message = std::move(queue_.front());
    queue_.pop_front();
    return message;
  }

  bool PeerClosed() {
    std::lock_guard<std::mutex> hold(shared_->lock);
    return peer_closed_;
  }

  size_t UnreadByPeer() {
    std::lock_guard<std::mutex> hold(shared_->lock);
    std::shared_ptr<PipeEndpoint> peer = peer_.lock();
    return peer && !peer_closed_ ? peer->queue_.size() : 0;
  }

  bool PeerClosedAndDrained() {
    std::lock_guard<std::mutex> hold(shared_->lock);
    return peer_closed_ && queue_.empty();
  }

  // Only the first call does anything. Once the peer is marked under the lock its writes fail, so
  // nothing can enter the queue after it has been swapped out.
  void Close() {
    std::deque<RawMessage> dropped;
    std::shared_ptr<PipeEndpoint> peer;
    {
      std::lock_guard<std::mutex> hold(shared_->lock);
      if (closed_)
        return;
      closed_ = true;
      dropped.swap(queue_);
      peer = peer_.lock();
      if (peer)
        peer->peer_closed_ = true;
    }
    SetNotifier(nullptr);
    shared_->signal.notify_all();
    if (peer)
      peer->Notify();
    // `dropped` goes out of scope here, closing the handles it carried
    // without the lock held.
  }

  // Must not be called from the notifier of the same end: it would wait for itself to finish.
  void SetNotifier(std::function<void()> notifier) {
    bool notify_now = false;
    {
      std::unique_lock<std::mutex> hold(notifier_lock_);
      // Wait out a notification that is running on another thread so that
      // the caller may destroy what the old function refers to.
      notifier_idle_.wait(hold, [this] { return notifier_running_ == 0; });
      notifier_ = std::move(notifier);
      if (notifier_) {
        // The order is notifier_lock_ first, then the shared lock. Nothing here takes them the
        // other way round, which could deadlock.
        std::lock_guard<std::mutex> state(shared_->lock);
        // Catches what arrived before installation. A write under way at that moment can also
        // notify, so a notifier may run twice for one message and must accept finding nothing to
        // read.
        notify_now = !queue_.empty() || peer_closed_;
      }
    }
    if (notify_now)
      Notify();
  }

  // `wake` runs with the pipe's lock held, so it must not call back into this pipe.
  void WaitForSignal(const std::function<bool()>& wake) {
    std::unique_lock<std::mutex> hold(shared_->lock);
    shared_->signal.wait(hold, [&] { return !queue_.empty() || peer_closed_ || wake(); });
  }

  // Set the condition that `wake` tests before calling this. Taking the lock for a moment ensures
  // that a waiter is either asleep or yet to test; otherwise the signal could fall between its
  // test and its sleep and be lost.
  void Wake() {
    { std::lock_guard<std::mutex> hold(shared_->lock); }
    shared_->signal.notify_all();
  }

 private:
  void Notify() {
    std::function<void()> notifier;
    {
      std::lock_guard<std::mutex> hold(notifier_lock_);
      if (!notifier_)
        return;
      notifier = notifier_;
      // Counted under the lock that guards the copy, so SetNotifier cannot miss this run. It is a
      // count because several writers may notify at once.
      ++notifier_running_;
    }
    notifier();
    {
      std::lock_guard<std::mutex> hold(notifier_lock_);
      --notifier_running_;
    }
    notifier_idle_.notify_all();
  }

  std::shared_ptr<PipeShared> shared_;
  std::weak_ptr<PipeEndpoint> peer_;
  std::deque<RawMessage> queue_;  // guarded by shared_->lock
  bool closed_ = false;           // guarded by shared_->lock
  bool peer_closed_ = false;      // guarded by shared_->lock

  std::mutex notifier_lock_;
  std::condition_variable notifier_idle_;
  std::function<void()> notifier_;  // guarded by notifier_lock_
  int notifier_running_ = 0;        // guarded by notifier_lock_
};

}  // namespace internal

RawMessage::RawMessage() = default;
RawMessage::RawMessage(std::vector<uint8_t> b, std::vector<ScopedMessagePipeHandle> h)
    : bytes(std::move(b)), handles(std::move(h)) {}
RawMessage::RawMessage(RawMessage&&) = default;
RawMessage& RawMessage::operator=(RawMessage&&) = default;
RawMessage::~RawMessage() = default;

ScopedMessagePipeHandle::ScopedMessagePipeHandle() = default;
ScopedMessagePipeHandle::ScopedMessagePipeHandle(std::shared_ptr<internal::PipeEndpoint> endpoint)
    : endpoint_(std::move(endpoint)) {}
ScopedMessagePipeHandle::ScopedMessagePipeHandle(ScopedMessagePipeHandle&& other) noexcept
    : endpoint_(std::move(other.endpoint_)) {}
ScopedMessagePipeHandle& ScopedMessagePipeHandle::operator=(
    ScopedMessagePipeHandle&& other) noexcept {
  if (this != &other) {
    reset();
    endpoint_ = std::move(other.endpoint_);
  }
  return *this;
}
ScopedMessagePipeHandle::~ScopedMessagePipeHandle() { reset(); }

void ScopedMessagePipeHandle::reset() {
  if (endpoint_) {
    // The handle is emptied before Close runs the peer's notifier, so code reached from there
    // already finds it invalid.
    std::shared_ptr<internal::PipeEndpoint> endpoint = std::move(endpoint_);
    endpoint->Close();
  }
}

bool ScopedMessagePipeHandle::WriteMessage(RawMessage message) const {
  return endpoint_ && endpoint_->Write(std::move(message));
}

std::optional<RawMessage> ScopedMessagePipeHandle::ReadMessage() const {
  if (!endpoint_)
    return std::nullopt;
  return endpoint_->Read();
}

bool ScopedMessagePipeHandle::IsPeerClosedAndDrained() const {
  return !endpoint_ || endpoint_->PeerClosedAndDrained();
}

bool ScopedMessagePipeHandle::IsPeerClosed() const {
  return !endpoint_ || endpoint_->PeerClosed();
}

size_t ScopedMessagePipeHandle::UnreadByPeer() const {
  return endpoint_ ? endpoint_->UnreadByPeer() : 0;
}

void ScopedMessagePipeHandle::SetNotifier(std::function<void()> notifier) const {
  if (endpoint_)
    endpoint_->SetNotifier(std::move(notifier));
}

void ScopedMessagePipeHandle::WaitForSignal(const std::function<bool()>& wake) const {
  if (endpoint_)
    endpoint_->WaitForSignal(wake);
}

void ScopedMessagePipeHandle::Wake() const {
  if (endpoint_)
    endpoint_->Wake();
}

MessagePipe::MessagePipe() {
  auto shared = std::make_shared<internal::PipeShared>();
  auto a = std::make_shared<internal::PipeEndpoint>(shared);
  auto b = std::make_shared<internal::PipeEndpoint>(shared);
  a->set_peer(b);
  b->set_peer(a);
  handle0 = ScopedMessagePipeHandle(std::move(a));
  handle1 = ScopedMessagePipeHandle(std::move(b));
}
MessagePipe::MessagePipe(MessagePipe&&) = default;
MessagePipe::~MessagePipe() = default;

}  // namespace mojo
