// The names of the browser's action ids (side panel and toolbar), with the
// product's two side-panel actions among them.
#ifndef BROWSER_UI_ACTIONS_BROWSER_ACTION_ID_NAMES_H_
#define BROWSER_UI_ACTIONS_BROWSER_ACTION_ID_NAMES_H_

// Merges the 33 pairs into the toolkit's registry; run once when the
// toolkit starts.
void RegisterBrowserActionIdNames();

#endif  // BROWSER_UI_ACTIONS_BROWSER_ACTION_ID_NAMES_H_
