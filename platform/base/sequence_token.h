// Identifies the sequence the current code runs on.
//
// Every thread has a token of its own. A thread that runs a task queue (a
// base::Thread, the main thread of a task environment) shares its token with
// that queue; a thread-pool worker takes the token of the sequence whose task
// it is running, for the duration of the task.
#ifndef BASE_SEQUENCE_TOKEN_H_
#define BASE_SEQUENCE_TOKEN_H_

#include <cstdint>

namespace base {

class SequenceToken {
 public:
  constexpr SequenceToken() = default;

  // A token never handed out before.
  static SequenceToken Create();

  // The sequence the caller runs on.
  static SequenceToken GetForCurrentThread();

  bool IsValid() const { return token_ != 0; }
  int64_t ToInternalValue() const { return token_; }
  bool operator==(const SequenceToken& other) const { return token_ == other.token_; }
  bool operator!=(const SequenceToken& other) const { return token_ != other.token_; }

 private:
  explicit constexpr SequenceToken(int64_t token) : token_(token) {}
  friend class ScopedSetSequenceTokenForCurrentThread;

  int64_t token_ = 0;
};

// Makes `token` the current sequence of this thread while in scope.
class ScopedSetSequenceTokenForCurrentThread {
 public:
  explicit ScopedSetSequenceTokenForCurrentThread(const SequenceToken& token);
  ScopedSetSequenceTokenForCurrentThread(const ScopedSetSequenceTokenForCurrentThread&) = delete;
  ScopedSetSequenceTokenForCurrentThread& operator=(
      const ScopedSetSequenceTokenForCurrentThread&) = delete;
  ~ScopedSetSequenceTokenForCurrentThread();

 private:
  SequenceToken previous_;
};

}  // namespace base

#endif  // BASE_SEQUENCE_TOKEN_H_
