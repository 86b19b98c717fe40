// Action ids name toolbar and side-panel actions; pinned actions are stored
// by their names. The registry maps ids to names and back; the layers
// above merge their own ids into it when the toolkit starts. Process-wide,
// as the ids are; UI thread.
#ifndef UI_ACTIONS_ACTION_ID_H_
#define UI_ACTIONS_ACTION_ID_H_

#include <map>
#include <optional>
#include <string>

namespace actions {

using ActionId = int;

// The toolkit's own ids end here; the browser's start at this number.
inline constexpr ActionId kActionsStart = 357;

class ActionIdMap {
 public:
  using IdToName = std::map<ActionId, std::string>;
  using NameToId = std::map<std::string, ActionId>;

  ActionIdMap() = delete;

  // Adds the pairs; an id or name already known keeps its first meaning.
  static void MergeMaps(const IdToName& id_to_name, const NameToId& name_to_id);
  static std::optional<std::string> ActionIdToString(ActionId id);
  static std::optional<ActionId> StringToActionId(const std::string& name);
  // Forgets every merged pair (tests).
  static void ResetMapsForTesting();
};

}  // namespace actions

#endif  // UI_ACTIONS_ACTION_ID_H_
