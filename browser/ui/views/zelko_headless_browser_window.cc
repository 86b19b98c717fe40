/*
 * Hosts a browser window's widget and routes keyboard shortcuts to browser commands. The
 * constructor initialises the widget first, because its focus manager is where OnShortcutsChanged
 * installs the shortcuts. A registered key press comes back through AcceleratorPressed, which
 * looks up the command and hands it to the command controller. Two maps mirror each other,
 * shortcuts by command and command by shortcut, and must change together.
 */
#include "browser/ui/views/zelko_headless_browser_window.h"

#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "browser/themes/zelko_private_window_theme_supplier.h"
#include "browser/ui/browser_commands.h"
#include "redoze/browser/ui/location_bar.h"
#include "url/gurl.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "ui/views/focus/focus_manager.h"
#include "ui/views/view.h"

ZelkoHeadlessBrowserWindow::ZelkoHeadlessBrowserWindow(Browser* browser)
    : HeadlessBrowserWindow(browser), widget_(std::make_unique<views::Widget>()) {
  views::Widget::InitParams params;
  params.bounds = gfx::Rect(0, 0, kWidth, kHeight);
  params.name = "BrowserWindow";
  // Private and Tor windows draw in their own purples.
  params.custom_theme = ZelkoPrivateWindowThemeSupplier::ForProfile(browser->profile());
  widget_->Init(std::move(params));
  widget_->SetContentsView(std::make_unique<views::View>());
  widget_->SetNativeWindowProperty("__PROFILE__", browser->profile());
  if (commands::AcceleratorService* service =
          commands::AcceleratorService::GetForProfile(browser->profile())) {
    shortcuts_observation_.Observe(service);
    // The first set is installed through the same path as later changes; nothing is registered
    // yet, so its removal pass does nothing.
    OnShortcutsChanged(service->current());
  }
}

ZelkoHeadlessBrowserWindow::~ZelkoHeadlessBrowserWindow() {
  // The focus manager holds plain pointers to this target, so they are withdrawn while the widget
  // still exists.
  widget_->GetFocusManager()->UnregisterAccelerators(this);
}

void ZelkoHeadlessBrowserWindow::Show() {
  widget_->Show();
  HeadlessBrowserWindow::Show();
}

void ZelkoHeadlessBrowserWindow::Close() {
  widget_->Close();
  HeadlessBrowserWindow::Close();
}

std::optional<ui::Accelerator> ZelkoHeadlessBrowserWindow::GetAcceleratorForCommandId(
    int command_id) const {
  auto it = accelerators_.find(command_id);
  // A command whose shortcuts were all removed keeps an empty list, so finding the entry is not
  // enough.
  if (it == accelerators_.end() || it->second.empty()) {
    return std::nullopt;
  }
  return it->second.front();
}

bool ZelkoHeadlessBrowserWindow::AcceleratorPressed(const ui::Accelerator& accelerator) {
  auto it = commands_by_accelerator_.find(accelerator);
  // Returning false reports the key as not handled.
  if (it == commands_by_accelerator_.end() || !browser()->command_controller()) {
    return false;
  }
  return browser()->command_controller()->ExecuteCommand(it->second);
}

// Takes only the commands that changed, each with its full new list; an empty list removes its
// shortcuts. Suppose a key moves from command 1 to command 2: in a single pass that met 2 first,
// removing the old key of 1 would erase the mapping just made for 2.
void ZelkoHeadlessBrowserWindow::OnShortcutsChanged(const commands::Accelerators& changed) {
  views::FocusManager* focus_manager = widget_->GetFocusManager();
  // The changed commands' old shortcuts all go before any new one comes: a
  // shortcut may have moved from one of them to another.
  for (const auto& [command_id, accelerators] : changed) {
    for (const ui::Accelerator& old : accelerators_[command_id]) {
      focus_manager->UnregisterAccelerator(old, this);
      commands_by_accelerator_.erase(old);
    }
  }
  for (const auto& [command_id, accelerators] : changed) {
    accelerators_[command_id] = accelerators;
    for (const ui::Accelerator& accelerator : accelerators) {
      focus_manager->RegisterAccelerator(accelerator,
                                         views::FocusManager::AcceleratorPriority::kNormal, this);
      commands_by_accelerator_[accelerator] = command_id;
    }
  }
}

namespace {

// Text that is not a complete http or https URL, such as a search term or a host without a scheme,
// gives an empty GURL, which both callers see as invalid.
GURL AddressIn(const LocationBar& location_bar) {
  const GURL url(base::UTF16ToUTF8(location_bar.GetText()));
  return url.is_valid() && url.SchemeIsHTTPOrHTTPS() ? url : GURL();
}

}  // namespace

bool ZelkoHeadlessBrowserWindow::HasSelectedURL() const {
  return AddressIn(location_bar()).is_valid();
}

void ZelkoHeadlessBrowserWindow::CleanAndCopySelectedURL() {
  const GURL url = AddressIn(location_bar());
  // Checked again here, so a call without a prior HasSelectedURL copies nothing when there is no
  // address.
  if (url.is_valid()) {
    zelko::CopySanitizedURL(browser(), url);
  }
}

bool ZelkoHeadlessBrowserWindow::ShowZelkoHelpBubbleView(const std::string& text) {
  // A hidden window refuses the bubble and keeps the previous text.
  if (!IsVisible()) {
    return false;
  }
  last_help_bubble_text_ = text;
  LOG(INFO) << "Help bubble at the shields icon: " << text;
  return true;
}
