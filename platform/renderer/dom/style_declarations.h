// A block of CSS declarations ("color: red; display: none !important"):
// property names in lower case, values as written, each with its priority.
// Parsing skips what is not a declaration; writing gives text that cannot
// end the rule it stands in.
#ifndef RENDERER_DOM_STYLE_DECLARATIONS_H_
#define RENDERER_DOM_STYLE_DECLARATIONS_H_

#include <string>
#include <string_view>
#include <vector>

namespace dom {

struct StyleDeclaration {
  std::string property;
  std::string value;
  bool important = false;
  // Where a longhand is read through a shorthand whose value holds var()
  // (FindThroughShorthands' kKeepWhole): that shorthand, `value` being its
  // whole value, which splits into longhands only once substituted.
  std::string pending_shorthand;

  bool operator==(const StyleDeclaration&) const = default;
};

class StyleDeclarations {
 public:
  // The declarations of a block's text (without its braces). Declarations
  // that are not `name: value` are skipped; a later one for the same
  // property replaces the earlier.
  static StyleDeclarations Parse(std::string_view text);
  // The same, keeping only the declarations `stands` takes (property in
  // lower case, value without its priority): one it refuses is dropped
  // and leaves an earlier one of its property standing.
  static StyleDeclarations Parse(std::string_view text,
                                 bool (*stands)(std::string_view property,
                                                std::string_view value));

  // The property a -webkit- alias stands for ("-webkit-transform" is
  // "transform"), in lower case; any other name in lower case.
  static std::string UnaliasedName(std::string_view property);

  // Whether `value` can stand as one declaration's value: no "{", "}" or
  // ";" outside strings, no unbalanced brackets, no unterminated string.
  static bool IsSafeValue(std::string_view value);

  const std::vector<StyleDeclaration>& declarations() const { return declarations_; }
  const StyleDeclaration* Find(std::string_view property) const;
  // Refuses (returns false) a property that is not an identifier or a
  // value that is not safe without the white space around it, as it is
  // kept; a property already there keeps its place.
  bool Set(std::string_view property, std::string_view value, bool important);
  void Remove(std::string_view property);
  bool empty() const { return declarations_.empty(); }

  // "a: b; c: d !important;"
  std::string ToText() const;

 private:
  std::vector<StyleDeclaration> declarations_;
};

// Whether `block` declares a transition or an animation property (a
// -webkit- alias too).
bool DeclaresAnimationProperty(const StyleDeclarations& block);

}  // namespace dom

#endif  // RENDERER_DOM_STYLE_DECLARATIONS_H_
