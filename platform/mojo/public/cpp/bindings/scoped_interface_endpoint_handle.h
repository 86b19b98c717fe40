// One end of an associated interface connection: an interface endpoint that
// shares a message pipe with other interfaces, so its messages keep their
// order with theirs. A new pair starts "pending association"; sending one of
// the two handles over an interface associates both with the pipe that
// carried it (the sender's group controller allocates the interface id).
#ifndef MOJO_PUBLIC_CPP_BINDINGS_SCOPED_INTERFACE_ENDPOINT_HANDLE_H_
#define MOJO_PUBLIC_CPP_BINDINGS_SCOPED_INTERFACE_ENDPOINT_HANDLE_H_

#include <cstdint>
#include <functional>
#include <memory>

namespace mojo {

using InterfaceId = uint32_t;
inline constexpr InterfaceId kPrimaryInterfaceId = 0;
inline constexpr InterfaceId kInvalidInterfaceId = 0xFFFFFFFF;
// Ids allocated by the end of a pipe that was not set up as the primary
// side carry this bit, so the two ends never allocate the same id.
inline constexpr InterfaceId kInterfaceIdNamespaceMask = 0x80000000;

inline bool IsValidInterfaceId(InterfaceId id) {
  return id != kInvalidInterfaceId;
}
inline bool IsPrimaryInterfaceId(InterfaceId id) {
  return id == kPrimaryInterfaceId;
}

class AssociatedGroupController;

namespace internal {
struct EndpointPairState;
}

class ScopedInterfaceEndpointHandle {
 public:
  // Makes both ends of a new associated connection, not yet on any pipe.
  static void CreatePairPendingAssociation(ScopedInterfaceEndpointHandle* handle0,
                                           ScopedInterfaceEndpointHandle* handle1);

  ScopedInterfaceEndpointHandle();
  ScopedInterfaceEndpointHandle(ScopedInterfaceEndpointHandle&&) noexcept;
  ScopedInterfaceEndpointHandle& operator=(ScopedInterfaceEndpointHandle&&) noexcept;
  ScopedInterfaceEndpointHandle(const ScopedInterfaceEndpointHandle&) = delete;
  ScopedInterfaceEndpointHandle& operator=(const ScopedInterfaceEndpointHandle&) = delete;
  ~ScopedInterfaceEndpointHandle();

  bool is_valid() const;
  // Not yet associated with a pipe (neither end has been sent yet).
  bool pending_association() const;
  // Valid once associated.
  InterfaceId id() const;
  std::shared_ptr<AssociatedGroupController> group_controller() const;
  // The peer end is known to be gone (closed before association, or its
  // side of the pipe has closed it).
  bool peer_closed() const;

  // Runs `callback` once, on the thread that associates the pair, when this
  // end becomes associated or learns that its peer closed before that. Run
  // at once if either has already happened.
  void SetAssociationCallback(std::function<void()> callback);

  void reset();

  // For group controllers: the id and controller this end is bound to.
  static ScopedInterfaceEndpointHandle CreateAssociated(
      InterfaceId id, std::shared_ptr<AssociatedGroupController> controller);
  // Associates this end's pair with `controller` under `id`; this end is
  // the one that travels. Returns the local peer's callback to run (or
  // nullptr) so that the caller can run it without locks held.
  std::function<void()> AssociateForSending(InterfaceId id,
                                            std::shared_ptr<AssociatedGroupController> controller);
  // Gives up this end without closing it (its id now belongs to the peer
  // side of the pipe).
  void ReleaseAfterSending();

 private:
  ScopedInterfaceEndpointHandle(std::shared_ptr<internal::EndpointPairState> state, int side);

  std::shared_ptr<internal::EndpointPairState> state_;
  int side_ = 0;
};

// What a pipe's router does for the associated endpoints that run over it.
class AssociatedGroupController : public std::enable_shared_from_this<AssociatedGroupController> {
 public:
  virtual ~AssociatedGroupController();

  // Allocates an id on this pipe for `handle`, which is about to be sent.
  virtual InterfaceId AssociateInterface(ScopedInterfaceEndpointHandle handle) = 0;
  // Makes the local end for an id that arrived in a message.
  virtual ScopedInterfaceEndpointHandle CreateLocalEndpointHandle(InterfaceId id) = 0;
  // The local end of `id` is closed; tell the other side.
  virtual void CloseEndpointHandle(InterfaceId id) = 0;
  // An end whose peer closed before it was ever associated: the peer side
  // must learn that it is closed as soon as it arrives.
  virtual void NotifyPeerClosedBeforeAssociation(InterfaceId id) = 0;
};

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_SCOPED_INTERFACE_ENDPOINT_HANDLE_H_
