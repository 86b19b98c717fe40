/*
 * Checks names byte by byte and splits qualified names into their parts. The validity functions
 * share the character tests at the top; ValidateAndExtract applies them to the prefix and the
 * local name before it looks at the namespace, and returns either the parts or the first error it
 * meets.
 */
#include "renderer/dom/names.h"

namespace dom {
namespace {

bool IsAsciiWhitespace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool IsAsciiAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsNonAscii(char c) {
  // Where char is signed, a byte such as 0xC3 is negative and would never reach 0x80 without the
  // cast.
  return static_cast<unsigned char>(c) >= 0x80;
}

// Not empty and none of `refused` (nor white space or NUL).
bool HasNoneOf(std::string_view name, std::string_view refused) {
  if (name.empty()) {
    return false;
  }
  for (char c : name) {
    if (IsAsciiWhitespace(c) || c == '\0' || refused.find(c) != std::string_view::npos) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool IsValidNamespacePrefix(std::string_view prefix) {
  return HasNoneOf(prefix, "/>");
}

bool IsValidAttributeLocalName(std::string_view name) {
  return HasNoneOf(name, "/=>");
}

bool IsValidElementLocalName(std::string_view name) {
  if (name.empty()) {
    return false;
  }
  // A first letter selects the looser rule for the whole name: "a!" passes here, while "_a!" goes
  // on to the strict loop below and fails at the '!'.
  if (IsAsciiAlpha(name.front())) {
    return HasNoneOf(name, "/>");
  }
  if (name.front() != ':' && name.front() != '_' && !IsNonAscii(name.front())) {
    return false;
  }
  for (char c : name.substr(1)) {
    const bool fits = IsAsciiAlpha(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                      c == ':' || c == '_' || IsNonAscii(c);
    if (!fits) {
      return false;
    }
  }
  return true;
}

base::expected<QualifiedName, NameError> ValidateAndExtract(const std::optional<std::string>& ns,
                                                            std::string_view qualified_name,
                                                            NameKind kind) {
  // 1. The empty namespace is none.
  QualifiedName name;
  if (ns && !ns->empty()) {
    name.ns = ns;
  }
  // 2-4. The prefix is what comes before the first ':'.
  std::string_view local = qualified_name;
  if (const size_t colon = qualified_name.find(':'); colon != std::string_view::npos) {
    const std::string_view prefix = qualified_name.substr(0, colon);
    if (!IsValidNamespacePrefix(prefix)) {
      return base::unexpected(NameError::kInvalidCharacter);
    }
    name.prefix = std::string(prefix);
    // Later colons stay in the local name: "a:b:c" gives "a" and "b:c". "s:" leaves an empty local
    // name, which the next check refuses.
    local = qualified_name.substr(colon + 1);
  }
  // 5-7. The local name, by what it names.
  if (kind == NameKind::kAttribute ? !IsValidAttributeLocalName(local)
                                   : !IsValidElementLocalName(local)) {
    return base::unexpected(NameError::kInvalidCharacter);
  }
  name.local_name = std::string(local);
  // 8-11. The namespace agrees with the prefix.
  const bool xmlns_named = qualified_name == "xmlns" || name.prefix == "xmlns";
  // An absent namespace differs from every URI, so "xmlns" without a namespace is refused too. The
  // last condition is the reverse rule: the XMLNS namespace takes no other name, so "x" in it
  // fails.
  if ((name.prefix && !name.ns) || (name.prefix == "xml" && name.ns != kXmlNamespaceUri) ||
      (xmlns_named && name.ns != kXmlnsNamespaceUri) ||
      (name.ns == kXmlnsNamespaceUri && !xmlns_named)) {
    return base::unexpected(NameError::kNamespace);
  }
  return name;
}

std::string QualifiedNameText(const QualifiedName& name) {
  return name.prefix ? *name.prefix + ":" + name.local_name : name.local_name;
}

}  // namespace dom
