// Edits the process's command line for one start-up step: switches that the
// line already has are left alone, and the "enable-features" and
// "disable-features" lists are read once, merged and written back.
#ifndef DUREZEVI_SRC_APP_COMMAND_LINE_EDITOR_H_
#define DUREZEVI_SRC_APP_COMMAND_LINE_EDITOR_H_

#include <string>
#include <string_view>
#include <unordered_set>

namespace base {
class CommandLine;
}

class CommandLineEditor {
 public:
  // Reads both feature lists; a name in both counts as disabled.
  explicit CommandLineEditor(base::CommandLine* command_line);
  CommandLineEditor(const CommandLineEditor&) = delete;
  CommandLineEditor& operator=(const CommandLineEditor&) = delete;

  void AddSwitch(std::string_view name);
  void AddSwitchASCII(std::string_view name, std::string_view value);
  // Disables each name that the user did not enable.
  void MergeDisabledFeatures(const std::unordered_set<std::string>& names);
  // Writes the non-empty lists back as their switches.
  void WriteFeatures();

  const std::unordered_set<std::string>& enabled_features() const {
    return enabled_;
  }
  const std::unordered_set<std::string>& disabled_features() const {
    return disabled_;
  }

 private:
  void WriteSet(std::string_view name, const std::unordered_set<std::string>& set);

  base::CommandLine* command_line_;
  std::unordered_set<std::string> enabled_;
  std::unordered_set<std::string> disabled_;
};

#endif  // DUREZEVI_SRC_APP_COMMAND_LINE_EDITOR_H_
