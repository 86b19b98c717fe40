// Resource ids of the location bar's texts that other parts of the window
// show as well.
#ifndef COMPONENTS_OMNIBOX_BROWSER_LOCATION_BAR_STRINGS_H_
#define COMPONENTS_OMNIBOX_BROWSER_LOCATION_BAR_STRINGS_H_

namespace omnibox {

// The security chip's label for a page that did not arrive over a secure
// connection.
inline constexpr int kNotSecureStateLabelMessageId = 20310;
inline constexpr char kNotSecureStateLabelEnglish[] = "Not secure";

}  // namespace omnibox

#endif  // COMPONENTS_OMNIBOX_BROWSER_LOCATION_BAR_STRINGS_H_
