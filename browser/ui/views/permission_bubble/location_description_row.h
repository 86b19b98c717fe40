// The row a location prompt shows under its content: how the system's
// location setting bears on this request. One of three messages, chosen by
// whether the page asked for a precise position and whether the system
// lets the browser locate the machine, with a warning icon when both hold
// and an information icon otherwise; every message ends with a link to the
// system's help on location services.
#ifndef BROWSER_UI_VIEWS_PERMISSION_BUBBLE_LOCATION_DESCRIPTION_ROW_H_
#define BROWSER_UI_VIEWS_PERMISSION_BUBBLE_LOCATION_DESCRIPTION_ROW_H_

#include <string>
#include <vector>

#include "url/gurl.h"

class PermissionPromptBubbleBaseView;

namespace zelko {

// The system's help page on letting applications use location.
GURL LocationServicesHelpURL();

// A message's text with its "$1" markers taken out, and where they were.
struct MarkedText {
  std::u16string text;
  std::vector<size_t> markers;
};
MarkedText RemoveMarkers(const std::u16string& message);

// Runs the system check and adds the row to `bubble` (a location prompt).
void AddLocationDescription(PermissionPromptBubbleBaseView* bubble);

}  // namespace zelko

#endif  // BROWSER_UI_VIEWS_PERMISSION_BUBBLE_LOCATION_DESCRIPTION_ROW_H_
