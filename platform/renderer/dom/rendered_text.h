// An element's text as it is shown (innerText and outerText), read from
// its computed styles without a layout, and the edits their setters make.

#ifndef RENDERER_DOM_RENDERED_TEXT_H_
#define RENDERER_DOM_RENDERED_TEXT_H_

#include <string>
#include <string_view>

#include "base/memory/scoped_refptr.h"

namespace dom {

class Element;
class Node;

// innerText's getter: the text of what is displayed, white space collapsed
// as its `white-space` says, a line break for <br> and around each block,
// two around a paragraph, a tab between table cells; text under
// `display: none` or `visibility: hidden` left out. An element that is not
// being rendered (out of the document, or not displayed) gives its
// textContent.
std::string RenderedText(const Element& element);

// The nodes `text` is shown as: its lines as text nodes, a <br> between
// them (CR LF, CR and LF each break a line), in a fragment of the
// element's document.
scoped_refptr<Node> RenderedTextFragment(const Element& element, std::string_view text);

// innerText's setter: the element's children become `text`'s nodes.
void SetRenderedText(Element& element, std::string_view text);

// outerText's setter: the element itself is replaced by `text`'s nodes,
// the text beside them joined to its neighbouring text. False when the
// element has no parent (nothing is changed).
bool ReplaceWithRenderedText(Element& element, std::string_view text);

}  // namespace dom

#endif  // RENDERER_DOM_RENDERED_TEXT_H_
