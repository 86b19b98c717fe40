#include "renderer/dom/xml_parser.h"

#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/dom/xml_serializer.h"

namespace dom {
namespace {

base::expected<scoped_refptr<Document>, XmlParseError> ParseXml(std::string_view markup) {
  return ParseXmlDocument(markup, "application/xml", "https://site.test/");
}

// The document as XML again, or "error:" and the error's position.
std::string Reparsed(std::string_view markup) {
  base::expected<scoped_refptr<Document>, XmlParseError> parsed = ParseXml(markup);
  if (!parsed.has_value()) {
    return "error:" + std::to_string(parsed.error().line) + ":" +
           std::to_string(parsed.error().column);
  }
  return SerializeXml(*parsed.value());
}

// Names, namespaces and entities as the tree keeps them: the element's
// namespace and prefix, an attribute's, the declarations as xmlns
// attributes, the internal entity expanded in text and in an attribute.
TEST(XmlParserTest, NamesNamespacesAndEntitiesReachTheTree) {
  base::expected<scoped_refptr<Document>, XmlParseError> parsed = ParseXml(
      "<?xml version='1.0'?><!DOCTYPE r [<!ENTITY e 'v&#38;amp;'>]>"
      "<r xmlns='urn:d' xmlns:p='urn:p' p:a='&e;' b='&lt;&#x41;'><p:c>&e;<![CDATA[<x>]]></p:c>"
      "<?pi some data?><!--note--><q xmlns=''/></r>");
  ASSERT_TRUE(parsed.has_value()) << parsed.error().message;
  const Document& document = *parsed.value();
  ASSERT_TRUE(document.Doctype());
  EXPECT_EQ(document.Doctype()->name(), "r");
  const Element* root = document.DocumentElement();
  ASSERT_TRUE(root);
  EXPECT_EQ(root->namespace_uri(), "urn:d");
  EXPECT_FALSE(root->prefix());
  ASSERT_EQ(root->attributes().size(), 4u);
  EXPECT_EQ(root->AttributeName(0).ns, kXmlnsNamespaceUri);
  EXPECT_EQ(root->AttributeName(1).prefix, "xmlns");
  EXPECT_EQ(root->AttributeName(2).ns, "urn:p");
  EXPECT_EQ(root->AttributeName(2).local_name, "a");
  EXPECT_EQ(root->attributes()[2].second, "v&");
  EXPECT_EQ(root->attributes()[3].second, "<A");
  EXPECT_FALSE(root->AttributeName(3).ns);
  const Element* c = root->FirstElementChild();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->namespace_uri(), "urn:p");
  EXPECT_EQ(c->prefix(), "p");
  EXPECT_EQ(c->tag_name(), "c");
  ASSERT_EQ(c->children().size(), 2u);
  EXPECT_EQ(c->children()[0]->data(), "v&");
  EXPECT_EQ(c->children()[1]->type(), Node::Type::kCDataSection);
  EXPECT_EQ(c->children()[1]->data(), "<x>");
  ASSERT_EQ(root->children().size(), 4u);
  EXPECT_EQ(root->children()[1]->type(), Node::Type::kProcessingInstruction);
  EXPECT_EQ(root->children()[1]->data(), "some data");
  EXPECT_EQ(root->children()[2]->type(), Node::Type::kComment);
  EXPECT_FALSE(root->children()[3]->AsElement()->namespace_uri());
}

// Serialised, a parsed document reads back as the same text; the markup
// XML refuses is an error at its place.
TEST(XmlParserTest, DocumentsRoundTripAndErrorsHaveAPlace) {
  const struct {
    const char* markup;
    const char* expected;
  } kCases[] = {
      {"<a><b/></a>", "<a><b/></a>"},
      {"<a xmlns='urn:a' xmlns:q='urn:q'><q:b q:x='1'>t&amp;</q:b></a>",
       "<a xmlns=\"urn:a\" xmlns:q=\"urn:q\"><q:b q:x=\"1\">t&amp;</q:b></a>"},
      {"<!DOCTYPE a SYSTEM 'a.dtd'><a/>", "<!DOCTYPE a SYSTEM \"a.dtd\"><a/>"},
      {"<!--c--><a/><?p d?>", "<!--c--><a/><?p d?>"},
      {"<a>\n  <b>x</b>\n</a>", "<a>\n  <b>x</b>\n</a>"},
      {"<a v='x\ty'/>", "<a v=\"x y\"/>"},
      {"<a x='1' xmlns='urn:a' y='2' xmlns:p='urn:p'><p:b/></a>",
       "<a x=\"1\" xmlns=\"urn:a\" y=\"2\" xmlns:p=\"urn:p\"><p:b/></a>"},
      {"<?xml version='1.0' encoding='ISO-8859-1'?><a>\xC3\xA9</a>", "<a>\xC3\xA9</a>"},
      {"<a><b></a>", "error:1:11"},
      {"<a/><b/>", "error:1:5"},
      {"", "error:1:1"},
      {"<a>&nbsp;</a>", "error:1:10"},
      {"<p:a/>", "error:1:5"},
      {"<a b='1' b='2'/>", "error:1:15"},
      {"<a>\x01</a>", "error:1:4"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.markup);
    EXPECT_EQ(Reparsed(test.markup), test.expected);
  }
}

// Nothing a document names is read: an external entity, an external
// parameter entity and the external subset stay unread (the reference is
// an undefined entity, or nothing), and the file's text never shows.
TEST(XmlParserTest, NothingOutsideTheTextIsRead) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath secret = dir.GetPath().Append("secret.txt");
  const base::FilePath dtd = dir.GetPath().Append("defs.dtd");
  ASSERT_TRUE(base::WriteFile(secret, "SECRET"));
  ASSERT_TRUE(base::WriteFile(dtd, "<!ENTITY leak 'SECRET'>"));
  const std::string secret_url = "file://" + secret.value();
  const std::string dtd_url = "file://" + dtd.value();
  const std::string documents[] = {
      "<!DOCTYPE r [<!ENTITY x SYSTEM '" + secret_url + "'>]><r>&x;</r>",
      "<!DOCTYPE r [<!ENTITY x SYSTEM '" + secret_url + "'>]><r a='&x;'/>",
      "<!DOCTYPE r [<!ENTITY % p SYSTEM '" + dtd_url + "'> %p;]><r>&leak;</r>",
      "<!DOCTYPE r SYSTEM '" + dtd_url + "'><r>&leak;</r>",
      "<!DOCTYPE r [<!ENTITY % p '<!ENTITY leak \"SECRET\">'> %p;]><r>&leak;</r>",
  };
  for (const std::string& markup : documents) {
    SCOPED_TRACE(markup);
    scoped_refptr<Document> document =
        ParseXmlDocumentOrError(markup, "application/xml", "https://site.test/");
    EXPECT_EQ(SerializeXml(*document).find("SECRET"), std::string::npos);
  }
}

// Entities that expand without end, or far past the markup, stop the
// parse with an error instead of filling memory.
TEST(XmlParserTest, EntityExpansionIsBounded) {
  std::string laughs = "<!DOCTYPE r [<!ENTITY l0 'lol'>";
  for (int i = 1; i < 10; ++i) {
    laughs += "<!ENTITY l" + std::to_string(i) + " '";
    for (int j = 0; j < 10; ++j) {
      laughs += "&l" + std::to_string(i - 1) + ";";
    }
    laughs += "'>";
  }
  laughs += "]><r>&l9;</r>";
  // Each reference adds 8 KiB: about 40 MiB from 30 KiB of markup, a
  // growth no nesting shows.
  std::string wide = "<!DOCTYPE r [<!ENTITY w '" + std::string(8192, 'w') + "'>]><r>";
  for (int i = 0; i < 5000; ++i) {
    wide += "&w;";
  }
  wide += "</r>";
  for (const std::string* markup : {&laughs, &wide}) {
    base::expected<scoped_refptr<Document>, XmlParseError> parsed = ParseXml(*markup);
    ASSERT_FALSE(parsed.has_value());
    EXPECT_FALSE(parsed.error().message.empty());
  }
  // Under the bound, the same entity expands as often as it is named.
  std::string fits = "<!DOCTYPE r [<!ENTITY w '" + std::string(8192, 'w') + "'>]><r>";
  for (int i = 0; i < 100; ++i) {
    fits += "&w;";
  }
  fits += "</r>";
  base::expected<scoped_refptr<Document>, XmlParseError> parsed = ParseXml(fits);
  ASSERT_TRUE(parsed.has_value()) << parsed.error().message;
  EXPECT_EQ(parsed.value()->DocumentElement()->TextContent().size(), 819200u);
}

// Past the size limit the markup is not read; nesting past the parser's
// depth is an error, not a crash.
TEST(XmlParserTest, SizeAndDepthAreBounded) {
  std::string large = "<r>" + std::string(kMaxXmlBytes, ' ') + "</r>";
  base::expected<scoped_refptr<Document>, XmlParseError> parsed = ParseXml(large);
  ASSERT_FALSE(parsed.has_value());
  EXPECT_NE(parsed.error().message.find("longer than"), std::string::npos);

  std::string deep;
  for (int i = 0; i < 100000; ++i) {
    deep += "<d>";
  }
  EXPECT_FALSE(ParseXml(deep).has_value());
  // Closed elements too: the deepest that may be parses, one more is
  // refused at its tag.
  const auto nested = [](size_t depth) {
    std::string markup;
    for (size_t i = 0; i < depth; ++i) {
      markup += "<d>";
    }
    for (size_t i = 0; i < depth; ++i) {
      markup += "</d>";
    }
    return markup;
  };
  EXPECT_TRUE(ParseXml(nested(kMaxXmlDepth)).has_value());
  base::expected<scoped_refptr<Document>, XmlParseError> too_deep =
      ParseXml(nested(kMaxXmlDepth + 1));
  ASSERT_FALSE(too_deep.has_value());
  EXPECT_EQ(too_deep.error().message, "elements are nested deeper than 256");
  EXPECT_EQ(too_deep.error().line, 1);
  EXPECT_FALSE(ParseXml(nested(100000)).has_value());

  scoped_refptr<Document> error =
      ParseXmlDocumentOrError(deep, "image/svg+xml", "https://site.test/");
  EXPECT_EQ(error->content_type(), "image/svg+xml");
  ASSERT_TRUE(error->DocumentElement());
  EXPECT_EQ(error->DocumentElement()->namespace_uri(), kParserErrorNamespaceUri);
  EXPECT_EQ(error->children().size(), 1u);
}

}  // namespace
}  // namespace dom
