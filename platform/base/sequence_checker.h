// Checks that an object is used on one sequence.
//
//   class Cache {
//    public:
//     void Put() { DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_); }
//    private:
//     SEQUENCE_CHECKER(sequence_checker_);
//   };
//
// The checker binds to the sequence of its first check (or of its creation)
// and can be detached to move an object to another sequence before use.
// All of it compiles away when DCHECKs are off.
#ifndef BASE_SEQUENCE_CHECKER_H_
#define BASE_SEQUENCE_CHECKER_H_

#include <atomic>
#include <cstdint>

#include "base/logging.h"

namespace base {

// Thread-safe: CalledOnValidSequence() may be called from any thread.
class SequenceCheckerImpl {
 public:
  SequenceCheckerImpl();  // bound to the current sequence
  SequenceCheckerImpl(const SequenceCheckerImpl&) = delete;
  SequenceCheckerImpl& operator=(const SequenceCheckerImpl&) = delete;
  SequenceCheckerImpl(SequenceCheckerImpl&& other) noexcept;
  SequenceCheckerImpl& operator=(SequenceCheckerImpl&& other) noexcept;
  ~SequenceCheckerImpl() = default;

  // True on the bound sequence; binds to the current one when detached.
  [[nodiscard]] bool CalledOnValidSequence() const;

  // The next check binds to whatever sequence makes it.
  void DetachFromSequence();

 private:
  mutable std::atomic<int64_t> bound_token_{0};
};

class SequenceCheckerDoNothing {
 public:
  SequenceCheckerDoNothing() = default;
  [[nodiscard]] bool CalledOnValidSequence() const { return true; }
  void DetachFromSequence() {}
};

#if DCHECK_IS_ON()
using SequenceChecker = SequenceCheckerImpl;
#else
using SequenceChecker = SequenceCheckerDoNothing;
#endif

}  // namespace base

#if DCHECK_IS_ON()
#define SEQUENCE_CHECKER(name) ::base::SequenceChecker name
#define DCHECK_CALLED_ON_VALID_SEQUENCE(name, ...) \
  CHECK((name).CalledOnValidSequence()) << "called on the wrong sequence. "
#define DETACH_FROM_SEQUENCE(name) (name).DetachFromSequence()
#else
#define SEQUENCE_CHECKER(name) static_assert(true, "")
#define DCHECK_CALLED_ON_VALID_SEQUENCE(name, ...) DCHECK(true)
#define DETACH_FROM_SEQUENCE(name) static_cast<void>(0)
#endif

#endif  // BASE_SEQUENCE_CHECKER_H_
