// A reduced "Accept-Language" header: strict fingerprinting protection sends
// a fixed value; standard protection sends only the user's first language
// (with its base language) and a quality value that is stable per site for
// one run of the browser, so the full list of languages never leaves.
#ifndef BROWSER_NET_ZELKO_REDUCE_LANGUAGE_NETWORK_DELEGATE_HELPER_H_
#define BROWSER_NET_ZELKO_REDUCE_LANGUAGE_NETWORK_DELEGATE_HELPER_H_

#include <memory>
#include <string>
#include <string_view>

#include "browser/net/zelko_request_info.h"

namespace zelko {

inline constexpr char kReduceLanguagePref[] = "zelko.reduce_language";
inline constexpr char kAcceptLanguagesPref[] = "intl.accept_languages";
inline constexpr char kAcceptLanguageHeader[] = "Accept-Language";
inline constexpr char kStrictAcceptLanguage[] = "en-US,en;q=0.9";

// The first language of a comma-separated list, with its base language
// after it when it has a subtag: "de-DE,en-US" gives "de-DE,de".
std::string FirstLanguageWithBase(std::string_view accept_languages);

// Always net::OK.
int OnBeforeStartTransaction_ReduceLanguage(net::HttpRequestHeaders* headers,
                                            const HookContinuation& next,
                                            std::shared_ptr<ZelkoRequestInfo> ctx);

}  // namespace zelko

#endif  // BROWSER_NET_ZELKO_REDUCE_LANGUAGE_NETWORK_DELEGATE_HELPER_H_
