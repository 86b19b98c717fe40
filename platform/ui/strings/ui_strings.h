// Message identifiers of the toolkit's own texts (in the shared resource
// bundle's locale pack) and their lookup.
#ifndef UI_STRINGS_UI_STRINGS_H_
#define UI_STRINGS_UI_STRINGS_H_

#include <string>

namespace views {

// The accessible name of a separator line.
inline constexpr int IDS_ACCNAME_SEPARATOR = 20010;
// The accessible name of the location bar's page-info icon while it shows
// no label.
inline constexpr int IDS_LOCATION_ICON_ACCNAME = 20011;
// The accessible name of the omnibox's text field.
inline constexpr int IDS_OMNIBOX_ACCNAME = 20012;

// The toolkit's localized text `message_id`; `fallback` where the process
// has no resource bundle or the pack lacks the message.
std::u16string GetToolkitString(int message_id, const std::u16string& fallback);
// A separator's accessible name ("Separator" without a bundle).
std::u16string GetSeparatorAccessibleName();

}  // namespace views

#endif  // UI_STRINGS_UI_STRINGS_H_
