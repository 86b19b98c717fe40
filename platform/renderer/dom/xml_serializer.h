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
#include <string_view>

namespace dom {

class Node;

// Where escaped text goes: text escapes &, < and >; an attribute value
// also ", tab, line feed and carriage return (as character references,
// which a parser reads back as they were, where a literal tab or line
// break in an attribute value would be read as a space).
enum class XmlText { kText, kAttributeValue };
void AppendEscapedXml(std::string_view text, XmlText kind, std::string& out);
// ` name="value"`, the value escaped as an attribute value.
void AppendXmlAttribute(std::string_view name, std::string_view value, std::string& out);

// `node` itself and what it holds (a document or a fragment: its children).
std::string SerializeXml(const Node& node);
// Each child of `node` serialised as SerializeXml serialises it, in order
// (innerHTML of an XML document's element).
std::string SerializeXmlChildren(const Node& node);

}  // namespace dom

#endif  // RENDERER_DOM_XML_SERIALIZER_H_
