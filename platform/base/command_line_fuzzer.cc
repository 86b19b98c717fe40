// Feeds arbitrary argument vectors (one argument per line or NUL-separated
// piece) through the command-line parser and checks that a line rebuilt from
// argv() reads back the same, as a child process would read it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/logging.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Errors about non-ASCII values are expected here; writing them out only
  // slows the run.
  logging::SetMinLogLevel(logging::LOGGING_FATAL);
  base::CommandLine::StringVector argv(1);
  for (size_t i = 0; i < size; ++i) {
    char c = static_cast<char>(data[i]);
    if (c == '\n' || c == '\0') {
      argv.emplace_back();
    } else {
      argv.back() += c;
    }
  }

  base::CommandLine line(argv);
  base::CommandLine reparsed(line.argv());
  CHECK(reparsed.GetSwitches() == line.GetSwitches());
  CHECK(reparsed.GetArgs() == line.GetArgs());
  CHECK(reparsed.argv() == line.argv());

  // Every switch copies over to a child line with its value, and goes away
  // when removed.
  std::vector<std::string> names;
  for (const auto& [name, value] : line.GetSwitches()) {
    names.push_back(name);
  }
  std::vector<const char*> name_pointers;
  for (const std::string& name : names) {
    name_pointers.push_back(name.c_str());
  }
  base::CommandLine child(base::CommandLine::NO_PROGRAM);
  child.CopySwitchesFrom(line, name_pointers);
  CHECK(child.GetSwitches() == line.GetSwitches());
  for (const std::string& name : names) {
    CHECK(line.HasSwitch(name));
    (void)line.GetSwitchValueASCII(name);
    line.RemoveSwitch(name);
    CHECK(!line.HasSwitch(name));
  }
  CHECK(line.GetSwitches().empty());
  CHECK(base::CommandLine(line.argv()).GetArgs() == line.GetArgs());
  return 0;
}
