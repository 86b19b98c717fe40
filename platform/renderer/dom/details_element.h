// A details element's name group: details of one tree that share a
// non-empty name make an exclusive accordion, at most one of them open.
// Opening one closes the other; one that joins a group (by its name, or by
// being inserted, the parser's among them) already holding an open member
// closes itself. Closing is the removal of the open attribute, so each
// closed element hears of it as of any change of the attribute.
//
// Lives on its renderer's main thread.
#ifndef RENDERER_DOM_DETAILS_ELEMENT_H_
#define RENDERER_DOM_DETAILS_ELEMENT_H_

#include <optional>
#include <string>
#include <string_view>

namespace dom {

class Element;

// After an attribute of `element` changed (`old_value`: none when it was
// absent); nothing for an element that is no HTML details.
void DetailsAttributeChanged(Element& element, std::string_view name,
                             const std::optional<std::string>& old_value);
// After `element` was inserted, or the subtree it is in: nothing for an
// element that is no HTML details.
void DetailsInserted(Element& element);
// Whether `element` is its parent details' summary: the first summary child
// of an HTML details (the one that opens it, and takes focus).
bool IsDetailsSummary(const Element& element);

}  // namespace dom

#endif  // RENDERER_DOM_DETAILS_ELEMENT_H_
