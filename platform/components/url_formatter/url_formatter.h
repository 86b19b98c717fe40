// Host names as the user reads them. A label in punycode ("xn--...") is
// shown in Unicode only when that cannot pass for another name: it must
// decode cleanly, hold no invisible or unassigned code points, keep to one
// script (or a script with the Latin letters and digits customary beside
// it), and must not look like a name written in Latin letters. Otherwise
// the whole host stays in its ASCII form, so that a look-alike of a known
// site is shown as what it is.
#ifndef COMPONENTS_URL_FORMATTER_URL_FORMATTER_H_
#define COMPONENTS_URL_FORMATTER_URL_FORMATTER_H_

#include <string>
#include <string_view>

namespace url_formatter {

// `host` (ASCII, as a URL holds it) for display, in UTF-8.
std::string IDNToUnicode(std::string_view host);

// Whether text in `locale` ("ar", "he-IL", "en-US") runs right to left.
bool IsRightToLeftLocale(std::string_view locale);

// `text` wrapped in a left-to-right embedding (U+202A ... U+202C), so that
// a host reads in its own order inside right-to-left text.
std::string WrapWithLeftToRightEmbedding(std::string_view text);

}  // namespace url_formatter

#endif  // COMPONENTS_URL_FORMATTER_URL_FORMATTER_H_
