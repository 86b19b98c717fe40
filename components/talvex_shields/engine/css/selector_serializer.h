// Writes a parsed selector list back as CSS text in one canonical form:
// members joined by ", ", combinators as " > ", " + ", " ~ " and one space,
// names as CSS identifiers, attribute values as double-quoted strings, An+B
// in its shortest form, standard pseudo-classes in lower case.
//
// Every name is written with identifier escaping, so that no text that came
// from a name (a "}" or ";" written as an escape, say) can end the selector
// or the rule it is placed in.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_CSS_SELECTOR_SERIALIZER_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_CSS_SELECTOR_SERIALIZER_H_

#include <string>

#include "components/talvex_shields/engine/css/selector.h"

namespace adblock::css {

void serialize_selector_list(const SelectorList& list, std::string& out);
void serialize_compound_selector(const CompoundSelector& compound,
                                 std::string& out);

// The An+B value in its shortest form ("2n+1", "-n", "5").
void serialize_anb(int32_t a, int32_t b, std::string& out);

}  // namespace adblock::css

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_CSS_SELECTOR_SERIALIZER_H_
