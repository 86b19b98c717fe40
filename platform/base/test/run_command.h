// Runs outside tools (openssl and the like) from tests, so that what our
// code reads was made by someone else.
#ifndef BASE_TEST_RUN_COMMAND_H_
#define BASE_TEST_RUN_COMMAND_H_

#include <optional>
#include <string>

namespace base::test {

// Runs `command` through the shell; its standard output, or nothing when it
// cannot start or exits with a failure.
std::optional<std::string> RunShellCommand(const std::string& command);

// `text` as one single-quoted shell word.
std::string ShellQuote(const std::string& text);

}  // namespace base::test

#endif  // BASE_TEST_RUN_COMMAND_H_
