/*
 * Table-driven tests of the name rules: the first runs each name through both local name checks,
 * the second runs qualified names through ValidateAndExtract and compares the outcome as one
 * string. Each row is traced by its name or label, so a failure says which row it came from.
 */
#include "renderer/dom/names.h"

#include <optional>
#include <string>

#include "gtest/gtest.h"

namespace dom {
namespace {

// Each row gives the expected answer for an element and for an attribute. The rows where the two
// differ matter most: "a=b" is refused only as an attribute, "1a" and "@click" only as elements.
TEST(NamesTest, LocalNamesFollowTheirKindsRules) {
  struct Row {
    const char* name;
    bool element;
    bool attribute;
  };
  const Row kRows[] = {
      {"div", true, true},
      {"my-element", true, true},
      {"data-x", true, true},
      {"", false, false},
      {"data-bad name", false, false},
      {"a\tb", false, false},
      {"a\nb", false, false},
      {"a\fb", false, false},
      {"a/b", false, false},
      {"a>b", false, false},
      {"a=b", true, false},
      {"a<b", true, true},
      {"a\"b", true, true},
      // Pages' framework attributes: not XML names, but valid names.
      {"@click", false, true},
      {":class", true, true},
      {"1a", false, true},
      {"_x", true, true},
      {"-x", false, true},
      {"x.y:z_w-1", true, true},
      {"\xc3\xa9t\xc3\xa9", true, true},  // été
      {"_a!", false, true},
      {"a!", true, true},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(IsValidElementLocalName(row.name), row.element);
    EXPECT_EQ(IsValidAttributeLocalName(row.name), row.attribute);
  }
  // Built with an explicit length, since a plain C string would end at the NUL and test just "a".
  // For the same reason these cases cannot be rows of the table above.
  EXPECT_FALSE(IsValidAttributeLocalName(std::string("a\0b", 3)));
  EXPECT_FALSE(IsValidElementLocalName(std::string("a\0b", 3)));
}

TEST(NamesTest, QualifiedNamesSplitAtTheFirstColonAndAgreeWithTheirNamespace) {
  const std::optional<std::string> kNone;
  // Stands for any namespace that is neither the XML nor the XMLNS one.
  const std::optional<std::string> kSvg("http://www.w3.org/2000/svg");
  const std::optional<std::string> kXml(kXmlNamespaceUri);
  const std::optional<std::string> kXmlns(kXmlnsNamespaceUri);
  struct Row {
    const char* label;
    std::optional<std::string> ns;
    const char* qualified;
    NameKind kind;
    // "prefix|local", or the refusal.
    const char* expected;
  };
  // The two "s:1x" rows differ only in kind, which shows that `kind` selects the local name rule:
  // a leading digit is refused for an element and kept for an attribute.
  const Row kRows[] = {
      {"plain", kNone, "x", NameKind::kAttribute, "|x"},
      {"empty namespace is none", std::optional<std::string>(""), "x", NameKind::kAttribute, "|x"},
      {"prefixed", kSvg, "s:rect", NameKind::kElement, "s|rect"},
      {"second colon stays in the local name", kSvg, "a:b:c", NameKind::kAttribute, "a|b:c"},
      {"prefix without namespace", kNone, "s:rect", NameKind::kElement, "namespace"},
      {"xml prefix, xml namespace", kXml, "xml:lang", NameKind::kAttribute, "xml|lang"},
      {"xml prefix, other namespace", kSvg, "xml:lang", NameKind::kAttribute, "namespace"},
      {"xmlns name", kXmlns, "xmlns", NameKind::kAttribute, "|xmlns"},
      {"xmlns prefix", kXmlns, "xmlns:s", NameKind::kAttribute, "xmlns|s"},
      {"xmlns name, other namespace", kSvg, "xmlns", NameKind::kAttribute, "namespace"},
      {"xmlns namespace, other name", kXmlns, "x", NameKind::kAttribute, "namespace"},
      {"empty prefix", kSvg, ":x", NameKind::kAttribute, "character"},
      {"empty local name", kSvg, "s:", NameKind::kAttribute, "character"},
      {"space in the prefix", kSvg, "a b:c", NameKind::kAttribute, "character"},
      {"element local name rules", kSvg, "s:1x", NameKind::kElement, "character"},
      {"attribute local name rules", kSvg, "s:1x", NameKind::kAttribute, "s|1x"},
      {"empty", kNone, "", NameKind::kElement, "character"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.label);
    base::expected<QualifiedName, NameError> result =
        ValidateAndExtract(row.ns, row.qualified, row.kind);
    std::string got;
    if (!result.has_value()) {
      got = result.error() == NameError::kNamespace ? "namespace" : "character";
    } else {
      // A missing prefix is written as nothing before the bar, as in "|x". It cannot be confused
      // with an empty prefix, because that is refused as a character error.
      got = result.value().prefix.value_or("") + "|" + result.value().local_name;
      // The row with an empty namespace expects none in the result, so presence is compared with
      // "given and not empty" and not with presence in the row alone.
      EXPECT_EQ(result.value().ns.has_value(), row.ns.has_value() && !row.ns->empty());
    }
    EXPECT_EQ(got, row.expected);
  }
}

}  // namespace
}  // namespace dom
