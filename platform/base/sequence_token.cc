#include "base/sequence_token.h"

#include <atomic>

namespace base {
namespace {

std::atomic<int64_t> g_next_token{1};

// The token set by a running task or queue; 0 when none is set.
thread_local int64_t t_current_token = 0;

}  // namespace

SequenceToken SequenceToken::Create() {
  return SequenceToken(g_next_token.fetch_add(1, std::memory_order_relaxed));
}

SequenceToken SequenceToken::GetForCurrentThread() {
  if (t_current_token == 0) {
    // The thread's own token, made on first use.
    t_current_token = Create().token_;
  }
  return SequenceToken(t_current_token);
}

ScopedSetSequenceTokenForCurrentThread::ScopedSetSequenceTokenForCurrentThread(
    const SequenceToken& token)
    : previous_(t_current_token) {
  t_current_token = token.token_;
}

ScopedSetSequenceTokenForCurrentThread::~ScopedSetSequenceTokenForCurrentThread() {
  t_current_token = previous_.token_;
}

}  // namespace base
