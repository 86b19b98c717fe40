#include "components/sessions/core/session_id.h"

#include <atomic>

namespace sessions {

// static
SessionID SessionID::NewUnique() {
  // Counted down from the top, so that they never meet the windows' own
  // small numbers counted up from 1.
  static std::atomic<int> next{0x7fffffff};
  return SessionID(next.fetch_sub(1));
}

}  // namespace sessions
