/*
 * Holds the process-wide log settings and writes each message when its LogMessage is destroyed, at
 * the end of the logging statement. Text streamed in meanwhile gathers in the object, then goes to
 * the handler or to standard error.
 */
#include "base/logging.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace logging {
namespace {

// Atomic, so threads may log while another changes a setting.
std::atomic<LogSeverity> g_min_log_level{LOGGING_INFO};
std::atomic<int> g_vlog_level{0};
std::atomic<LogMessageHandler> g_handler{nullptr};

const char* SeverityName(LogSeverity severity) {
  switch (severity) {
    case LOGGING_VERBOSE:
      return "VERBOSE";
    case LOGGING_INFO:
      return "INFO";
    case LOGGING_WARNING:
      return "WARNING";
    case LOGGING_ERROR:
      return "ERROR";
    case LOGGING_FATAL:
      return "FATAL";
  }
  return "UNKNOWN";
}

const char* BaseName(const char* file) {
  const char* slash = std::strrchr(file, '/');
  return slash ? slash + 1 : file;
}

}  // namespace

void SetMinLogLevel(LogSeverity level) { g_min_log_level = level; }
LogSeverity GetMinLogLevel() { return g_min_log_level; }
void SetVlogLevel(int level) { g_vlog_level = level; }
int GetVlogLevel() { return g_vlog_level; }
void SetLogMessageHandler(LogMessageHandler handler) { g_handler = handler; }
LogMessageHandler GetLogMessageHandler() { return g_handler; }

bool ShouldCreateLogMessage(LogSeverity severity) {
  // Fatal messages pass even if the minimum is set above LOGGING_FATAL.
  return severity >= LOGGING_FATAL || severity >= g_min_log_level;
}

LogMessage::LogMessage(const char* file, int line, LogSeverity severity)
    : file_(file), line_(line), severity_(severity) {}

LogMessage::LogMessage(const char* file, int line, const char* failed_condition)
    : file_(file), line_(line), severity_(LOGGING_FATAL) {
  stream_ << "Check failed: " << failed_condition << ". ";
}

LogMessage::~LogMessage() {
  std::string message = stream_.str();
  // Read once, so the null test and the call use the same pointer even if another thread replaces
  // the handler.
  LogMessageHandler handler = g_handler;
  bool consumed = handler && handler(severity_, file_, line_, message);
  if (!consumed) {
    std::fprintf(stderr, "[%s:%s(%d)] %s\n", SeverityName(severity_),
                 BaseName(file_), line_, message.c_str());
    std::fflush(stderr);
  }
  // Runs even when the handler consumed the message, so a handler cannot keep the process alive by
  // returning true.
  if (severity_ == LOGGING_FATAL) {
    std::abort();
  }
}

}  // namespace logging
