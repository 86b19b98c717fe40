// A page's values with var() references into their substitution, over a
// few custom properties that name each other (cycles among them): every
// run ends within its bounds, and a value without references is unchanged.
// Input: three custom properties' values and the value, NUL-separated.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "renderer/dom/css_variables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::array<std::string_view, 3> properties;
  for (std::string_view& property : properties) {
    const size_t split = input.find('\0');
    if (split == std::string_view::npos) {
      return 0;
    }
    property = input.substr(0, split);
    input.remove_prefix(split + 1);
  }
  dom::SubstitutionBudget budget;
  dom::CustomPropertyLookup lookup = [&](std::string_view name) -> std::optional<std::string> {
    for (size_t i = 0; i < properties.size(); ++i) {
      if (name == "--p" + std::to_string(i)) {
        return dom::SubstituteVariables(properties[i], lookup, budget);
      }
    }
    return std::nullopt;
  };
  const std::optional<std::string> result = dom::SubstituteVariables(input, lookup, budget);
  if ((result && result->size() > dom::kMaxSubstitutedLength) || budget.depth != 0) {
    __builtin_trap();
  }
  if (!dom::HasVariableReference(input) && result != input) {
    __builtin_trap();
  }
  return 0;
}
