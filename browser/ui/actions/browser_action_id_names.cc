/*
 * Gives the browser's action ids their names by position: one pass over the table fills an
 * id-to-name and a name-to-id map, which are then merged together into the shared action id map.
 */
#include "browser/ui/actions/browser_action_id_names.h"

#include <iterator>

#include "ui/actions/action_id.h"

namespace {

// In id order from the first browser action id; the ids are consecutive.
constexpr const char* kBrowserActionNames[] = {
    "kActionSidePanelShowAboutThisSite",
    "kActionSidePanelShowAssistant",
    "kPlaylistSidePanelShowAssistant",
    "kChatUISidePanelShowAssistant",
    "kActionSidePanelShowBookmarks",
    "kActionSidePanelShowCustomizeRedoze",
    "kActionSidePanelShowFeed",
    "kActionSidePanelShowHistoryCluster",
    "kActionSidePanelShowLens",
    "kActionSidePanelShowLensOverlayResults",
    "kActionSidePanelShowPerformance",
    "kActionSidePanelShowReadAnything",
    "kActionSidePanelShowReadingList",
    "kActionSidePanelShowSearchCompanion",
    "kActionSidePanelShowShoppingInsights",
    "kActionSidePanelShowSideSearch",
    "kActionSidePanelShowUserNote",
    "kActionHome",
    "kActionForward",
    "kActionNewIncognitoWindow",
    "kActionShowPasswordManager",
    "kActionShowPaymentMethods",
    "kActionShowAddresses",
    "kActionShowDownloads",
    "kActionClearBrowsingData",
    "kActionPrint",
    "kActionShowTranslate",
    "kActionSendTabToSelf",
    "kActionQrCodeGenerator",
    "kActionRouteMedia",
    "kActionTaskManager",
    "kActionDevTools",
    "kActionShowRedozeLabs",
};
// Catches an entry added or dropped without updating the count, but not two entries swapped. A
// name inserted in the middle moves every later name to the next id, so the table must change
// together with the ids.
static_assert(std::size(kBrowserActionNames) == 33);

}  // namespace

void RegisterBrowserActionIdNames() {
  actions::ActionIdMap::IdToName id_to_name;
  actions::ActionIdMap::NameToId name_to_id;
  for (size_t i = 0; i < std::size(kBrowserActionNames); ++i) {
    // The index is the offset from the first id: "kActionHome", at index 17, gets kActionsStart +
    // 17, and the last name gets kActionsStart + 32.
    const actions::ActionId id = actions::kActionsStart + static_cast<int>(i);
    id_to_name.emplace(id, kBrowserActionNames[i]);
    name_to_id.emplace(kBrowserActionNames[i], id);
  }
  actions::ActionIdMap::MergeMaps(id_to_name, name_to_id);
}
