/*
 * Parses an argument vector into a program, switches and plain arguments, and turns them back into
 * a vector for starting a process. `switch_strings_` keeps each switch as text in order,
 * duplicates included, while `switches_` maps a name to its latest value; the two must change
 * together. `argv_` is derived: AddSwitch() and AppendSwitchesAndArguments() leave it stale, and
 * their callers finish with RebuildArgv(). Names are lower-cased before they are stored or looked
 * up.
 */
#include "base/command_line.h"

#include <memory>
#include <utility>

#include "base/logging.h"

namespace base {
namespace {

// Owned here: Init() allocates it and Reset() deletes it, so a pointer from ForCurrentProcess()
// must not be used after Reset().
CommandLine* g_current_process_command_line = nullptr;

// The longer prefix comes first, or "--name" would match "-" and be read as "-name". AddSwitch()
// writes the first one.
constexpr std::string_view kSwitchPrefixes[] = {"--", "-"};

std::string ToLowerASCII(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return lower;
}

bool IsASCII(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) > 0x7f) {
      return false;
    }
  }
  return true;
}

// substr() clamps to the argument's length, so an argument shorter than a prefix merely fails to
// match.
size_t SwitchPrefixLength(std::string_view arg) {
  for (std::string_view prefix : kSwitchPrefixes) {
    if (arg.substr(0, prefix.size()) == prefix) {
      return prefix.size();
    }
  }
  return 0;
}

// Splits `arg` into a switch's lower-cased name and its value. Returns false
// when `arg` is not a switch: no prefix, nothing after the prefix, or an
// empty name ("--=value").
bool ParseSwitch(std::string_view arg, std::string* name,
                 CommandLine::StringType* value) {
  size_t prefix_length = SwitchPrefixLength(arg);
  // A lone "-" ends here and is kept as an argument.
  if (prefix_length == 0 || prefix_length == arg.size()) {
    return false;
  }
  std::string_view rest = arg.substr(prefix_length);
  size_t separator = rest.find(CommandLine::kSwitchValueSeparator);
  // Without a separator `separator` is npos and the whole rest is the name. "--a=b=c" gives the
  // name "a" and the value "b=c".
  std::string_view switch_name = rest.substr(0, separator);
  if (switch_name.empty()) {
    return false;
  }
  *name = ToLowerASCII(switch_name);
  *value = separator == std::string_view::npos
               ? CommandLine::StringType()
               : CommandLine::StringType(rest.substr(separator + 1));
  return true;
}

// Whether a process given `arg` among its arguments would read it as
// something other than an argument.
bool NeedsTerminator(std::string_view arg) {
  std::string name;
  CommandLine::StringType value;
  return arg == CommandLine::kSwitchTerminator ||
         ParseSwitch(arg, &name, &value);
}

}  // namespace

CommandLine::CommandLine(NoProgram) { RebuildArgv(); }

CommandLine::CommandLine(const FilePath& program) : program_(program.value()) {
  RebuildArgv();
}

CommandLine::CommandLine(int argc, const CharType* const* argv) {
  InitFromArgv(argc, argv);
}

CommandLine::CommandLine(const StringVector& argv) { InitFromArgv(argv); }

CommandLine::CommandLine(const CommandLine& other) = default;
CommandLine& CommandLine::operator=(const CommandLine& other) = default;
CommandLine::CommandLine(CommandLine&& other) noexcept = default;
CommandLine& CommandLine::operator=(CommandLine&& other) noexcept = default;
CommandLine::~CommandLine() = default;

// static
bool CommandLine::Init(int argc, const char* const* argv) {
  if (g_current_process_command_line) {
    return false;
  }
  g_current_process_command_line = new CommandLine(argc, argv);
  return true;
}

// static
void CommandLine::Reset() {
  delete g_current_process_command_line;
  g_current_process_command_line = nullptr;
}

// static
CommandLine* CommandLine::ForCurrentProcess() {
  CHECK(g_current_process_command_line)
      << "CommandLine::Init() has not run in this process";
  return g_current_process_command_line;
}

// static
bool CommandLine::InitializedForCurrentProcess() {
  return g_current_process_command_line != nullptr;
}

void CommandLine::InitFromArgv(int argc, const CharType* const* argv) {
  StringVector new_argv;
  // A null `argv` reads as an empty line, and a null element becomes "" so that later arguments
  // keep their positions.
  for (int i = 0; argv && i < argc; ++i) {
    new_argv.emplace_back(argv[i] ? argv[i] : "");
  }
  InitFromArgv(new_argv);
}

void CommandLine::InitFromArgv(const StringVector& argv) {
  program_.clear();
  switch_strings_.clear();
  args_.clear();
  has_terminator_ = false;
  switches_.clear();
  if (!argv.empty()) {
    program_ = argv[0];
    // Parsing starts after the program, so a program name that begins with a dash is not taken for
    // a switch.
    AppendSwitchesAndArguments(std::span<const StringType>(argv).subspan(1));
  }
  RebuildArgv();
}

CommandLine::StringType CommandLine::GetCommandLineString() const {
  StringType line;
  for (const StringType& arg : argv_) {
    // Leading empty entries add no space: with an empty program and "--a" the result is "--a".
    if (!line.empty()) {
      line += ' ';
    }
    line += arg;
  }
  return line;
}

void CommandLine::SetProgram(const FilePath& program) {
  program_ = program.value();
  // Relies on RebuildArgv() having put the program, even an empty one, in slot 0; the other
  // entries do not depend on it.
  argv_[0] = program_;
}

// Lookups and removal expect the name without its prefix, unlike AppendSwitchNative(), which
// strips one.
bool CommandLine::HasSwitch(std::string_view switch_string) const {
  return switches_.find(ToLowerASCII(switch_string)) != switches_.end();
}

std::string CommandLine::GetSwitchValueASCII(
    std::string_view switch_string) const {
  StringType value = GetSwitchValueNative(switch_string);
  if (!IsASCII(value)) {
    LOG(ERROR) << "Value of switch (" << switch_string << ") must be ASCII.";
    return std::string();
  }
  return value;
}

CommandLine::StringType CommandLine::GetSwitchValueNative(
    std::string_view switch_string) const {
  auto it = switches_.find(ToLowerASCII(switch_string));
  return it == switches_.end() ? StringType() : it->second;
}

FilePath CommandLine::GetSwitchValuePath(
    std::string_view switch_string) const {
  return FilePath(GetSwitchValueNative(switch_string));
}

void CommandLine::AppendSwitchPath(std::string_view switch_string,
                                   const FilePath& path) {
  AppendSwitchNative(switch_string, path.value());
}

void CommandLine::AppendSwitch(std::string_view switch_string) {
  AppendSwitchNative(switch_string, StringViewType());
}

void CommandLine::AppendSwitchASCII(std::string_view switch_string,
                                    std::string_view value) {
  AppendSwitchNative(switch_string, value);
}

void CommandLine::AppendSwitchNative(std::string_view switch_string,
                                     StringViewType value) {
  // Callers may pass a name with its prefix; it is stored without.
  std::string name = ToLowerASCII(switch_string);
  size_t prefix_length = SwitchPrefixLength(name);
  // A name that is nothing but a prefix stays whole: "--" is stored as "----", which ParseSwitch()
  // reads back as the name "--".
  if (prefix_length != name.size()) {
    name.erase(0, prefix_length);
  }
  // An empty name would read back as the terminator and a "=" in it would
  // move part of the name into the value.
  DCHECK(!name.empty() && name.find('=') == std::string::npos) << name;
  // Where DCHECK is compiled out, the switch is dropped and the line stays as it was.
  if (name.empty() || name.find('=') != std::string::npos) {
    return;
  }
  AddSwitch(std::move(name), value);
  RebuildArgv();
}

void CommandLine::RemoveSwitch(std::string_view switch_string) {
  std::string name = ToLowerASCII(switch_string);
  if (switches_.erase(name) == 0) {
    return;
  }
  // Entries are parsed again to compare whole names: removing "foo" drops "--foo" and "--foo=1"
  // but keeps "--foobar".
  std::erase_if(switch_strings_, [&name](const StringType& entry) {
    std::string entry_name;
    StringType entry_value;
    return ParseSwitch(entry, &entry_name, &entry_value) && entry_name == name;
  });
  RebuildArgv();
}

void CommandLine::CopySwitchesFrom(const CommandLine& source,
                                   std::span<const char* const> switches) {
  for (const char* name : switches) {
    // Reading the map means that a switch repeated in `source` contributes just its last value.
    auto it = source.switches_.find(ToLowerASCII(name));
    if (it != source.switches_.end()) {
      AddSwitch(it->first, it->second);
    }
  }
  RebuildArgv();
}

void CommandLine::AppendArg(std::string_view value) {
  args_.emplace_back(value);
  RebuildArgv();
}

void CommandLine::AppendArgPath(const FilePath& path) {
  AppendArg(path.value());
}

void CommandLine::AppendArguments(const CommandLine& other,
                                  bool include_program) {
  if (include_program) {
    args_.push_back(other.program_);
  }
  // Walking the strings rather than the map keeps the order and the repeats, so the last value
  // still wins.
  for (const StringType& entry : other.switch_strings_) {
    std::string name;
    StringType value;
    if (ParseSwitch(entry, &name, &value)) {
      AddSwitch(std::move(name), value);
    }
  }
  args_.insert(args_.end(), other.args_.begin(), other.args_.end());
  has_terminator_ = has_terminator_ || other.has_terminator_;
  RebuildArgv();
}

void CommandLine::AppendSwitchesAndArguments(
    std::span<const StringType> args) {
  // After the first terminator everything is an argument, a second "--" included. {"a", "--x=1",
  // "--", "--y"} gives the switch x=1 and the arguments "a" and "--y".
  bool parse_switches = true;
  for (const StringType& arg : args) {
    if (parse_switches && arg == kSwitchTerminator) {
      parse_switches = false;
      has_terminator_ = true;
      continue;
    }
    std::string name;
    StringType value;
    if (parse_switches && ParseSwitch(arg, &name, &value)) {
      AddSwitch(std::move(name), value);
    } else {
      args_.push_back(arg);
    }
  }
}

void CommandLine::AddSwitch(std::string name, StringViewType value) {
  StringType entry = StringType(kSwitchPrefixes[0]) + name;
  // An empty value is written without "=", so "--name=" comes out as "--name".
  if (!value.empty()) {
    entry += kSwitchValueSeparator;
    entry += value;
  }
  switch_strings_.push_back(std::move(entry));
  // Overrides the map entry while the string list keeps both: after "--a=1" and "--a=2" the map
  // holds "2".
  switches_.insert_or_assign(std::move(name), StringType(value));
}

void CommandLine::RebuildArgv() {
  argv_.clear();
  argv_.reserve(1 + switch_strings_.size() + 1 + args_.size());
  argv_.push_back(program_);
  argv_.insert(argv_.end(), switch_strings_.begin(), switch_strings_.end());
  // A local copy, so that a terminator needed only by the current arguments is not remembered as
  // given. With the arguments "x" and "-y" the result is the program, the switches, "--", "x",
  // "-y".
  bool terminator = has_terminator_;
  for (const StringType& arg : args_) {
    terminator = terminator || NeedsTerminator(arg);
  }
  if (terminator) {
    argv_.push_back(kSwitchTerminator);
  }
  argv_.insert(argv_.end(), args_.begin(), args_.end());
}

}  // namespace base
