// A page's style values into their serialisation: what goes in as a safe
// declaration value comes out as one (it cannot end the block it is
// written into), and serialising again changes nothing.
// Input: the property name, a NUL byte, then the value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "renderer/dom/css_specified_value.h"
#include "renderer/dom/style_declarations.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  if (split == std::string_view::npos) {
    return 0;
  }
  const std::string_view property = input.substr(0, split);
  const std::string_view value = input.substr(split + 1);
  const std::string once = dom::SerializeSpecifiedValue(property, value);
  if (dom::StyleDeclarations::IsSafeValue(value) && !dom::StyleDeclarations::IsSafeValue(once)) {
    __builtin_trap();
  }
  if (dom::SerializeSpecifiedValue(property, once) != once) {
    __builtin_trap();
  }
  dom::StyleDeclarations block;
  dom::SetInlineDeclaration(block, property, once, /*important=*/false);
  return 0;
}
