// Logging and checks.
//
// LOG(severity) << ...   writes one line to standard error with the source
//                        location; LOG(FATAL) aborts after writing.
// VLOG(n) << ...         written only when the verbose level is at least n
//                        (set by SetVlogLevel, or the "v" switch at start-up).
// CHECK(cond)            aborts when cond is false, in every build.
// DCHECK(cond)           aborts when cond is false in debug builds only.
// NOTREACHED()           marks code that must never run; aborts.
//
// Checks are for invariants of our own code. Input from pages, the network,
// files, lists or other processes never reaches a CHECK: it gets an error value.
#ifndef BASE_LOGGING_H_
#define BASE_LOGGING_H_

#include <sstream>
#include <string>

namespace logging {

using LogSeverity = int;
inline constexpr LogSeverity LOGGING_VERBOSE = -1;
inline constexpr LogSeverity LOGGING_INFO = 0;
inline constexpr LogSeverity LOGGING_WARNING = 1;
inline constexpr LogSeverity LOGGING_ERROR = 2;
inline constexpr LogSeverity LOGGING_FATAL = 3;

// Messages below this severity are dropped (default: INFO).
void SetMinLogLevel(LogSeverity level);
LogSeverity GetMinLogLevel();

// Verbose level for VLOG (default 0: VLOG(1) and above are dropped).
void SetVlogLevel(int level);
int GetVlogLevel();

// Tests can capture every written message. The handler returns true when it
// consumed the message (nothing is then written to standard error).
using LogMessageHandler = bool (*)(LogSeverity severity, const char* file,
                                   int line, const std::string& message);
void SetLogMessageHandler(LogMessageHandler handler);
LogMessageHandler GetLogMessageHandler();

// One message; writes itself when destroyed.
class LogMessage {
 public:
  LogMessage(const char* file, int line, LogSeverity severity);
  LogMessage(const char* file, int line, const char* failed_condition);
  LogMessage(const LogMessage&) = delete;
  LogMessage& operator=(const LogMessage&) = delete;
  ~LogMessage();

  std::ostream& stream() { return stream_; }

 private:
  const char* file_;
  int line_;
  LogSeverity severity_;
  std::ostringstream stream_;
};

// Swallows the stream of a message that is not written.
class LogMessageVoidify {
 public:
  void operator&(std::ostream&) {}
};

bool ShouldCreateLogMessage(LogSeverity severity);

}  // namespace logging

#define LOG_SEVERITY_INFO ::logging::LOGGING_INFO
#define LOG_SEVERITY_WARNING ::logging::LOGGING_WARNING
#define LOG_SEVERITY_ERROR ::logging::LOGGING_ERROR
#define LOG_SEVERITY_FATAL ::logging::LOGGING_FATAL
#define LOG_SEVERITY_DFATAL ::logging::LOGGING_ERROR

#define LAZY_STREAM(stream, condition) \
  !(condition) ? (void)0 : ::logging::LogMessageVoidify() & (stream)

#define LOG_IS_ON(severity) \
  (::logging::ShouldCreateLogMessage(LOG_SEVERITY_##severity))

#define LOG(severity)                                                     \
  LAZY_STREAM(::logging::LogMessage(__FILE__, __LINE__,                   \
                                    LOG_SEVERITY_##severity).stream(),    \
              LOG_IS_ON(severity))

#define LOG_IF(severity, condition) \
  LAZY_STREAM(::logging::LogMessage(__FILE__, __LINE__,                 \
                                    LOG_SEVERITY_##severity).stream(),  \
              LOG_IS_ON(severity) && (condition))

#define VLOG_IS_ON(level) ((level) <= ::logging::GetVlogLevel())

#define VLOG(level)                                                        \
  LAZY_STREAM(::logging::LogMessage(__FILE__, __LINE__,                    \
                                    ::logging::LOGGING_VERBOSE).stream(),  \
              VLOG_IS_ON(level))

#define CHECK(condition)                                                 \
  LAZY_STREAM(::logging::LogMessage(__FILE__, __LINE__, #condition).stream(), \
              !(condition))

#define CHECK_OP(a, op, b) CHECK((a)op(b))
#define CHECK_EQ(a, b) CHECK_OP(a, ==, b)
#define CHECK_NE(a, b) CHECK_OP(a, !=, b)
#define CHECK_LT(a, b) CHECK_OP(a, <, b)
#define CHECK_LE(a, b) CHECK_OP(a, <=, b)
#define CHECK_GT(a, b) CHECK_OP(a, >, b)
#define CHECK_GE(a, b) CHECK_OP(a, >=, b)

#if defined(NDEBUG) && !defined(DCHECK_ALWAYS_ON)
#define DCHECK_IS_ON() 0
#else
#define DCHECK_IS_ON() 1
#endif

#if DCHECK_IS_ON()
#define DCHECK(condition) CHECK(condition)
#define DLOG(severity) LOG(severity)
#define DVLOG(level) VLOG(level)
#else
#define DCHECK(condition) LAZY_STREAM(std::ostringstream(), false && (condition))
#define DLOG(severity) LAZY_STREAM(std::ostringstream(), false)
#define DVLOG(level) LAZY_STREAM(std::ostringstream(), false)
#endif

#define DCHECK_EQ(a, b) DCHECK((a) == (b))
#define DCHECK_NE(a, b) DCHECK((a) != (b))
#define DCHECK_LT(a, b) DCHECK((a) < (b))
#define DCHECK_LE(a, b) DCHECK((a) <= (b))
#define DCHECK_GT(a, b) DCHECK((a) > (b))
#define DCHECK_GE(a, b) DCHECK((a) >= (b))

#define NOTREACHED() CHECK(false) << "NOTREACHED "

#endif  // BASE_LOGGING_H_
