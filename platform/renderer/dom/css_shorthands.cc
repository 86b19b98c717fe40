#include "renderer/dom/css_shorthands.h"

#include <array>
#include <string>
#include <vector>

#include "base/strings/string_util.h"

namespace dom {

std::vector<std::string_view> SplitValue(std::string_view value, char separator) {
  std::vector<std::string_view> parts;
  int depth = 0;
  char quote = 0;
  const bool by_space = separator == ' ';
  size_t start = std::string_view::npos;
  for (size_t i = 0; i <= value.size(); ++i) {
    const char c = i < value.size() ? value[i] : separator;
    if (quote && i < value.size()) {
      if (c == '\\') {
        ++i;
      } else if (c == quote) {
        quote = 0;
      }
      continue;
    }
    const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
    if ((by_space ? space : c == separator) && depth == 0) {
      if (start != std::string_view::npos || !by_space) {
        const size_t from = start == std::string_view::npos ? i : start;
        parts.push_back(base::TrimWhitespaceASCII(value.substr(from, i - from), base::TRIM_ALL));
        start = std::string_view::npos;
      }
      continue;
    }
    if (start == std::string_view::npos && !space) {
      start = i;
    }
    if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && depth > 0) {
      --depth;
    }
  }
  return parts;
}

namespace {

std::vector<std::string_view> Components(std::string_view value) {
  return SplitValue(value, ' ');
}

constexpr std::array<std::string_view, 4> kSides = {"top", "right", "bottom", "left"};

// One side of a one-to-four value box ("1px 2px" is top/bottom 1px,
// right/left 2px).
std::optional<std::string> SideOf(std::string_view value, size_t side) {
  const std::vector<std::string_view> parts = Components(value);
  if (parts.empty() || parts.size() > 4) {
    return std::nullopt;
  }
  static constexpr size_t kPick[4][4] = {
      {0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
  return std::string(parts[kPick[parts.size() - 1][side]]);
}

bool IsBorderStyle(std::string_view token) {
  static constexpr std::string_view kStyles[] = {"none",  "hidden", "dotted", "dashed",
                                                 "solid", "double", "groove", "ridge",
                                                 "inset", "outset"};
  for (std::string_view style : kStyles) {
    if (base::EqualsCaseInsensitiveASCII(token, style)) {
      return true;
    }
  }
  return false;
}

bool IsBorderWidth(std::string_view token) {
  if (base::EqualsCaseInsensitiveASCII(token, "thin") ||
      base::EqualsCaseInsensitiveASCII(token, "medium") ||
      base::EqualsCaseInsensitiveASCII(token, "thick")) {
    return true;
  }
  // A number with a unit, or zero.
  return !token.empty() && (base::IsAsciiDigit(token[0]) || token[0] == '.' ||
                            ((token[0] == '+' || token[0] == '-') && token.size() > 1 &&
                             (base::IsAsciiDigit(token[1]) || token[1] == '.')) ||
                            base::StartsWith(token, "calc(", base::CompareCase::INSENSITIVE_ASCII));
}

// The width, style or colour of a "border"/"border-<side>" value: each
// component once, in any order; what is left out is its initial value.
std::optional<std::string> BorderPartOf(std::string_view value, std::string_view part) {
  std::optional<std::string> width, style, color;
  for (std::string_view token : Components(value)) {
    std::optional<std::string>* slot =
        IsBorderStyle(token) ? &style : IsBorderWidth(token) ? &width : &color;
    if (*slot) {
      return std::nullopt;
    }
    *slot = std::string(token);
  }
  if (part == "width") {
    return width.value_or("medium");
  }
  if (part == "style") {
    return style.value_or("none");
  }
  return color.value_or("currentcolor");
}

// What `shorthand: value` sets `longhand` to, or nothing when the
// shorthand does not set it (or its value does not parse).
std::optional<std::string> ExpandInto(std::string_view shorthand, std::string_view value,
                                      std::string_view longhand) {
  const std::string trimmed(base::TrimWhitespaceASCII(value, base::TRIM_ALL));
  // A CSS-wide keyword sets every longhand to itself.
  for (std::string_view keyword : {"inherit", "initial", "unset", "revert"}) {
    if (base::EqualsCaseInsensitiveASCII(trimmed, keyword)) {
      return trimmed;
    }
  }
  for (size_t side = 0; side < kSides.size(); ++side) {
    const std::string s(kSides[side]);
    if (longhand == "padding-" + s && shorthand == "padding") {
      return SideOf(trimmed, side);
    }
    if (longhand == "margin-" + s && shorthand == "margin") {
      return SideOf(trimmed, side);
    }
    if (longhand == s && shorthand == "inset") {
      return SideOf(trimmed, side);
    }
    for (std::string_view part : {"width", "style", "color"}) {
      if (longhand != "border-" + s + "-" + std::string(part)) {
        continue;
      }
      if (shorthand == "border-" + std::string(part)) {
        return SideOf(trimmed, side);
      }
      if (shorthand == "border" || shorthand == "border-" + s) {
        return BorderPartOf(trimmed, part);
      }
    }
  }
  return std::nullopt;
}

// The shorthands that may set `longhand`, widest first.
std::vector<std::string> ShorthandsOf(std::string_view longhand) {
  // Most lookups are of other properties: no strings are built for them.
  if (!longhand.starts_with("padding-") && !longhand.starts_with("margin-") &&
      !longhand.starts_with("border-") && longhand != "top" && longhand != "right" &&
      longhand != "bottom" && longhand != "left") {
    return {};
  }
  for (std::string_view side : kSides) {
    const std::string s(side);
    if (longhand == "padding-" + s) return {"padding"};
    if (longhand == "margin-" + s) return {"margin"};
    if (longhand == s) return {"inset"};
    for (std::string_view part : {"width", "style", "color"}) {
      if (longhand == "border-" + s + "-" + std::string(part)) {
        return {"border", "border-" + s, "border-" + std::string(part)};
      }
    }
  }
  return {};
}

}  // namespace

std::optional<StyleDeclaration> FindThroughShorthands(const StyleDeclarations& block,
                                                      std::string_view property) {
  const std::vector<std::string> shorthands = ShorthandsOf(property);
  const std::vector<StyleDeclaration>& declarations = block.declarations();
  if (shorthands.empty()) {
    const StyleDeclaration* found = block.Find(property);
    return found ? std::optional<StyleDeclaration>(*found) : std::nullopt;
  }
  // The last of them in the block wins, but an important declaration
  // beats a normal one whatever their order.
  std::optional<StyleDeclaration> best;
  for (const StyleDeclaration& declaration : declarations) {
    std::optional<std::string> value;
    if (declaration.property == property) {
      value = declaration.value;
    } else {
      for (const std::string& shorthand : shorthands) {
        if (declaration.property == shorthand) {
          value = ExpandInto(shorthand, declaration.value, property);
          break;
        }
      }
    }
    if (!value || (best && best->important && !declaration.important)) {
      continue;
    }
    best = StyleDeclaration{std::string(property), std::move(*value), declaration.important};
  }
  return best;
}

}  // namespace dom
