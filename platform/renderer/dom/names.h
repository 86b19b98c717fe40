// The names a page may give elements and attributes it makes (createElement,
// setAttribute, the *NS methods): which are valid, and how a qualified name
// splits into its prefix and local name against its namespace. The parser
// keeps whatever names markup has; only names from scripts are checked here.
//
// Pure functions over UTF-8 text: any byte of 0x80 or more is part of a code
// point of U+0080 or more, which every rule below accepts where it accepts
// non-ASCII at all.
#ifndef RENDERER_DOM_NAMES_H_
#define RENDERER_DOM_NAMES_H_

#include <optional>
#include <string>
#include <string_view>

#include "base/types/expected.h"

namespace dom {

inline constexpr char kHtmlNamespaceUri[] = "http://www.w3.org/1999/xhtml";
inline constexpr char kSvgNamespaceUri[] = "http://www.w3.org/2000/svg";
inline constexpr char kMathMlNamespaceUri[] = "http://www.w3.org/1998/Math/MathML";
inline constexpr char kXlinkNamespaceUri[] = "http://www.w3.org/1999/xlink";
inline constexpr char kXmlNamespaceUri[] = "http://www.w3.org/XML/1998/namespace";
inline constexpr char kXmlnsNamespaceUri[] = "http://www.w3.org/2000/xmlns/";

// Not empty, and none of ASCII white space, NUL, '/' or '>'.
bool IsValidNamespacePrefix(std::string_view prefix);
// Not empty, and none of ASCII white space, NUL, '/', '=' or '>'.
bool IsValidAttributeLocalName(std::string_view name);
// Not empty; one that starts with an ASCII letter has none of ASCII white
// space, NUL, '/' or '>'; any other starts with ':', '_' or non-ASCII and
// goes on with ASCII letters and digits, '-', '.', ':', '_' or non-ASCII.
bool IsValidElementLocalName(std::string_view name);

// What a qualified name names: an element or an attribute (whose local
// names follow different rules).
enum class NameKind { kElement, kAttribute };

// Why a qualified name is refused, as the DOMException a page gets.
enum class NameError {
  kInvalidCharacter,  // the prefix or the local name is not valid
  kNamespace,         // prefix and namespace disagree (xml, xmlns, none)
};

struct QualifiedName {
  std::optional<std::string> ns;  // null for "" too
  std::optional<std::string> prefix;
  std::string local_name;
};

// Splits `qualified_name` at its first ':' (prefix, local name) and checks
// both, then the namespace: a prefix needs a namespace, "xml" needs the XML
// namespace, "xmlns" (as prefix or name) exactly the XMLNS namespace.
[[nodiscard]] base::expected<QualifiedName, NameError> ValidateAndExtract(
    const std::optional<std::string>& ns, std::string_view qualified_name, NameKind kind);

// prefix:local, or the local name alone.
std::string QualifiedNameText(const QualifiedName& name);

}  // namespace dom

#endif  // RENDERER_DOM_NAMES_H_
