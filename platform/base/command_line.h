// The process's command line: the program, its switches and its arguments.
//
// A switch is an argument that starts with "--" or "-" and has a name after
// the prefix: "--name" or "--name=value" (the value is everything after the
// first "="). Names are ASCII-lower-cased, so "--Foo" and "--foo" are the
// same switch; values are kept as given. A lone "--" ends the switches:
// everything after it is an argument, even when it starts with a dash.
// Arguments may come before, between and after switches; argv() lists the
// program, then the switches in the order given, then the arguments.
//
// When the same switch is given twice, the last value wins and both stay in
// argv().
//
// Copyable and movable. ForCurrentProcess() is set once at start-up on the
// main thread and read from anywhere afterwards; changing it after other
// threads exist is not safe.
#ifndef BASE_COMMAND_LINE_H_
#define BASE_COMMAND_LINE_H_

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_path.h"

namespace base {

class CommandLine {
 public:
  // The platform's native string: bytes on POSIX.
  using StringType = std::string;
  using StringViewType = std::string_view;
  using CharType = StringType::value_type;
  using StringVector = std::vector<StringType>;
  using SwitchMap = std::map<std::string, StringType, std::less<>>;

  // The argument that ends the switches.
  static constexpr char kSwitchTerminator[] = "--";
  // Separates a switch's name from its value.
  static constexpr char kSwitchValueSeparator[] = "=";

  // A command line with an empty program.
  enum NoProgram { NO_PROGRAM };
  explicit CommandLine(NoProgram no_program);

  // A command line that starts `program`, with no switches yet.
  explicit CommandLine(const FilePath& program);

  // Parses `argv`; argv[0] is the program.
  CommandLine(int argc, const CharType* const* argv);
  explicit CommandLine(const StringVector& argv);

  CommandLine(const CommandLine& other);
  CommandLine& operator=(const CommandLine& other);
  CommandLine(CommandLine&& other) noexcept;
  CommandLine& operator=(CommandLine&& other) noexcept;
  ~CommandLine();

  // Sets up the current process's command line from main()'s arguments.
  // Returns false (and changes nothing) when it was already set up.
  static bool Init(int argc, const char* const* argv);

  // Drops the current process's command line so that Init() can run again.
  // For tests and for the end of the process.
  static void Reset();

  // The current process's command line. Init() must have run.
  static CommandLine* ForCurrentProcess();
  static bool InitializedForCurrentProcess();

  // Replaces the whole line by `argv` parsed anew.
  void InitFromArgv(int argc, const CharType* const* argv);
  void InitFromArgv(const StringVector& argv);

  // The program, switches and arguments, ready to start a process with.
  const StringVector& argv() const { return argv_; }

  // argv() joined by spaces, for logs (not quoted: not for a shell).
  StringType GetCommandLineString() const;

  // The program, argv[0].
  FilePath GetProgram() const { return FilePath(program_); }
  void SetProgram(const FilePath& program);

  bool HasSwitch(std::string_view switch_string) const;
  bool HasSwitch(const char switch_constant[]) const {
    return HasSwitch(std::string_view(switch_constant));
  }

  // The value of a switch; "" when the switch is absent or has no value.
  // The ASCII form also gives "" (and logs an error) when the value is not
  // ASCII.
  std::string GetSwitchValueASCII(std::string_view switch_string) const;
  StringType GetSwitchValueNative(std::string_view switch_string) const;
  FilePath GetSwitchValuePath(std::string_view switch_string) const;

  const SwitchMap& GetSwitches() const { return switches_; }

  // Adds a switch, with or without a value, after the switches already
  // there. An existing switch of the same name is overridden (its value
  // becomes the new one).
  void AppendSwitch(std::string_view switch_string);
  void AppendSwitchASCII(std::string_view switch_string,
                         std::string_view value);
  void AppendSwitchNative(std::string_view switch_string,
                          StringViewType value);
  void AppendSwitchPath(std::string_view switch_string, const FilePath& path);

  // Removes every occurrence of a switch.
  void RemoveSwitch(std::string_view switch_string);

  // Copies the named switches of `source`, with their values, into this
  // line; names that `source` does not have are skipped. For building the
  // command line of a child process.
  void CopySwitchesFrom(const CommandLine& source,
                        std::span<const char* const> switches);

  // The arguments that are not switches, in order.
  const StringVector& GetArgs() const { return args_; }

  // Adds an argument at the end. An argument that would read as a switch
  // (or as the terminator) gets a "--" before the arguments, so that a
  // process started with argv() sees it as an argument too.
  void AppendArg(std::string_view value);
  void AppendArgPath(const FilePath& path);

  // Adds the switches and arguments of `other` (and its program, as an
  // argument, when asked to).
  void AppendArguments(const CommandLine& other, bool include_program);

 private:
  // Parses `args` (no program) as switches and arguments.
  void AppendSwitchesAndArguments(std::span<const StringType> args);
  void AddSwitch(std::string name, StringViewType value);
  void RebuildArgv();

  // The program, then the switches as given ("--name" or "--name=value",
  // with the lower-cased name), then a terminator when one is needed or was
  // given, then the arguments.
  StringVector argv_;
  StringType program_;
  StringVector switch_strings_;
  StringVector args_;
  bool has_terminator_ = false;
  SwitchMap switches_;
};

}  // namespace base

#endif  // BASE_COMMAND_LINE_H_
