// The shields panel page's document and script, served from its data source.
#ifndef BROWSER_RESOURCES_SHIELDS_SHIELDS_PANEL_RESOURCES_H_
#define BROWSER_RESOURCES_SHIELDS_SHIELDS_PANEL_RESOURCES_H_

namespace talvex_shields_resources {

extern const char kShieldsPanelHtml[];
extern const char kShieldsPanelScriptPath[];
extern const char kShieldsPanelScript[];

}  // namespace talvex_shields_resources

#endif  // BROWSER_RESOURCES_SHIELDS_SHIELDS_PANEL_RESOURCES_H_
