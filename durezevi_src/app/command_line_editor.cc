/*
 * Holds the two feature lists as sets between construction and WriteFeatures, while switches go
 * straight to the command line. Merged names therefore reach the line only once WriteFeatures is
 * called.
 */
#include "durezevi_src/app/command_line_editor.h"

#include "base/command_line.h"
#include "base/strings/string_split.h"

namespace {

constexpr char kEnableFeatures[] = "enable-features";
constexpr char kDisableFeatures[] = "disable-features";

// An absent switch has an empty value and gives an empty set. Blanks and empty entries are
// dropped, so "A, ,B,A" yields A and B.
std::unordered_set<std::string> ReadSet(const base::CommandLine& command_line,
                                        const char* name) {
  std::unordered_set<std::string> set;
  set.max_load_factor(1.0f);
  for (const std::string& entry :
       base::SplitString(command_line.GetSwitchValueASCII(name), ",",
                         base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    set.insert(entry);
  }
  return set;
}

}  // namespace

CommandLineEditor::CommandLineEditor(base::CommandLine* command_line)
    : command_line_(command_line),
      enabled_(ReadSet(*command_line, kEnableFeatures)),
      disabled_(ReadSet(*command_line, kDisableFeatures)) {
  // Keeps the sets disjoint, so no name is written to both lists; MergeDisabledFeatures keeps to
  // the same rule by skipping enabled names.
  for (const std::string& name : disabled_) {
    enabled_.erase(name);
  }
}

void CommandLineEditor::AddSwitch(std::string_view name) {
  if (!command_line_->HasSwitch(name)) {
    command_line_->AppendSwitch(name);
  }
}

void CommandLineEditor::AddSwitchASCII(std::string_view name,
                                       std::string_view value) {
  if (!command_line_->HasSwitch(name)) {
    command_line_->AppendSwitchASCII(name, value);
  }
}

void CommandLineEditor::MergeDisabledFeatures(
    const std::unordered_set<std::string>& names) {
  for (const std::string& name : names) {
    if (!enabled_.count(name)) {
      disabled_.insert(name);
    }
  }
}

void CommandLineEditor::WriteFeatures() {
  if (!enabled_.empty()) {
    WriteSet(kEnableFeatures, enabled_);
  }
  if (!disabled_.empty()) {
    WriteSet(kDisableFeatures, disabled_);
  }
}

void CommandLineEditor::WriteSet(std::string_view name,
                                 const std::unordered_set<std::string>& set) {
  std::string value;
  // The set has no fixed order, so the names may be written in a different order than they were
  // read.
  for (const std::string& entry : set) {
    if (!value.empty()) {
      value += ",";
    }
    value += entry;
  }
  // The old value is removed first, so the merged list replaces it instead of being added beside
  // it.
  command_line_->RemoveSwitch(name);
  command_line_->AppendSwitchASCII(name, value);
}
