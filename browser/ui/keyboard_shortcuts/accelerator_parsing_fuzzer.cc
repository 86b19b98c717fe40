// Feeds arbitrary text to the shortcut parser, as the settings page and the
// preferences may: text that is not UTF-8 is refused; anything accepted
// prints in code form and reads back as the same shortcut, and its key form
// never fails.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/logging.h"
#include "browser/ui/keyboard_shortcuts/accelerator_parsing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  logging::SetMinLogLevel(logging::LOGGING_FATAL);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<ui::Accelerator> parsed = commands::AcceleratorFromCodeString(text);
  if (!parsed) {
    return 0;
  }
  const std::string code_form = commands::AcceleratorToCodeString(*parsed);
  const std::optional<ui::Accelerator> reparsed = commands::AcceleratorFromCodeString(code_form);
  CHECK(reparsed);
  CHECK(reparsed->key_code() == parsed->key_code()) << code_form;
  CHECK(reparsed->modifiers() == parsed->modifiers()) << code_form;
  CHECK(commands::AcceleratorToCodeString(*reparsed) == code_form);
  commands::AcceleratorToKeyString(*parsed);
  return 0;
}
