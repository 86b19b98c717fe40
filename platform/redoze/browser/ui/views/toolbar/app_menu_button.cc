/*
 * Connects a menu model to the toolkit's runner and back. Each opening indexes the model's rows by
 * command id, and a chosen row returns from the runner as an id that is looked up in that index.
 * The index holds plain pointers into the model and its submenus, so they must stay alive while
 * the menu can still run a command.
 */
#include "redoze/browser/ui/views/toolbar/app_menu_button.h"

#include "base/functional/bind.h"
#include "redoze/browser/ui/browser_embedder.h"
#include "redoze/browser/ui/toolbar/app_menu_model.h"
#include "ui/views/view.h"
#include "ui/views/widget/widget.h"

AppMenu::AppMenu(Browser* browser, ui::MenuModel* model, int run_types)
    : browser_(browser),
      model_(model),
      runner_(std::make_unique<views::MenuRunner>(model, run_types)) {
  // Unretained: the runner is owned and goes first.
  runner_->set_item_chosen_callback(base::BindRepeating(
      [](AppMenu* menu, ui::MenuModel* model, size_t index, int event_flags) {
        // Passes on the id alone, so an override of ExecuteCommand can act on a command without
        // knowing its row.
        menu->ExecuteCommand(model->GetCommandIdAt(index), event_flags);
      },
      base::Unretained(this)));
  runner_->set_closed_with_choice_callback(
      base::BindRepeating(&AppMenu::OnMenuClosed, base::Unretained(this)));
}

AppMenu::~AppMenu() {
  // Members go in reverse order, which would destroy entries_ before the runner whose callbacks
  // lead to it.
  runner_.reset();
}

// Walks submenus recursively; a submenu's own row gets no entry. emplace keeps the first row of a
// repeated id: with id 7 at row 2 here and again in a later submenu, row 2 is the one that runs.
void AppMenu::AddEntries(ui::MenuModel* model) {
  for (size_t i = 0; i < model->GetItemCount(); ++i) {
    switch (model->GetTypeAt(i)) {
      case ui::MenuModel::TYPE_SEPARATOR:
        break;
      case ui::MenuModel::TYPE_SUBMENU:
        if (ui::MenuModel* submenu = model->GetSubmenuModelAt(i)) {
          AddEntries(submenu);
        }
        break;
      default:
        entries_.emplace(model->GetCommandIdAt(i), std::make_pair(model, i));
        break;
    }
  }
}

const std::pair<ui::MenuModel*, size_t>* AppMenu::FindEntry(int command_id) const {
  auto it = entries_.find(command_id);
  return it == entries_.end() ? nullptr : &it->second;
}

void AppMenu::ExecuteCommand(int command_id, int mouse_event_flags) {
  // The row count is checked before the id is read, as the row may no longer exist. If row 3 now
  // holds another id, nothing runs.
  const std::pair<ui::MenuModel*, size_t>* entry = FindEntry(command_id);
  // A submenu rebuilt while open (its list changed) may have moved the row.
  if (entry && entry->second < entry->first->GetItemCount() &&
      entry->first->GetCommandIdAt(entry->second) == command_id) {
    entry->first->ActivatedAt(entry->second, mouse_event_flags);
  }
}

void AppMenu::RunMenu(views::View* host) {
  views::Widget* parent = host ? host->GetWidget() : nullptr;
  if (!parent) {
    return;
  }
  entries_.clear();
  AddEntries(model_);
  runner_->RunMenuAt(parent, host->GetBoundsInScreen(), views::MenuAnchorPosition::kTopRight);
}

void AppMenu::CloseMenu() {
  if (runner_->IsRunning()) {
    runner_->Cancel();
  }
}

bool AppMenu::IsShowing() const {
  return runner_->IsRunning();
}

AppMenuButton::AppMenuButton(views::View* host) : host_(host) {}

AppMenuButton::~AppMenuButton() {
  menu_.reset();
  menu_model_.reset();
}

void AppMenuButton::RunMenu(std::unique_ptr<AppMenuModel> model, Browser* browser,
                            int run_types) {
  // The old menu runs over the old model: it goes first.
  menu_.reset();
  menu_model_ = std::move(model);
  // A null model just ends the previous opening, and observers hear nothing.
  if (!menu_model_) {
    return;
  }
  menu_model_->Init();
  BrowserEmbedder* embedder = GetBrowserEmbedder();
  menu_ = embedder ? embedder->CreateAppMenu(browser, menu_model_.get(), run_types) : nullptr;
  if (!menu_) {
    menu_ = std::make_unique<AppMenu>(browser, menu_model_.get(), run_types);
  }
  menu_->RunMenu(host_);
  for (Observer& observer : observers_) {
    observer.AppMenuShown();
  }
}

void AppMenuButton::CloseMenu() {
  if (menu_) {
    menu_->CloseMenu();
  }
}

bool AppMenuButton::IsMenuShowing() const {
  return menu_ && menu_->IsShowing();
}
