/*
 * Turns a parsed selector list into text by walking it from the list to its complex selectors,
 * their compounds and then the simple selectors. The walk is recursive, because :not(), :is() and
 * :where() hold lists and :host() and ::slotted() hold a compound. Output is appended to the
 * caller's string, so earlier content stays and nested calls share one buffer.
 */
#include "components/talvex_shields/engine/css/selector_serializer.h"

#include "components/talvex_shields/engine/css/css_serializer.h"

namespace adblock::css {

namespace {

// An unspecified namespace and an explicit empty one must stay apart: the first writes nothing, as
// in "a", the second a bare bar, as in "|a". The prefix is read only for kPrefix.
void SerializeNamespace(NamespaceConstraint ns, const std::string& prefix,
                        std::string& out) {
  switch (ns) {
    case NamespaceConstraint::kUnspecified:
      return;
    case NamespaceConstraint::kAny:
      out += "*|";
      return;
    case NamespaceConstraint::kNone:
      out += "|";
      return;
    case NamespaceConstraint::kPrefix:
      serialize_identifier(prefix, out);
      out += "|";
      return;
  }
}

const char* MatcherText(AttributeMatcher matcher) {
  switch (matcher) {
    case AttributeMatcher::kExists:
      return "";
    case AttributeMatcher::kEquals:
      return "=";
    case AttributeMatcher::kIncludes:
      return "~=";
    case AttributeMatcher::kDashMatch:
      return "|=";
    case AttributeMatcher::kPrefix:
      return "^=";
    case AttributeMatcher::kSuffix:
      return "$=";
    case AttributeMatcher::kSubstring:
      return "*=";
  }
  // Reached only for a value outside the enumerators. With no default label, a compiler that
  // checks switches can still report an enumerator left out.
  return "";
}

const char* CombinatorText(Combinator combinator) {
  switch (combinator) {
    case Combinator::kDescendant:
      return " ";
    case Combinator::kChild:
      return " > ";
    case Combinator::kNextSibling:
      return " + ";
    case Combinator::kSubsequentSibling:
      return " ~ ";
  }
  return " ";
}

void SerializeSimple(const SimpleSelector& s, std::string& out) {
  using Kind = SimpleSelector::Kind;
  switch (s.kind) {
    case Kind::kType:
      // For type and universal selectors, value holds the namespace prefix.
      SerializeNamespace(s.ns, s.value, out);
      serialize_identifier(s.name, out);
      return;
    case Kind::kUniversal:
      SerializeNamespace(s.ns, s.value, out);
      out += "*";
      return;
    case Kind::kId:
      out += "#";
      serialize_identifier(s.name, out);
      return;
    case Kind::kClass:
      out += ".";
      serialize_identifier(s.name, out);
      return;
    case Kind::kAttribute:
      out += "[";
      // Here value holds the attribute's value, so it must not be passed as a prefix.
      SerializeNamespace(s.ns, std::string(), out);
      serialize_identifier(s.name, out);
      if (s.matcher != AttributeMatcher::kExists) {
        out += MatcherText(s.matcher);
        serialize_string(s.value, out);
        // A zero flag means that none was given; otherwise "[a=b S]" ends as [a="b" s].
        if (s.case_flag) {
          out += " ";
          out.push_back(s.case_flag);
        }
      }
      out += "]";
      return;
    case Kind::kPseudoClass:
      out += ":";
      // The name goes out as stored, so ":FIRST-CHILD" becomes lower case before it gets here.
      out += s.name;
      return;
    case Kind::kNth:
      out += ":";
      out += s.name;
      out += "(";
      serialize_anb(s.a, s.b, out);
      out += ")";
      return;
    case Kind::kNot:
    case Kind::kIs:
    case Kind::kWhere:
      out += s.kind == Kind::kNot ? ":not(" : s.kind == Kind::kIs ? ":is(" :
                                                                    ":where(";
      serialize_selector_list(s.selectors, out);
      out += ")";
      return;
    case Kind::kHost:
      out += ":host";
      // An empty compound stands for plain ":host", which takes no parentheses.
      if (!s.compound.empty()) {
        out += "(";
        serialize_compound_selector(s.compound, out);
        out += ")";
      }
      return;
    case Kind::kCustomPseudoClass:
    case Kind::kCustomPseudoElement:
      out += s.kind == Kind::kCustomPseudoClass ? ":" : "::";
      serialize_identifier(s.name, out);
      if (s.arguments) {
        out += "(";
        // Written verbatim, unlike the name, so the stored text must already be valid CSS.
        out += *s.arguments;
        out += ")";
      }
      return;
    case Kind::kPart:
      out += "::part(";
      for (size_t i = 0; i < s.names.size(); ++i) {
        if (i > 0) out += " ";
        serialize_identifier(s.names[i], out);
      }
      out += ")";
      return;
    case Kind::kSlotted:
      out += "::slotted(";
      serialize_compound_selector(s.compound, out);
      out += ")";
      return;
  }
}

}  // namespace

void serialize_anb(int32_t a, int32_t b, std::string& out) {
  // With a step of 0 the offset is always written, even when it is 0, since the result would
  // otherwise be empty.
  if (a == 0) {
    out += std::to_string(b);
    return;
  }
  if (a == 1) {
    out += "n";
  } else if (a == -1) {
    out += "-n";
  } else {
    out += std::to_string(a);
    out += "n";
  }
  // std::to_string supplies the minus sign but no plus: (2, 1) gives "2n+1", (5, -1) gives "5n-1",
  // and a zero offset adds nothing.
  if (b > 0) {
    out += "+";
    out += std::to_string(b);
  } else if (b < 0) {
    out += std::to_string(b);
  }
}

void serialize_compound_selector(const CompoundSelector& compound,
                                 std::string& out) {
  // Nothing may be written between the parts, as a space would read as a descendant combinator.
  for (const SimpleSelector& simple : compound) SerializeSimple(simple, out);
}

void serialize_selector_list(const SelectorList& list, std::string& out) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0) out += ", ";
    const ComplexSelector& complex = list[i];
    for (size_t k = 0; k < complex.compounds.size(); ++k) {
      // combinators[k - 1] joins compounds k - 1 and k, so there must be at least one combinator
      // fewer than compounds. "a+b~c" has three compounds and two combinators.
      if (k > 0) out += CombinatorText(complex.combinators[k - 1]);
      serialize_compound_selector(complex.compounds[k], out);
    }
  }
}

}  // namespace adblock::css
