/*
 * Keeps two process-wide maps, one for each direction of lookup, filled independently by
 * MergeMaps.
 */
#include "ui/actions/action_id.h"

namespace actions {
namespace {

ActionIdMap::IdToName& IdToNameMap() {
  // Made on first use and never deleted, so no destructor runs at exit while late callers might
  // still look up.
  static auto* map = new ActionIdMap::IdToName();
  return *map;
}

ActionIdMap::NameToId& NameToIdMap() {
  static auto* map = new ActionIdMap::NameToId();
  return *map;
}

}  // namespace

void ActionIdMap::MergeMaps(const IdToName& id_to_name, const NameToId& name_to_id) {
  // insert() skips keys already present: merging {400, "a"} and then {400, "b"} leaves 400 named
  // "a".
  IdToNameMap().insert(id_to_name.begin(), id_to_name.end());
  NameToIdMap().insert(name_to_id.begin(), name_to_id.end());
}

std::optional<std::string> ActionIdMap::ActionIdToString(ActionId id) {
  auto it = IdToNameMap().find(id);
  return it == IdToNameMap().end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::optional<ActionId> ActionIdMap::StringToActionId(const std::string& name) {
  auto it = NameToIdMap().find(name);
  return it == NameToIdMap().end() ? std::nullopt : std::optional<ActionId>(it->second);
}

void ActionIdMap::ResetMapsForTesting() {
  IdToNameMap().clear();
  NameToIdMap().clear();
}

}  // namespace actions
