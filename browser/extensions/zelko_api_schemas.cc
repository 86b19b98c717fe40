/*
 * Holds the JSON schemas of the extension API namespaces as compile-time strings and finds them by
 * namespace name. Each layer has its own sorted table of name and schema pairs; a Get function
 * passes its layer's table to Find, which does a binary search, and the matching Is function only
 * asks whether Get returned any text. An empty view is thus the sole sign of an unknown name, so a
 * table entry must never have empty text. The views point into static storage, stay valid while
 * the program runs and can be read from any thread.
 */
#include "browser/extensions/zelko_api_schemas.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zelko_extensions {
namespace {

// The raw literal ends only at its )schema" delimiter, so quotes and parentheses in the JSON need
// no escapes. Every function here answers through a callback, and does_not_support_promises rules
// out the promise form, with the reason as its value. Lists and settings are declared as plain
// strings, so the schema describes no structure inside them. Reply types differ between
// neighbours: addIpnsKey and removeIpnsKey give a string, rotateKey a boolean, and getConfig two
// values. Function names must agree with the rows in zelko_api_features.cc, where "ipfs.launch"
// stands for launch here.
constexpr char kIpfsSchema[] = R"schema([{"namespace": "ipfs", "types": [],
 "functions": [
  {"name": "getIpnsKeysList", "type": "function", "parameters": [], "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "keys", "type": "string"}], "does_not_support_promises": "Requires refactoring"}},
  {"name": "getIpfsPeersList", "type": "function", "parameters": [], "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "peers", "type": "string"}], "does_not_support_promises": "Requires refactoring"}},
  {"name": "removeIpfsPeer", "type": "function", "parameters": [{"name": "id", "type": "string"}, {"name": "address", "type": "string"}], "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "success", "type": "boolean"}], "does_not_support_promises": "Requires refactoring"}},
  {"name": "addIpfsPeer", "type": "function", "parameters": [{"name": "value", "type": "string"}], "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "success", "type": "boolean"}], "does_not_support_promises": "Requires refactoring"}},
  {"name": "addIpnsKey", "type": "function", "parameters": [{"name": "name", "type": "string"}], "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "result", "type": "string"}], "does_not_support_promises": "Requires refactoring"}},
  {"name": "rotateKey", "type": "function", "parameters": [{"name": "name", "type": "string"}], "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "result", "type": "boolean"}], "does_not_support_promises": "Requires refactoring"}},
  {"name": "removeIpnsKey", "type": "function", "parameters": [{"name": "name", "type": "string"}], "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "result", "type": "string"}], "does_not_support_promises": "Requires refactoring"}},
  {"name": "getResolveMethodList", "type": "function", "parameters": [], "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "types", "type": "string"}], "does_not_support_promises": "Requires refactoring"}},
  {"name": "getIPFSEnabled", "type": "function", "parameters": [], "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "enabled", "type": "boolean"}], "does_not_support_promises": "Requires refactoring"}},
  {"name": "getResolveMethodType", "type": "function", "parameters": [], "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "type", "type": "string"}], "does_not_support_promises": "Requires refactoring"}},
  {"name": "launch", "type": "function", "parameters": [], "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "success", "type": "boolean"}], "does_not_support_promises": "Requires refactoring"}},
  {"name": "shutdown", "type": "function", "parameters": [], "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "success", "type": "boolean"}], "does_not_support_promises": "Requires refactoring"}},
  {"name": "getConfig", "type": "function", "parameters": [], "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "success", "type": "boolean"}, {"name": "path", "type": "string"}], "does_not_support_promises": "Multi-parameter callback"}},
  {"name": "getExecutableAvailable", "type": "function", "parameters": [], "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "available", "type": "boolean"}], "does_not_support_promises": "Requires refactoring"}},
  {"name": "resolveIPFSURI", "type": "function", "parameters": [{"name": "uri", "type": "string"}], "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "gateway", "type": "string"}], "does_not_support_promises": "Requires refactoring"}},
  {"name": "validateGatewayUrl", "type": "function", "parameters": [{"name": "url", "type": "string"}], "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "result", "type": "boolean"}], "does_not_support_promises": "Requires refactoring"}},
  {"name": "getSettings", "type": "function", "parameters": [], "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "settings", "type": "string"}], "does_not_support_promises": "Requires refactoring"}},
  {"name": "setResolveMethod", "type": "function", "parameters": [{"name": "resolve_method", "type": "string"}], "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "status", "type": "boolean"}], "does_not_support_promises": "Requires refactoring"}},
  {"name": "setPublicGateway", "type": "function", "parameters": [{"name": "url", "type": "string"}], "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "status", "type": "boolean"}], "does_not_support_promises": "Requires refactoring"}},
  {"name": "setPublicNFTGateway", "type": "function", "parameters": [{"name": "url", "type": "string"}], "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "status", "type": "boolean"}], "does_not_support_promises": "Requires refactoring"}},
  {"name": "setAutoRedirectToConfiguredGatewayEnabled", "type": "function", "parameters": [{"name": "value", "type": "boolean"}], "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "status", "type": "boolean"}], "does_not_support_promises": "Requires refactoring"}},
  {"name": "setGatewayFallbackEnabled", "type": "function", "parameters": [{"name": "value", "type": "boolean"}], "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "status", "type": "boolean"}], "does_not_support_promises": "Requires refactoring"}}
 ]
}])schema";

// A single yes or no question, answered to the callback as a boolean. The row that
// AddZelkoAPIFeatures adds for this namespace is for WebUI on the new tab page, not for an
// extension context.
constexpr char kZelkoTalkSchema[] = R"schema([{"namespace": "zelkoTalk", "types": [],
 "functions": [
  {"name": "isSupported", "type": "function", "parameters": [], "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "supported", "type": "boolean"}], "does_not_support_promises": "Requires refactoring"}}
 ]
}])schema";

// setZelkoThemeType has no returns_async, so its caller gets no reply; onZelkoThemeTypeChanged is
// the only notice of a change that the schema offers. Both getters pass their result as one
// string.
constexpr char kZelkoThemeSchema[] = R"schema([{"namespace": "zelkoTheme", "types": [],
 "functions": [
  {"name": "getZelkoThemeList", "type": "function", "parameters": [], "does_not_support_promises": "Requires refactoring", "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "types", "type": "string"}]}},
  {"name": "getZelkoThemeType", "type": "function", "parameters": [], "does_not_support_promises": "Requires refactoring", "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "types", "type": "string"}]}},
  {"name": "setZelkoThemeType", "type": "function", "parameters": [{"name": "type", "type": "string"}]}
 ],
 "events": [{"name": "onZelkoThemeTypeChanged", "type": "function", "parameters": [{"name": "type", "type": "string"}]}]
}])schema";

// Sorted by name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kZelkoSchemas = {{
    {"ipfs", kIpfsSchema},
    {"zelkoTalk", kZelkoTalkSchema},
    {"zelkoTheme", kZelkoThemeSchema},
}};

// The same shape as kZelkoThemeSchema under its own function and event names. The two are separate
// literals, so a change to one does not reach the other.
constexpr char kTalvexThemeSchema[] = R"schema([{"namespace": "talvexTheme", "types": [],
 "functions": [
  {"name": "getTalvexThemeList", "type": "function", "parameters": [], "does_not_support_promises": "Requires refactoring", "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "types", "type": "string"}]}},
  {"name": "getTalvexThemeType", "type": "function", "parameters": [], "does_not_support_promises": "Requires refactoring", "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "types", "type": "string"}]}},
  {"name": "setTalvexThemeType", "type": "function", "parameters": [{"name": "type", "type": "string"}]}
 ],
 "events": [{"name": "onTalvexThemeTypeChanged", "type": "function", "parameters": [{"name": "type", "type": "string"}]}]
}])schema";

// Neither function declares a reply, so a caller cannot tell from the call whether it took effect.
// Both parameters of addSiteCosmeticFilter are required, host first and then the selector. Despite
// its prefix, this namespace belongs to the product layer's table:
// GetZelkoGeneratedSchema("zelkoShields") gives an empty view.
constexpr char kZelkoShieldsSchema[] = R"schema([{"namespace": "zelkoShields", "types": [],
 "functions": [
  {"name": "addSiteCosmeticFilter", "type": "function", "parameters": [{"name": "host", "type": "string"}, {"name": "cssSelector", "type": "string"}]},
  {"name": "openFilterManagementPage", "type": "function", "parameters": []}
 ]
}])schema";

// getWalletSeed takes and returns binary values, while the other results are strings or booleans.
// loadUI's callback has no parameters and so signals only completion; ready, notifyWalletUnlock
// and resetWallet declare no reply at all. No function here is marked does_not_support_promises,
// unlike those of the ipfs schema. Six of them have rows of their own in AddWalletRows, so a
// rename here needs the same rename there.
constexpr char kZelkoWalletSchema[] = R"schema([{"namespace": "zelkoWallet", "types": [],
 "functions": [
  {"name": "ready", "type": "function", "parameters": []},
  {"name": "shouldPromptForSetup", "type": "function", "parameters": [], "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "enabled", "type": "boolean"}]}},
  {"name": "notifyWalletUnlock", "type": "function", "parameters": []},
  {"name": "getWalletSeed", "type": "function", "parameters": [{"name": "key", "type": "binary"}], "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "seed", "type": "binary"}]}},
  {"name": "getProjectID", "type": "function", "parameters": [], "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "projectID", "type": "string"}]}},
  {"name": "getZelkoKey", "type": "function", "parameters": [], "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "key", "type": "string"}]}},
  {"name": "resetWallet", "type": "function", "parameters": []},
  {"name": "getWeb3Provider", "type": "function", "parameters": [], "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "extensionID", "type": "string"}]}},
  {"name": "getWeb3ProviderList", "type": "function", "parameters": [], "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "types", "type": "string"}]}},
  {"name": "isNativeWalletEnabled", "type": "function", "parameters": [], "returns_async": {"name": "callback", "type": "function", "parameters": [{"name": "val", "type": "boolean"}]}},
  {"name": "loadUI", "type": "function", "parameters": [], "returns_async": {"name": "callback", "type": "function", "parameters": []}}
 ]
}])schema";

// Sorted by name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kTalvexSchemas = {{
    {"talvexTheme", kTalvexThemeSchema},
    {"zelkoShields", kZelkoShieldsSchema},
    {"zelkoWallet", kZelkoWalletSchema},
}};

// Requires a table sorted by name in byte order, where capitals come before small letters; an
// entry out of place can be missed although it is present. "zelkoTalk" precedes "zelkoTheme"
// because 'a' sorts before 'h'. The result is a view of the entry's text, not a copy, so that text
// must outlive its use.
template <size_t N>
std::string_view Find(const std::array<std::pair<std::string_view, std::string_view>, N>& table,
                      std::string_view name) {
  // Finds the first entry not less than the name. For "zelkoTheme" in the core table the middle
  // entry "zelkoTalk" is less, so the search goes right and stops at the third entry. For
  // "zelkoWallet" every entry is less, and the result is end().
  auto it = std::lower_bound(table.begin(), table.end(), name,
                             [](const auto& entry, std::string_view key) { return entry.first < key; });
  // The end test must come first, as end() cannot be dereferenced. The name test is needed because
  // the entry found may only be the next one in order: "bookmarks" stops at "ipfs" and must give
  // an empty view. Case counts, so "IPFS" finds nothing.
  return it != table.end() && it->first == name ? it->second : std::string_view();
}

}  // namespace

// Knows only the core table: "talvexTheme" gives an empty view here although the other table has
// it.
std::string_view GetZelkoGeneratedSchema(std::string_view name) {
  return Find(kZelkoSchemas, name);
}

// Searches the table anew, so a caller that needs the text as well can call
// GetZelkoGeneratedSchema once and test the result for emptiness.
bool IsZelkoGeneratedSchema(std::string_view name) {
  return !GetZelkoGeneratedSchema(name).empty();
}

// Two of the names in this table begin with "zelko", so the prefix does not tell which layer to
// ask.
std::string_view GetTalvexGeneratedSchema(std::string_view name) {
  return Find(kTalvexSchemas, name);
}

// No name is in both tables, so this and IsZelkoGeneratedSchema are never both true for one name.
bool IsTalvexGeneratedSchema(std::string_view name) {
  return !GetTalvexGeneratedSchema(name).empty();
}

}  // namespace zelko_extensions
