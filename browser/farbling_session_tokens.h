// The pair of per-run random values that seed fingerprinting protection: the
// first for regular profiles, the second for off-the-record ones (each reader
// documents its choice). Drawn once from the system's secure random source;
// never change afterwards.
#ifndef BROWSER_FARBLING_SESSION_TOKENS_H_
#define BROWSER_FARBLING_SESSION_TOKENS_H_

#include <cstdint>

namespace zelko {

class FarblingSessionTokens {
 public:
  FarblingSessionTokens();
  FarblingSessionTokens(const FarblingSessionTokens&) = delete;
  FarblingSessionTokens& operator=(const FarblingSessionTokens&) = delete;

  uint64_t first() const { return first_; }
  uint64_t second() const { return second_; }

 private:
  const uint64_t first_;
  const uint64_t second_;
};

}  // namespace zelko

#endif  // BROWSER_FARBLING_SESSION_TOKENS_H_
