// Reading a preference the request hooks depend on, where the profile may not
// have registered it: an unregistered or wrongly typed preference reads as
// the given default instead of stopping the browser.
#ifndef BROWSER_NET_ZELKO_REQUEST_PREFS_H_
#define BROWSER_NET_ZELKO_REQUEST_PREFS_H_

#include <string>
#include <string_view>

class PrefService;

namespace zelko {

int ReadIntegerPref(const PrefService* prefs, std::string_view path, int fallback);
bool ReadBooleanPref(const PrefService* prefs, std::string_view path, bool fallback);
std::string ReadStringPref(const PrefService* prefs, std::string_view path);

}  // namespace zelko

#endif  // BROWSER_NET_ZELKO_REQUEST_PREFS_H_
