/*
 * Turns the text of a declaration block into an ordered list of property, value and priority, and
 * back again. SplitTopLevel does the scanning for both Parse, which cuts a block at its
 * semicolons, and IsSafeValue, which wants a value that does not split. Parse resolves aliases and
 * then goes through Remove and Set, so parsed and scripted declarations pass the same checks.
 * ToText relies on those checks when it joins the values with semicolons.
 */
#include "renderer/dom/style_declarations.h"

#include <algorithm>
#include <optional>

#include "base/strings/string_util.h"

namespace dom {
namespace {

bool IsIdentifierChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '-' || c == '_';
}

bool IsCustomPropertyName(std::string_view name) {
  return name.starts_with("--");
}

bool IsPropertyName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), IsIdentifierChar) &&
         !(name[0] >= '0' && name[0] <= '9');
}

// Splits at top-level `separator`s (outside strings, brackets and
// comments). Nothing when the text has an unterminated string or an
// unbalanced bracket.
std::optional<std::vector<std::string_view>> SplitTopLevel(std::string_view text,
                                                           char separator) {
  std::vector<std::string_view> parts;
  // The closing brackets still owed, innermost last: after "([" it holds ')' and ']', so a ')'
  // coming next is a mismatch and fails the split.
  std::vector<char> closers;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\') {
      // The escaped character is stepped over, so "\;" does not split and an escaped quote opens
      // no string. A backslash at the very end passes here, which is why IsSafeValue looks for it
      // separately.
      ++i;
      continue;
    }
    if (c == '"' || c == '\'') {
      size_t j = i + 1;
      while (j < text.size() && text[j] != c) {
        if (text[j] == '\\') {
          ++j;
        } else if (text[j] == '\n') {
          // A bare newline inside a string fails the whole text. An escaped one was already
          // stepped over by the branch above.
          return std::nullopt;
        }
        ++j;
      }
      if (j >= text.size()) {
        return std::nullopt;
      }
      i = j;
      continue;
    }
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      size_t end = text.find("*/", i + 2);
      if (end == std::string_view::npos) {
        return std::nullopt;
      }
      i = end + 1;
      continue;
    }
    if (c == '(' || c == '[' || c == '{') {
      closers.push_back(c == '(' ? ')' : c == '[' ? ']' : '}');
    } else if (c == ')' || c == ']' || c == '}') {
      if (closers.empty() || closers.back() != c) {
        return std::nullopt;
      }
      closers.pop_back();
    } else if (c == separator && closers.empty()) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  if (!closers.empty()) {
    return std::nullopt;
  }
  // The text after the last separator is a part even when empty: "a;" gives "a" and "", while "a"
  // and the empty text give one part each.
  parts.push_back(text.substr(start));
  return parts;
}

}  // namespace

// static
bool StyleDeclarations::IsSafeValue(std::string_view value) {
  std::optional<std::vector<std::string_view>> parts = SplitTopLevel(value, ';');
  // A value ending in ";" has two parts and is refused too, not just one with a semicolon in its
  // middle.
  if (!parts || parts->size() != 1) {
    return false;
  }
  // Braces may not appear at all, not even balanced: a value has none.
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '{' || value[i] == '}') {
      return false;
    }
    // A final backslash would escape the semicolon that ToText writes after the value, and so draw
    // the next declaration into this one.
    if (value[i] == '\\' && i + 1 == value.size()) {
      return false;
    }
  }
  return true;
}

// The properties whose -webkit- names pages still write and sniff for,
// sorted (cssom.idl's CSSWebkitAliases, which a test holds to this).
constexpr std::string_view kWebkitAliases[] = {
    "align-content", "align-items", "align-self", "animation", "animation-delay",
    "animation-direction", "animation-duration", "animation-fill-mode",
    "animation-iteration-count", "animation-name", "animation-play-state",
    "animation-timing-function", "appearance", "backface-visibility", "background-clip",
    "background-origin", "background-size", "border-bottom-left-radius",
    "border-bottom-right-radius", "border-radius", "border-top-left-radius",
    "border-top-right-radius", "box-shadow", "box-sizing", "clip-path", "filter", "flex",
    "flex-basis", "flex-direction", "flex-flow", "flex-grow", "flex-shrink", "flex-wrap",
    "justify-content", "order", "perspective", "transform", "transform-origin", "transition",
    "transition-delay", "transition-duration", "transition-property",
    "transition-timing-function",
};

// static
std::string StyleDeclarations::UnaliasedName(std::string_view property) {
  if (IsCustomPropertyName(property)) {
    return std::string(property);
  }
  std::string name = base::ToLowerASCII(property);
  constexpr std::string_view kPrefix = "-webkit-";
  // The name is folded before this test, so "-WebKit-Transform" becomes "transform". The binary
  // search needs the table to stay sorted. A prefixed name whose remainder is not in the table
  // keeps its prefix.
  if (name.starts_with(kPrefix) &&
      std::binary_search(std::begin(kWebkitAliases), std::end(kWebkitAliases),
                         std::string_view(name).substr(kPrefix.size()))) {
    name.erase(0, kPrefix.size());
  }
  return name;
}

// static
StyleDeclarations StyleDeclarations::Parse(std::string_view text) {
  return Parse(text, nullptr);
}

// static
StyleDeclarations StyleDeclarations::Parse(std::string_view text,
                                           bool (*stands)(std::string_view property,
                                                          std::string_view value)) {
  StyleDeclarations result;
  std::optional<std::vector<std::string_view>> parts = SplitTopLevel(text, ';');
  // Text that cannot be split gives an empty block: one unterminated string or unbalanced bracket
  // costs the declarations before it as well.
  if (!parts) {
    return result;
  }
  for (std::string_view part : *parts) {
    // The first colon ends the name, and later ones belong to the value: "a: b:c" is the property
    // "a" with the value "b:c".
    size_t colon = part.find(':');
    if (colon == std::string_view::npos) {
      continue;
    }
    std::string_view name = base::TrimWhitespaceASCII(part.substr(0, colon), base::TRIM_ALL);
    std::string_view value = base::TrimWhitespaceASCII(part.substr(colon + 1), base::TRIM_ALL);
    bool important = false;
    // The last '!' is the one that may start the priority, with white space allowed after it: "red
    // ! important" gives "red" and sets the flag. Any other word after it leaves the value as
    // written.
    size_t bang = value.rfind('!');
    if (bang != std::string_view::npos) {
      std::string_view flag =
          base::TrimWhitespaceASCII(value.substr(bang + 1), base::TRIM_ALL);
      if (base::EqualsCaseInsensitiveASCII(flag, "important")) {
        important = true;
        value = base::TrimWhitespaceASCII(value.substr(0, bang), base::TRIM_ALL);
      }
    }
    const std::string property = UnaliasedName(name);
    // This test comes before Remove, so a refused or empty declaration does not disturb an earlier
    // one of the same property.
    if (value.empty() || (stands && !stands(property, value))) {
      continue;
    }
    // A later declaration of the property replaces the earlier one, at the
    // end.
    result.Remove(property);
    result.Set(property, value, important);
  }
  return result;
}

const StyleDeclaration* StyleDeclarations::Find(std::string_view property) const {
  for (const StyleDeclaration& declaration : declarations_) {
    // Names are compared exactly. Callers pass lower case, except for custom properties, whose
    // case is kept.
    if (declaration.property == property) {
      return &declaration;
    }
  }
  return nullptr;
}

bool StyleDeclarations::Set(std::string_view property, std::string_view value,
                            bool important) {
  // The value as it serialises: without the white space around it. (Safe
  // as trimmed: an escaped space trimmed away would leave an escape that
  // takes the next declaration in.)
  value = base::TrimWhitespaceASCII(value, base::TRIM_ALL);
  // Aliases are not resolved here: "-webkit-transform" passed to Set is stored under that name,
  // whereas Parse has already made it "transform".
  if (!IsPropertyName(property) || !IsSafeValue(value)) {
    return false;
  }
  // A custom property's name is case-sensitive; every other is folded.
  std::string name =
      IsCustomPropertyName(property) ? std::string(property) : base::ToLowerASCII(property);
  // A property set again keeps its place (CSSOM's setProperty).
  for (StyleDeclaration& declaration : declarations_) {
    if (declaration.property == name) {
      declaration.value = std::string(value);
      declaration.important = important;
      return true;
    }
  }
  declarations_.push_back({std::move(name), std::string(value), important});
  return true;
}

void StyleDeclarations::Remove(std::string_view property) {
  std::erase_if(declarations_, [&](const StyleDeclaration& declaration) {
    return declaration.property == property;
  });
}

std::string StyleDeclarations::ToText() const {
  std::string text;
  for (const StyleDeclaration& declaration : declarations_) {
    if (!text.empty()) {
      text += ' ';
    }
    text += declaration.property + ": " + declaration.value +
            (declaration.important ? " !important;" : ";");
  }
  return text;
}

bool DeclaresAnimationProperty(const StyleDeclarations& block) {
  return std::any_of(block.declarations().begin(), block.declarations().end(),
                     [](const StyleDeclaration& declaration) {
                       std::string_view name = declaration.property;
                       // A prefixed name can still be in the block, either set directly or having
                       // no entry in the alias table, so the prefix's 8 characters are taken off
                       // before comparing. Testing the start of the name covers longhands such as
                       // "animation-name".
                       if (name.starts_with("-webkit-")) {
                         name.remove_prefix(8);
                       }
                       return name.starts_with("transition") || name.starts_with("animation");
                     });
}

}  // namespace dom
