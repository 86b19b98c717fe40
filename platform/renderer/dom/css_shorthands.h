// The shorthands a declaration block may set a longhand through, for the
// cascade: the box ones ("padding: 3px 4px" sets padding-left), `border`
// and its parts, `border-radius`, and the value shorthands `background`,
// `font`, `flex`, `flex-flow`, `gap`, `overflow`, `list-style`,
// `outline`, `transition` and `animation`, each as far as its grammar
// reads its components by type (omitted ones are their initial values;
// a value that does not parse sets nothing). Blocks keep declarations as
// written, and a longhand's value is that of whichever of the longhand
// and its shorthands the block declares last.
#ifndef RENDERER_DOM_CSS_SHORTHANDS_H_
#define RENDERER_DOM_CSS_SHORTHANDS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "renderer/dom/style_declarations.h"

namespace dom {

// The declaration of `property` in `block`, read through the shorthands
// above it where the block declares one of them after the longhand itself;
// nothing when it declares neither.
std::optional<StyleDeclaration> FindThroughShorthands(const StyleDeclarations& block,
                                                      std::string_view property);

// The shorthands that may set `longhand`, widest first (none for most
// properties), for a caller that reads one property from many blocks.
std::vector<std::string> ShorthandsOf(std::string_view longhand);
// What a shorthand whose value holds var() gives its longhands: what its
// grammar reads of the text as written, or (for the cascade, which
// substitutes at computed-value time) its whole value, with the shorthand
// in StyleDeclaration::pending_shorthand.
enum class PendingSubstitution { kSplit, kKeepWhole };
// As above, with `shorthands` = ShorthandsOf(property) worked out once.
std::optional<StyleDeclaration> FindThroughShorthands(
    const StyleDeclarations& block, std::string_view property,
    const std::vector<std::string>& shorthands,
    PendingSubstitution pending = PendingSubstitution::kSplit);

// The longhands `property` sets, in the order its definition lists them
// (a box's top, right, bottom, left; border's widths, then styles, then
// colours), for the shorthands above; just `property` for any other.
std::vector<std::string> LonghandsOf(std::string_view property);

// The parts of a value at its top level (outside brackets and strings):
// its components separated by white space (`separator` ' '), or its items
// separated by `separator` (',' for a list, '/' for a slash; an empty item
// stays), each trimmed.
std::vector<std::string_view> SplitValue(std::string_view value, char separator);

// Side `side` (0 top, 1 right, 2 bottom, 3 left) of a one-to-four value
// box ("1px 2px" is top/bottom 1px, right/left 2px); nothing for a value
// of no component or more than four.
std::optional<std::string> SideOf(std::string_view value, size_t side);

// The components of a border's value: a style keyword (solid), a width
// (thin, 2px, 0, calc()).
bool IsBorderStyle(std::string_view token);
bool IsBorderWidth(std::string_view token);

}  // namespace dom

#endif  // RENDERER_DOM_CSS_SHORTHANDS_H_
