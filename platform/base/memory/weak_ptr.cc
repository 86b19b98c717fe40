/*
 * Tracks whether weak pointers may still be used. An owner and the references it hands out share
 * one ref-counted flag that goes from valid to invalidated and not back, so references can outlive
 * the owner and still learn that it is gone. Dereference checks are tied to one sequence in debug
 * checks, while the flag itself is atomic.
 */
#include "base/memory/weak_ptr.h"

namespace base::internal {

WeakReference::Flag::Flag() {
  // Bound to the sequence of the first dereference, not of creation.
  sequence_checker_.DetachFromSequence();
}

WeakReference::Flag::~Flag() = default;

void WeakReference::Flag::Invalidate() {
  // With a single reference left, no weak reference shares the flag, so invalidating from another
  // sequence cannot race with a dereference.
  DCHECK(sequence_checker_.CalledOnValidSequence() || HasOneRef())
      << "WeakPtrs must be invalidated on the sequence where they are used";
  // Pairs with the acquire loads below: a thread that sees true also sees the writes made before
  // invalidation.
  invalidated_.store(true, std::memory_order_release);
}

bool WeakReference::Flag::IsValid() const {
  DCHECK(sequence_checker_.CalledOnValidSequence())
      << "WeakPtrs must be checked on the sequence where they are used";
  return !invalidated_.load(std::memory_order_acquire);
}

bool WeakReference::Flag::MaybeValid() const {
  return !invalidated_.load(std::memory_order_acquire);
}

void WeakReference::Flag::DetachFromSequence() {
  sequence_checker_.DetachFromSequence();
}

void WeakReference::Flag::BindToCurrentSequence() {
  // Detaching first lets the check that follows bind to the calling sequence; its result does not
  // matter.
  sequence_checker_.DetachFromSequence();
  static_cast<void>(sequence_checker_.CalledOnValidSequence());
}

WeakReference::WeakReference() = default;
WeakReference::WeakReference(const scoped_refptr<Flag>& flag) : flag_(flag) {}
WeakReference::~WeakReference() = default;
WeakReference::WeakReference(const WeakReference& other) = default;
WeakReference& WeakReference::operator=(const WeakReference& other) = default;
WeakReference::WeakReference(WeakReference&& other) noexcept = default;
WeakReference& WeakReference::operator=(WeakReference&& other) noexcept = default;

void WeakReference::Reset() {
  flag_ = nullptr;
}

bool WeakReference::IsValid() const {
  return flag_ && flag_->IsValid();
}

bool WeakReference::MaybeValid() const {
  return flag_ && flag_->MaybeValid();
}

WeakReferenceOwner::WeakReferenceOwner() : flag_(MakeRefCounted<WeakReference::Flag>()) {}

WeakReferenceOwner::~WeakReferenceOwner() {
  flag_->Invalidate();
}

WeakReference WeakReferenceOwner::GetRef() const {
  // With no outstanding references the pointers may move to a new sequence.
  if (!HasRefs()) {
    flag_->DetachFromSequence();
  }
  return WeakReference(flag_);
}

void WeakReferenceOwner::Invalidate() {
  flag_->Invalidate();
  // Old references keep the dead flag; a fresh one makes later references valid.
  flag_ = MakeRefCounted<WeakReference::Flag>();
}

void WeakReferenceOwner::InvalidateAndDoom() {
  // The dead flag stays in place, so references handed out later are invalid from the start.
  flag_->Invalidate();
}

void WeakReferenceOwner::BindToCurrentSequence() {
  flag_->BindToCurrentSequence();
}

}  // namespace base::internal
