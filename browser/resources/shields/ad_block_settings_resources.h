// The ad-block settings page's document and script.
#ifndef BROWSER_RESOURCES_SHIELDS_AD_BLOCK_SETTINGS_RESOURCES_H_
#define BROWSER_RESOURCES_SHIELDS_AD_BLOCK_SETTINGS_RESOURCES_H_

#include <string>

namespace talvex_shields_resources {

// Pairs the paths of the content filtering page's script and licence with the functions that
// return their text; the document asks for the script path with a leading slash, so both must
// match.
inline constexpr char kAdBlockSettingsScriptPath[] = "talvex_adblock.bundle.js";
inline constexpr char kAdBlockSettingsScriptLicensePath[] = "talvex_adblock.bundle.js.LICENSE.txt";

std::string AdBlockSettingsHtml();
std::string AdBlockSettingsScript();
std::string AdBlockSettingsScriptLicense();

}  // namespace talvex_shields_resources

#endif  // BROWSER_RESOURCES_SHIELDS_AD_BLOCK_SETTINGS_RESOURCES_H_
