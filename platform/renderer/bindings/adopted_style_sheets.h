// The sheets a document or a shadow root adopted (adoptedStyleSheets), as
// one world's scripts see and edit them. The list itself is the DOM's, one
// per document and per shadow tree, shared by every world: a sheet a
// product script's world adopted stays in it whatever the page's world
// does, and is not among what the page's world sees.
//
// Lives on the renderer's main thread.
#ifndef RENDERER_BINDINGS_ADOPTED_STYLE_SHEETS_H_
#define RENDERER_BINDINGS_ADOPTED_STYLE_SHEETS_H_

#include <jsapi.h>

#include <cstddef>
#include <span>
#include <vector>

#include "base/memory/scoped_refptr.h"

namespace dom {
class Node;
class StyleSheet;
}  // namespace dom

namespace script {

class DomWorld;

// Whether `owner` is a document or a shadow root (has a list to adopt
// into).
bool CanAdoptSheets(const dom::Node* owner);

// The sheets of `owner`'s list that `world` sees, in order.
std::vector<dom::StyleSheet*> VisibleAdoptedSheets(const DomWorld& world, const dom::Node& owner);

// Replaces the `delete_count` sheets from `start` of what `world` sees of
// `owner`'s list (both clamped to it) with `sheets`, as one change. Each
// sheet must have been constructed (new CSSStyleSheet) for `owner`'s
// document: otherwise nothing changes, a NotAllowedError is thrown and
// false returned.
[[nodiscard]] bool EditAdoptedSheets(JSContext* cx, const DomWorld& world, dom::Node& owner,
                                     size_t start, size_t delete_count,
                                     std::span<const scoped_refptr<dom::StyleSheet>> sheets);

}  // namespace script

#endif  // RENDERER_BINDINGS_ADOPTED_STYLE_SHEETS_H_
