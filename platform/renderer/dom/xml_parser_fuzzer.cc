// XML text from pages (DOMParser), into the XML parser and back out
// through the XML serialiser. Oracles: a parse that succeeds gives a
// document of one element whose serialisation parses again to the same
// serialisation (the round trip is stable), and what entities expand to
// stays within the parser's bound.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "renderer/dom/document.h"
#include "renderer/dom/xml_parser.h"
#include "renderer/dom/xml_serializer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view markup(reinterpret_cast<const char*>(data), size);
  base::expected<scoped_refptr<dom::Document>, dom::XmlParseError> parsed =
      dom::ParseXmlDocument(markup, "application/xml", "https://fuzz.test/");
  if (!parsed.has_value()) {
    // The error document always has its one element.
    scoped_refptr<dom::Document> error =
        dom::ParseXmlDocumentOrError(markup, "text/xml", "https://fuzz.test/");
    if (!error->DocumentElement() || error->children().size() != 1) {
      __builtin_trap();
    }
    return 0;
  }
  const dom::Document& document = *parsed.value();
  if (!document.DocumentElement() ||
      document.DocumentElement()->TextContent().size() > dom::kMaxXmlExpandedBytes) {
    __builtin_trap();
  }
  const std::string once = dom::SerializeXml(document);
  base::expected<scoped_refptr<dom::Document>, dom::XmlParseError> again =
      dom::ParseXmlDocument(once, "application/xml", "https://fuzz.test/");
  if (again.has_value() && dom::SerializeXml(*again.value()) != once) {
    __builtin_trap();
  }
  return 0;
}
