#include "redoze/browser/ui/views/toolbar/app_menu_button.h"

#include "redoze/browser/ui/browser_embedder.h"
#include "redoze/browser/ui/toolbar/app_menu_model.h"
#include "ui/views/view.h"
#include "ui/views/widget/widget.h"

AppMenu::AppMenu(Browser* browser, ui::MenuModel* model, int run_types)
    : browser_(browser), runner_(std::make_unique<views::MenuRunner>(model, run_types)) {}

AppMenu::~AppMenu() = default;

void AppMenu::RunMenu(views::View* host) {
  views::Widget* parent = host ? host->GetWidget() : nullptr;
  if (!parent) {
    return;
  }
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
