// The HTML fragment serialisation of a node's children (innerHTML) or of
// the node itself (outerHTML), as HTML5 writes it: attribute values in
// double quotes with &, " and U+00A0 escaped; text with &, <, > and U+00A0
// escaped, except inside raw-text elements (script, style, xmp, iframe,
// noembed, noframes, noscript, plaintext), whose text is written as is;
// comments as <!--data-->; void elements without an end tag.
//
// The walk keeps no native stack per tree level: a tree a script built a
// million levels deep serialises as any other, in time and memory linear
// in the output.
//
// Pure function of the tree; on the tree's thread.
#ifndef RENDERER_DOM_HTML_SERIALIZER_H_
#define RENDERER_DOM_HTML_SERIALIZER_H_

#include <string>

namespace dom {

class Element;
class Node;

enum class SerializationRoot {
  kChildrenOnly,  // innerHTML
  kIncludeNode,   // outerHTML
};

std::string SerializeHtml(const Node& node, SerializationRoot root);

// Whether an element is written with no end tag (and, as XML, closes at
// once when empty): the HTML void elements and the legacy ones HTML
// serialises so (basefont, bgsound, frame, keygen, param).
bool SerializesAsVoid(const Element& element);

}  // namespace dom

#endif  // RENDERER_DOM_HTML_SERIALIZER_H_
