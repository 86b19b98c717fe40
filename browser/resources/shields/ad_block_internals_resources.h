// The ad-block internals page's document and script.
#ifndef BROWSER_RESOURCES_SHIELDS_AD_BLOCK_INTERNALS_RESOURCES_H_
#define BROWSER_RESOURCES_SHIELDS_AD_BLOCK_INTERNALS_RESOURCES_H_

#include <string>

namespace talvex_shields_resources {

// Pairs the paths of the ad-block internals page's script and licence with the functions that
// return their text; the script path must equal the src written in the document
// AdBlockInternalsHtml returns.
inline constexpr char kAdBlockInternalsScriptPath[] = "talvex_adblock_internals.bundle.js";
inline constexpr char kAdBlockInternalsScriptLicensePath[] =
    "talvex_adblock_internals.bundle.js.LICENSE.txt";

std::string AdBlockInternalsHtml();
std::string AdBlockInternalsScript();
std::string AdBlockInternalsScriptLicense();

}  // namespace talvex_shields_resources

#endif  // BROWSER_RESOURCES_SHIELDS_AD_BLOCK_INTERNALS_RESOURCES_H_
