// Exit codes of the processes the content main loop runs, with the
// embedder's own codes after the content layer's.
#ifndef CONTENT_PUBLIC_COMMON_RESULT_CODES_H_
#define CONTENT_PUBLIC_COMMON_RESULT_CODES_H_

namespace content {

enum ResultCode {
  RESULT_CODE_NORMAL_EXIT = 0,
  // The process was killed.
  RESULT_CODE_KILLED = 1,
  // The process hung.
  RESULT_CODE_HUNG = 2,
  // The process was killed for sending a bad message.
  RESULT_CODE_KILLED_BAD_MESSAGE = 3,
  // The "type" switch named no process type this build knows.
  RESULT_CODE_BAD_PROCESS_TYPE = 4,

  // A file or directory that start-up needs is missing or unusable.
  RESULT_CODE_MISSING_DATA = 7,

  // The embedder's codes.
  // A command-line parameter is not supported (for instance several targets
  // in headless mode).
  RESULT_CODE_UNSUPPORTED_PARAM = 13,
  // The page a headless run was given to load did not load (its main-frame
  // navigation ended with a network error).
  RESULT_CODE_PAGE_LOAD_FAILED = 14,
  // Normal exits that callers must not treat as failures: after an upgrade
  // relaunch, after successfully packing an extension, after automatic
  // de-elevation.
  RESULT_CODE_NORMAL_EXIT_UPGRADE_RELAUNCHED = 24,
  RESULT_CODE_NORMAL_EXIT_PACK_EXTENSION_SUCCESS = 35,
  RESULT_CODE_NORMAL_EXIT_AUTO_DE_ELEVATED = 36,
};

}  // namespace content

#endif  // CONTENT_PUBLIC_COMMON_RESULT_CODES_H_
