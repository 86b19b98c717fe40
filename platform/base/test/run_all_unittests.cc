// Entry point of every "<area>_unittests" executable.
//
// With TALVEX_TEST_SHARD=<k>/<n> in the environment (CTest sets it for the
// areas it runs in shards), the executable runs the k-th of n shards (k from
// 1; unset or empty: all of it; a test filter given explicitly wins over
// it). Shards take whole test suites: a suite's one-time set-up (a chain node
// with deployed contracts, say) then runs once, not once per shard.
#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/test/test_shard.h"
#include "gtest/gtest.h"

// Sanitizer builds print their own report of a fatal signal.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALVEX_SANITIZED 1
#endif
#endif
#if !defined(TALVEX_SANITIZED) && defined(__SANITIZE_ADDRESS__)
#define TALVEX_SANITIZED 1
#endif
#if !defined(TALVEX_SANITIZED)
#define TALVEX_SANITIZED 0
#endif

namespace {

// The suites of this executable, in registration order, with their sizes.
std::vector<base::test::SuiteSize> ListSuites() {
  std::vector<base::test::SuiteSize> suites;
  const testing::UnitTest* unit = testing::UnitTest::GetInstance();
  for (int i = 0; i < unit->total_test_suite_count(); ++i) {
    const testing::TestSuite* suite = unit->GetTestSuite(i);
    suites.push_back({suite->name(), static_cast<size_t>(suite->total_test_count())});
  }
  return suites;
}

#if !TALVEX_SANITIZED
// The test that was running when a fatal signal came, and the stack, on
// stderr: a crash on a loaded CI machine then says where it was. Only
// async-signal-safe calls once the signal has come (the names are copied
// before each test starts; backtrace is loaded before).
char g_running_test[512];

class RunningTestRecorder : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo& info) override {
    std::snprintf(g_running_test, sizeof(g_running_test), "%s.%s", info.test_suite_name(),
                  info.name());
  }
};

void WriteText(const char* text) {
  ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
  (void)ignored;
}

void OnFatalSignal(int signal_number) {
  WriteText("\n*** fatal signal ");
  WriteText(strsignal(signal_number));
  WriteText(" in ");
  WriteText(g_running_test[0] ? g_running_test : "(no test running)");
  WriteText("; stack:\n");
  void* frames[64];
  backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
  // The default action ends the process with the signal, as without us.
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

void InstallFatalSignalReport() {
  void* warm_up[1];
  backtrace(warm_up, 1);
  // Its own stack, so that an overflow of the thread's is reported too.
  static char alternate_stack[64 * 1024];
  stack_t stack = {};
  stack.ss_sp = alternate_stack;
  stack.ss_size = sizeof(alternate_stack);
  sigaltstack(&stack, nullptr);
  struct sigaction action = {};
  action.sa_handler = OnFatalSignal;
  action.sa_flags = SA_RESETHAND | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal_number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    sigaction(signal_number, &action, nullptr);
  }
  testing::UnitTest::GetInstance()->listeners().Append(new RunningTestRecorder);
}

#endif  // !TALVEX_SANITIZED

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const char* shard_text = std::getenv("TALVEX_TEST_SHARD");
  if (shard_text && *shard_text) {
    const std::optional<base::test::TestShard> shard = base::test::ParseTestShard(shard_text);
    if (!shard) {
      std::fprintf(stderr, "TALVEX_TEST_SHARD=\"%s\" is not <k>/<n> with 1 <= k <= n\n",
                   shard_text);
      return 1;
    }
    // A filter given explicitly wins: a death test runs its executable
    // again with one naming that test, and the environment it inherits.
    if (GTEST_FLAG_GET(filter) == "*") {
      GTEST_FLAG_SET(filter, base::test::ShardFilter(ListSuites(), *shard));
    }
  }
#if !TALVEX_SANITIZED
  InstallFatalSignalReport();
#endif
  return RUN_ALL_TESTS();
}
