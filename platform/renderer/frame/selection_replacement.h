// What the browser's "replace the selection" does in a document: the
// user's text goes where the user edits, as typing it would, without any
// paste event the page could refuse (the page still hears `input`).
//
// Renderer main thread.
#ifndef RENDERER_FRAME_SELECTION_REPLACEMENT_H_
#define RENDERER_FRAME_SELECTION_REPLACEMENT_H_

#include <string_view>

namespace dom {
class Document;
class Element;
}  // namespace dom

namespace content {

// An input, a textarea, or an element whose contenteditable is not
// "false".
bool IsEditableElement(const dom::Element& element);

// Replaces the selection inside `target` (editable, in `document`) by
// `text`:
//  - a text control: the selected run of its value when the document's
//    selection lies in the control's own text and the page has not changed
//    the value; otherwise `text` goes at the end of the value (there is no
//    caret here to place it at);
//  - another editable element: the selected run of its text nodes when the
//    selection lies inside it (the rest of those nodes' text kept, the text
//    in the first), otherwise a new text node at its end.
// The selection is cleared after. False (and nothing changes) when
// `target` is not editable or not in `document`'s tree.
bool ReplaceSelectionIn(dom::Document& document, dom::Element& target, std::string_view text);

}  // namespace content

#endif  // RENDERER_FRAME_SELECTION_REPLACEMENT_H_
