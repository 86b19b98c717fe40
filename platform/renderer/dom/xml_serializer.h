// The XML serialisation of a node (XMLSerializer, and innerHTML and
// outerHTML of an XML document's nodes), as the DOM Parsing standard
// writes it: each element under the prefix its namespace has in scope, or
// its own prefix declared where it is first needed, or the namespace as
// the default one ("xmlns"); attributes of a namespace no prefix stands
// for get a generated one ("ns1"); HTML elements with no children close
// as "<br />", others as "<x/>"; text escapes &, < and >, attribute values
// also ", tab, line feed and carriage return. The well-formedness checks
// are not made (XMLSerializer's mode): a name or text that XML cannot hold
// is written as it is.
//
// The walk keeps an explicit stack, not one native frame per level: a tree
// a script built a million levels deep serialises as any other.
//
// Pure function of the tree; on the tree's thread.
#ifndef RENDERER_DOM_XML_SERIALIZER_H_
#define RENDERER_DOM_XML_SERIALIZER_H_

#include <string>

namespace dom {

class Node;

// `node` itself and what it holds (a document or a fragment: its children).
std::string SerializeXml(const Node& node);
// Each child of `node` serialised as SerializeXml serialises it, in order
// (innerHTML of an XML document's element).
std::string SerializeXmlChildren(const Node& node);

}  // namespace dom

#endif  // RENDERER_DOM_XML_SERIALIZER_H_
