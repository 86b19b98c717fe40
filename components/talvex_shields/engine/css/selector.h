// The parsed form of a CSS selector list, as the selector parser builds it
// and the selector serializer writes it back.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_CSS_SELECTOR_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_CSS_SELECTOR_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace adblock::css {

// The namespace part of a type, universal or attribute selector.
enum class NamespaceConstraint : uint8_t {
  kUnspecified,  // no "|" written
  kAny,          // "*|"
  kNone,         // "|": elements in no namespace
  kPrefix,       // "prefix|": a declared prefix, held in `value`
};

enum class Combinator : uint8_t {
  kDescendant,         // whitespace
  kChild,              // ">"
  kNextSibling,        // "+"
  kSubsequentSibling,  // "~"
};

enum class AttributeMatcher : uint8_t {
  kExists,     // [a]
  kEquals,     // [a=v]
  kIncludes,   // [a~=v]
  kDashMatch,  // [a|=v]
  kPrefix,     // [a^=v]
  kSuffix,     // [a$=v]
  kSubstring,  // [a*=v]
};

// A pseudo-class or pseudo-element that the grammar does not know and the
// parser's policy accepted.
struct CustomPseudo {
  std::string name;                      // as written, escapes resolved
  std::optional<std::string> arguments;  // functional form only
};

struct ComplexSelector;

struct SimpleSelector {
  enum class Kind : uint8_t {
    kType,               // name
    kUniversal,          // "*"
    kId,                 // name
    kClass,              // name
    kAttribute,          // name, matcher, value, case_flag
    kPseudoClass,        // name: a standard non-functional one, lower case
    kNth,                // name ("nth-child", ...), a, b
    kNot,                // selectors
    kIs,                 // selectors
    kWhere,              // selectors
    kHost,               // compound (empty: no argument)
    kCustomPseudoClass,  // name, arguments
    kCustomPseudoElement,  // name, arguments
    kPart,               // names
    kSlotted,            // compound
  };

  Kind kind = Kind::kUniversal;
  NamespaceConstraint ns = NamespaceConstraint::kUnspecified;
  std::string name;
  AttributeMatcher matcher = AttributeMatcher::kExists;
  std::string value;
  char case_flag = 0;  // 0, 'i' or 's'
  int32_t a = 0;
  int32_t b = 0;
  std::optional<std::string> arguments;
  std::vector<ComplexSelector> selectors;
  std::vector<SimpleSelector> compound;
  std::vector<std::string> names;
};

using CompoundSelector = std::vector<SimpleSelector>;

struct ComplexSelector {
  // compounds.size() == combinators.size() + 1; combinators[i] joins
  // compounds[i] and compounds[i + 1].
  std::vector<CompoundSelector> compounds;
  std::vector<Combinator> combinators;
};

using SelectorList = std::vector<ComplexSelector>;

}  // namespace adblock::css

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_CSS_SELECTOR_H_
