// Many remotes of one interface (observers, typically). A remote leaves the
// set when its connection closes; the set's disconnect handler then hears
// its id.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_REMOTE_SET_H_
#define MOJO_PUBLIC_CPP_BINDINGS_REMOTE_SET_H_

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "mojo/public/cpp/bindings/associated_remote.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace mojo {

using RemoteSetElementId = uint64_t;

// Keeps remotes in a map from id to heap-held element. Add() ties each remote's disconnect handler
// to its id, so a closed connection comes back through OnDisconnect(), which drops the element and
// then tells the set's own handler. Remove() and Clear() erase without running that handler.
template <typename Interface, template <typename> class RemoteType, template <typename> class PendingType>
class RemoteSetBase {
 public:
  using Element = RemoteType<Interface>;
  using DisconnectHandler = base::RepeatingCallback<void(RemoteSetElementId)>;

  // Wraps the map's iterator so that a range-for yields the remote itself instead of an id and
  // pointer pair. As with std::map, erasing the element it stands on invalidates it, while
  // iterators to other elements stay valid.
  class Iterator {
   public:
    using Inner = typename std::map<RemoteSetElementId, std::unique_ptr<Element>>::iterator;
    explicit Iterator(Inner it) : it_(it) {}
    Element& operator*() const { return *it_->second; }
    Element* operator->() const { return it_->second.get(); }
    Iterator& operator++() {
      ++it_;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return it_ != other.it_; }
    bool operator==(const Iterator& other) const { return it_ == other.it_; }

   private:
    Inner it_;
  };

  RemoteSetBase() = default;
  RemoteSetBase(const RemoteSetBase&) = delete;
  RemoteSetBase& operator=(const RemoteSetBase&) = delete;
  ~RemoteSetBase() = default;

  RemoteSetElementId Add(PendingType<Interface> pending,
                         scoped_refptr<base::SequencedTaskRunner> runner = nullptr) {
    return Add(Element(std::move(pending), std::move(runner)));
  }
  // Ids count up from 1 and are not reused: after adding 1 and 2 and removing 2, the next remote
  // gets 3, so a stale id cannot reach a newer remote.
  RemoteSetElementId Add(Element remote) {
    RemoteSetElementId id = next_id_++;
    auto element = std::make_unique<Element>(std::move(remote));
    // Bound through a weak pointer, so a disconnect that runs after the set is destroyed does
    // nothing.
    element->set_disconnect_handler(
        base::BindOnce(&RemoteSetBase::OnDisconnect, weak_factory_.GetWeakPtr(), id));
    remotes_.emplace(id, std::move(element));
    return id;
  }

  // The returned pointer is borrowed from the element; an id that was removed or never given out
  // yields nullptr.
  Interface* Get(RemoteSetElementId id) {
    auto it = remotes_.find(id);
    return it == remotes_.end() ? nullptr : it->second->get();
  }
  bool Contains(RemoteSetElementId id) const { return remotes_.count(id) > 0; }
  void Remove(RemoteSetElementId id) { remotes_.erase(id); }
  void Clear() { remotes_.clear(); }
  bool empty() const { return remotes_.empty(); }
  size_t size() const { return remotes_.size(); }

  void set_disconnect_handler(DisconnectHandler handler) {
    disconnect_handler_ = std::move(handler);
  }

  Iterator begin() { return Iterator(remotes_.begin()); }
  Iterator end() { return Iterator(remotes_.end()); }

  void FlushForTesting() {
    for (auto& [id, remote] : remotes_)
      remote->FlushForTesting();
  }

 private:
  void OnDisconnect(RemoteSetElementId id) {
    // Erased before the handler runs, so the handler sees the set without this remote: if one of
    // three closes, size() is already 2, and empty() tells it that the last one went.
    remotes_.erase(id);
    if (disconnect_handler_)
      disconnect_handler_.Run(id);
  }

  std::map<RemoteSetElementId, std::unique_ptr<Element>> remotes_;
  RemoteSetElementId next_id_ = 1;
  DisconnectHandler disconnect_handler_;
  // Declared last and so destroyed first: the weak pointers held by the remotes' handlers are dead
  // before remotes_ is torn down.
  base::WeakPtrFactory<RemoteSetBase> weak_factory_{this};
};

template <typename Interface>
using RemoteSet = RemoteSetBase<Interface, Remote, PendingRemote>;
template <typename Interface>
using AssociatedRemoteSet = RemoteSetBase<Interface, AssociatedRemote, PendingAssociatedRemote>;

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_REMOTE_SET_H_
