// Operations on the current OS thread.
#ifndef BASE_THREADING_PLATFORM_THREAD_H_
#define BASE_THREADING_PLATFORM_THREAD_H_

#include <cstdint>
#include <string>

#include "base/time/time.h"

namespace base {

using PlatformThreadId = int32_t;
inline constexpr PlatformThreadId kInvalidThreadId = 0;

class PlatformThread {
 public:
  PlatformThread() = delete;

  static PlatformThreadId CurrentId();
  // Sleeps on the real clock (mock time does not apply).
  static void Sleep(TimeDelta duration);
  static void YieldCurrentThread();
  // Names the thread for debuggers (the OS keeps the first 15 bytes).
  static void SetName(const std::string& name);
  static const char* GetName();
};

}  // namespace base

#endif  // BASE_THREADING_PLATFORM_THREAD_H_
