// The shields panel page's document, script and images, served from its data
// source.
#ifndef BROWSER_RESOURCES_SHIELDS_SHIELDS_PANEL_RESOURCES_H_
#define BROWSER_RESOURCES_SHIELDS_SHIELDS_PANEL_RESOURCES_H_

namespace talvex_shields_resources {

extern const char kShieldsPanelHtml[];
extern const char kShieldsPanelScriptPath[];
extern const char kShieldsPanelScript[];
extern const char kShieldsPanelScriptLicensePath[];
extern const char kShieldsPanelScriptLicense[];

// The panel's images (shields up, shields down, the report-site mark),
// served from the resource packs under the names its document asks for.
struct ShieldsPanelImage {
  const char* path;
  int resource_id;
};
extern const ShieldsPanelImage kShieldsPanelImages[3];

}  // namespace talvex_shields_resources

#endif  // BROWSER_RESOURCES_SHIELDS_SHIELDS_PANEL_RESOURCES_H_
