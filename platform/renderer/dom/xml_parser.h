// Parses XML text (what a page hands DOMParser) into a new XML document of
// the renderer's tree: namespaces (prefixes and default namespaces) as the
// Namespaces in XML rules give them, the five predefined entities,
// character references and the internal entities the document's own
// doctype declares, CDATA sections, processing instructions, comments and
// the doctype (its name and identifiers). libxml2 reads the text through
// its SAX2 interface; its tree is never built, and our nodes are made as
// its events come, so no native stack grows with the depth.
//
// Safety: nothing is ever loaded. External entities and parameter
// entities are never declared (a reference to one is an undefined entity),
// the external subset is not read and the network is off. Limits, with
// their behaviour at the limit (each an error, as a well-formedness error
// is):
//   - markup past kMaxXmlBytes is refused before it is read;
//   - text, attribute values and names that entities expand to past
//     kMaxXmlExpandedBytes in all stop the parse (markup of no entities
//     never comes near: it holds no more than kMaxXmlBytes of them);
//   - elements nested deeper than kMaxXmlDepth stop it (libxml2's own
//     limit holds only for the trees it builds itself).
//
// Pure function of its input; safe on any thread.
#ifndef RENDERER_DOM_XML_PARSER_H_
#define RENDERER_DOM_XML_PARSER_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "base/memory/scoped_refptr.h"
#include "base/types/expected.h"

namespace dom {

class Document;
class Element;
class Node;

inline constexpr size_t kMaxXmlBytes = 16u << 20;
inline constexpr size_t kMaxXmlExpandedBytes = 32u << 20;
inline constexpr size_t kMaxXmlDepth = 256;

// Where and why a parse failed: the line and column (from 1) of the error,
// and what is wrong, in one line.
struct XmlParseError {
  int line = 0;
  int column = 0;
  std::string message;
};

// The document of `markup` (UTF-8; an encoding its declaration names is
// ignored, as the text is decoded already), of MIME type `content_type`,
// at `url`; or the first error. The document is complete and inert.
[[nodiscard]] base::expected<scoped_refptr<Document>, XmlParseError> ParseXmlDocument(
    std::string_view markup, std::string content_type, std::string url);

// innerHTML's and outerHTML's setters in an XML document: `markup` as the
// content of `context` (its namespaces in scope, as declared on it and
// around it), as a new fragment of `document`; or the first error (the
// page gets a SyntaxError). Only the predefined entities are known.
[[nodiscard]] base::expected<scoped_refptr<Node>, XmlParseError> ParseXmlFragment(
    Document* document, std::string_view markup, const Element* context);

// What DOMParser gives for XML: the parsed document, or, for markup that
// is not well-formed (or past a limit), a document of `content_type`
// whose only child is a parsererror element in kParserErrorNamespaceUri
// holding "line:column: message".
inline constexpr char kParserErrorNamespaceUri[] =
    "http://www.mozilla.org/newlayout/xml/parsererror.xml";
scoped_refptr<Document> ParseXmlDocumentOrError(std::string_view markup,
                                                std::string content_type, std::string url);

}  // namespace dom

#endif  // RENDERER_DOM_XML_PARSER_H_
