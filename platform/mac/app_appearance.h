// The shared application's appearance: the named look its windows draw
// with, or none to follow the system's. Stands in for NSApp.appearance.
//
// Main thread only, as the application object is.
#ifndef MAC_APP_APPEARANCE_H_
#define MAC_APP_APPEARANCE_H_

#include <optional>
#include <string>

namespace mac {

inline constexpr char kNSAppearanceNameAqua[] = "NSAppearanceNameAqua";
inline constexpr char kNSAppearanceNameDarkAqua[] = "NSAppearanceNameDarkAqua";

// None: the application follows the system's appearance.
void SetApplicationAppearance(std::optional<std::string> appearance_name);
std::optional<std::string> GetApplicationAppearance();

}  // namespace mac

#endif  // MAC_APP_APPEARANCE_H_
