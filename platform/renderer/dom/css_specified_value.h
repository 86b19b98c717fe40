// A declaration's value as the CSSOM serialises an element's inline style
// (el.style.cssText, el.style.margin, the style attribute a CSSOM write
// leaves): colours as rgb()/rgba() or their keyword in lower case, numbers
// in their shortest form ("0.50" is "0.5", "5e1px" is "50px"), a unitless
// zero of a length as "0px", units and keywords in lower case, url(x) as
// url("x"), and the common shorthands in their canonical form (a box of one
// to four sides at its fewest, a border's width, style and colour in that
// order, a background's colour last, flex's three parts, the slash of font
// spaced). What it does not know (another property, a value of var(), a
// function it does not read) stays as written; so does any value it cannot
// read.
#ifndef RENDERER_DOM_CSS_SPECIFIED_VALUE_H_
#define RENDERER_DOM_CSS_SPECIFIED_VALUE_H_

#include <optional>
#include <string>
#include <string_view>

#include "renderer/dom/style_declarations.h"

namespace dom {

// `value` (without its priority) of `property` (a CSS name in lower case).
std::string SerializeSpecifiedValue(std::string_view property, std::string_view value);

// `block` with every value serialised so, and the four sides of a box
// declared apart with one priority written as its shorthand (where the
// first of them stood), as the CSSOM serialises a block. A declaration
// whose property and value are one of `serialized` (what a write just
// serialised) is taken as it is: serialising again changes nothing.
StyleDeclarations SerializeSpecifiedValues(const StyleDeclarations& block,
                                           const StyleDeclarations* serialized = nullptr);

// The value box shorthand `shorthand` (margin, padding, inset,
// border-width/-style/-color) has in `block` that does not declare it but
// gives each of its four sides (declared apart or through a shorthand of
// them, such as border), with one priority; nothing otherwise.
std::optional<std::string> ComposeBox(const StyleDeclarations& block, std::string_view shorthand);

// Sets `property: value` in an inline style `block` as the CSSOM does: a
// shorthand takes the place of the longhands it sets (they leave the
// block), and a side of a box shorthand the block declares with the same
// priority (margin, padding, inset, border-width/-style/-color) goes into
// that shorthand's value. False when the block refuses the declaration
// (StyleDeclarations::Set).
bool SetInlineDeclaration(StyleDeclarations& block, std::string_view property,
                          std::string_view value, bool important);

// Removes `property` from a `block` as the CSSOM does: every longhand it
// stands for leaves, and a shorthand the block declares that also sets
// others is replaced by those others ("inset: 0" less left is top, right
// and bottom). False when the block declares none of its longhands.
bool RemoveInlineDeclaration(StyleDeclarations& block, std::string_view property);

}  // namespace dom

#endif  // RENDERER_DOM_CSS_SPECIFIED_VALUE_H_
