/*
 * Wraps Linux and pthread calls for the calling thread, keeping its id and name in thread-local
 * storage.
 */
#include "base/threading/platform_thread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace base {
namespace {

thread_local std::string* t_thread_name = nullptr;

}  // namespace

PlatformThreadId PlatformThread::CurrentId() {
  static thread_local PlatformThreadId id = static_cast<PlatformThreadId>(syscall(SYS_gettid));
  return id;
}

void PlatformThread::Sleep(TimeDelta duration) {
  if (duration.is_positive()) {
    std::this_thread::sleep_for(std::chrono::microseconds(duration.InMicroseconds()));
  }
}

void PlatformThread::YieldCurrentThread() {
  sched_yield();
}

void PlatformThread::SetName(const std::string& name) {
  static thread_local std::string name_storage;
  name_storage = name;
  // Valid until the thread ends, though another SetName() may invalidate pointers that GetName()
  // returned.
  t_thread_name = &name_storage;
  // Linux refuses names over 15 bytes, hence the cut; GetName() still returns the full name.
  pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
}

const char* PlatformThread::GetName() {
  return t_thread_name ? t_thread_name->c_str() : "";
}

}  // namespace base
