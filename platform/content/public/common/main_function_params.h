// What the main function of one process type is given.
#ifndef CONTENT_PUBLIC_COMMON_MAIN_FUNCTION_PARAMS_H_
#define CONTENT_PUBLIC_COMMON_MAIN_FUNCTION_PARAMS_H_

namespace base {
class CommandLine;
}

namespace content {

// Move-only in spirit: one process main runs with it. Borrows the command
// line, which outlives every process main.
struct MainFunctionParams {
  explicit MainFunctionParams(const base::CommandLine* command_line)
      : command_line(command_line) {}

  const base::CommandLine* command_line;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_COMMON_MAIN_FUNCTION_PARAMS_H_
