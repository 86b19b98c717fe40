// Writing CSS values back as text: identifiers and strings with the standard
// escaping, and token sequences in a form that tokenizes back to the same
// tokens (an empty comment separates two tokens that would otherwise merge).
//
// Pure functions: no state, safe on any thread.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_CSS_CSS_SERIALIZER_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_CSS_CSS_SERIALIZER_H_

#include <span>
#include <string>
#include <string_view>

#include "components/talvex_shields/engine/css/css_tokenizer.h"

namespace adblock::css {

// Appends `utf8` as a CSS identifier, escaping what would not read back as
// the same identifier (a leading digit, a lone "-", controls, punctuation).
void serialize_identifier(std::string_view utf8, std::string& out);

// Appends `utf8` as a double-quoted CSS string.
void serialize_string(std::string_view utf8, std::string& out);

// Appends one token's text (a function token includes its "(").
void serialize_token(const Token& token, std::string& out);

// Appends a token sequence; inserts "/**/" between two tokens that would
// tokenize as one.
void serialize_tokens(std::span<const Token> tokens, std::string& out);

}  // namespace adblock::css

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_CSS_CSS_SERIALIZER_H_
