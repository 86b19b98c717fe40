// The JSON schemas of the product's extension API namespaces, in the
// platform's schema format: the core layer's (zelkoTalk, zelkoTheme, ipfs)
// and the product layer's (zelkoShields, zelkoWallet, talvexTheme).
#ifndef BROWSER_EXTENSIONS_ZELKO_API_SCHEMAS_H_
#define BROWSER_EXTENSIONS_ZELKO_API_SCHEMAS_H_

#include <string_view>

namespace zelko_extensions {

// The schema text of a core namespace; empty for any other name.
std::string_view GetZelkoGeneratedSchema(std::string_view name);
bool IsZelkoGeneratedSchema(std::string_view name);
// The same for the product layer's namespaces.
std::string_view GetTalvexGeneratedSchema(std::string_view name);
bool IsTalvexGeneratedSchema(std::string_view name);

}  // namespace zelko_extensions

#endif  // BROWSER_EXTENSIONS_ZELKO_API_SCHEMAS_H_
