/*
 * Keeps menu items in one vector and answers the per-index questions of a menu from it. Additions
 * and insertions build an item and end in InsertItem, which alone adds to the vector and checks
 * the position. The getters look the item up through ItemAt and fall back to a neutral value when
 * there is none. State that belongs to a command, such as checked or enabled, isn't stored: the
 * delegate is asked at each query, so its answers may change without touching the model.
 */
#include "ui/base/models/simple_menu_model.h"

#include "base/logging.h"

namespace ui {

// Gives the first match when several items share an id. Separators are passed over because
// SimpleMenuModel gives them the id -1, so a search for -1 doesn't stop at one. A submenu's own
// item can match, but its contents aren't looked into.
std::optional<size_t> MenuModel::GetIndexOfCommandId(int command_id) const {
  for (size_t i = 0; i < GetItemCount(); ++i) {
    if (GetTypeAt(i) != TYPE_SEPARATOR && GetCommandIdAt(i) == command_id) {
      return i;
    }
  }
  return std::nullopt;
}

SimpleMenuModel::SimpleMenuModel(Delegate* delegate) : delegate_(delegate) {}
SimpleMenuModel::~SimpleMenuModel() = default;

void SimpleMenuModel::InsertItem(size_t index, Item item) {
  // An index equal to the size is allowed and appends, which is what the Add methods rely on. With
  // 3 items, 3 is accepted and 4 is refused.
  if (index > items_.size()) {
    LOG(ERROR) << "Menu item index " << index << " is past the end (" << items_.size() << ")";
    return;
  }
  items_.insert(items_.begin() + index, std::move(item));
}

// The pointer goes into items_, so any insertion, removal or Clear may leave it dangling. Use it
// at once and don't keep it.
const SimpleMenuModel::Item* SimpleMenuModel::ItemAt(size_t index) const {
  return index < items_.size() ? &items_[index] : nullptr;
}

void SimpleMenuModel::AddItem(int command_id, const std::u16string& label) {
  InsertItemAt(items_.size(), command_id, label);
}

void SimpleMenuModel::AddCheckItem(int command_id, const std::u16string& label) {
  InsertCheckItemAt(items_.size(), command_id, label);
}

void SimpleMenuModel::AddSeparator(MenuSeparatorType separator_type) {
  InsertSeparatorAt(items_.size(), separator_type);
}

void SimpleMenuModel::AddSubMenu(int command_id, const std::u16string& label, MenuModel* model) {
  InsertSubMenuAt(items_.size(), command_id, label, model);
}

void SimpleMenuModel::InsertItemAt(size_t index, int command_id, const std::u16string& label) {
  InsertItem(index, {command_id, TYPE_COMMAND, label});
}

void SimpleMenuModel::InsertCheckItemAt(size_t index, int command_id,
                                        const std::u16string& label) {
  InsertItem(index, {command_id, TYPE_CHECK, label});
}

void SimpleMenuModel::InsertSeparatorAt(size_t index, MenuSeparatorType separator_type) {
  Item item;
  // Matches what GetCommandIdAt returns past the end, so -1 means that no command stands here.
  item.command_id = -1;
  item.type = TYPE_SEPARATOR;
  item.separator_type = separator_type;
  InsertItem(index, std::move(item));
}

void SimpleMenuModel::InsertSubMenuAt(size_t index, int command_id, const std::u16string& label,
                                      MenuModel* model) {
  Item item{command_id, TYPE_SUBMENU, label};
  item.submenu = model;
  InsertItem(index, std::move(item));
}

// Later items move down by one. To remove several by index, go from the highest to the lowest.
void SimpleMenuModel::RemoveItemAt(size_t index) {
  if (index < items_.size()) {
    items_.erase(items_.begin() + index);
  }
}

void SimpleMenuModel::SetIcon(size_t index, const ImageModel& icon) {
  if (index < items_.size()) {
    items_[index].icon = icon;
  }
}

void SimpleMenuModel::SetMinorText(size_t index, const std::u16string& minor_text) {
  if (index < items_.size()) {
    items_[index].minor_text = minor_text;
  }
}

void SimpleMenuModel::SetLabel(size_t index, const std::u16string& label) {
  if (index < items_.size()) {
    items_[index].label = label;
  }
}

// Drops the items but leaves the delegate set and the submenu models alive.
void SimpleMenuModel::Clear() {
  items_.clear();
}

size_t SimpleMenuModel::GetItemCount() const {
  return items_.size();
}

MenuModel::ItemType SimpleMenuModel::GetTypeAt(size_t index) const {
  const Item* item = ItemAt(index);
  // The fallback looks like an ordinary command, so the type can't tell whether an index is valid;
  // compare it with GetItemCount.
  return item ? item->type : TYPE_COMMAND;
}

MenuSeparatorType SimpleMenuModel::GetSeparatorTypeAt(size_t index) const {
  const Item* item = ItemAt(index);
  return item ? item->separator_type : NORMAL_SEPARATOR;
}

int SimpleMenuModel::GetCommandIdAt(size_t index) const {
  const Item* item = ItemAt(index);
  return item ? item->command_id : -1;
}

std::u16string SimpleMenuModel::GetLabelAt(size_t index) const {
  const Item* item = ItemAt(index);
  if (!item) {
    return {};
  }
  // A dynamic label replaces the stored one entirely, even when the delegate returns an empty
  // string. Separators are asked about too, with id -1.
  if (delegate_ && delegate_->IsItemForCommandIdDynamic(item->command_id)) {
    return delegate_->GetLabelForCommandId(item->command_id);
  }
  return item->label;
}

std::u16string SimpleMenuModel::GetMinorTextAt(size_t index) const {
  const Item* item = ItemAt(index);
  return item ? item->minor_text : std::u16string();
}

ImageModel SimpleMenuModel::GetIconAt(size_t index) const {
  const Item* item = ItemAt(index);
  return item ? item->icon : ImageModel();
}

std::optional<Accelerator> SimpleMenuModel::GetAcceleratorAt(size_t index) const {
  const Item* item = ItemAt(index);
  if (!item || !delegate_ || item->type == TYPE_SEPARATOR) {
    return std::nullopt;
  }
  return delegate_->GetAcceleratorForCommandId(item->command_id);
}

bool SimpleMenuModel::IsItemCheckedAt(size_t index) const {
  const Item* item = ItemAt(index);
  // Only check and radio items reach the delegate, so a plain command never shows as checked,
  // whatever the delegate would say about its id.
  return item && delegate_ && (item->type == TYPE_CHECK || item->type == TYPE_RADIO) &&
         delegate_->IsCommandIdChecked(item->command_id);
}

bool SimpleMenuModel::IsEnabledAt(size_t index) const {
  const Item* item = ItemAt(index);
  if (!item || item->type == TYPE_SEPARATOR) {
    return false;
  }
  return !delegate_ || delegate_->IsCommandIdEnabled(item->command_id);
}

bool SimpleMenuModel::IsVisibleAt(size_t index) const {
  const Item* item = ItemAt(index);
  if (!item) {
    return false;
  }
  // The separator test comes before the delegate call, so the delegate isn't asked about the
  // visibility of -1.
  return !delegate_ || item->type == TYPE_SEPARATOR ||
         delegate_->IsCommandIdVisible(item->command_id);
}

MenuModel* SimpleMenuModel::GetSubmenuModelAt(size_t index) const {
  const Item* item = ItemAt(index);
  return item ? item->submenu : nullptr;
}

void SimpleMenuModel::ActivatedAt(size_t index, int event_flags) {
  const Item* item = ItemAt(index);
  // A plain submenu entry opens rather than runs, so its id isn't executed. IsEnabledAt isn't
  // consulted here; that is up to the caller.
  if (item && delegate_ && item->type != TYPE_SEPARATOR && item->type != TYPE_SUBMENU) {
    // The item is read for the last time to form the arguments, so this method doesn't depend on
    // it if the command changes the menu.
    delegate_->ExecuteCommand(item->command_id, event_flags);
  }
}

}  // namespace ui
