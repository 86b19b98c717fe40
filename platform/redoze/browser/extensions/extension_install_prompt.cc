/*
 * Decides whether and where an install question or an "added" note can be shown, and leaves the
 * drawing to two functions installed from outside. Both paths take a fresh ShowParams from
 * CurrentParams(), which asks the WindowTracker for a window that is still open. Without a window
 * or an installed function, a question is answered ABORTED and a note is dropped. The static text
 * helpers use none of this state.
 */
#include "redoze/browser/extensions/extension_install_prompt.h"

#include <utility>

#include "base/strings/utf_string_conversions.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "ui/views/widget/widget.h"

namespace {

// Shared by all prompts in the process and null until SetDialogFunctions() runs; each use checks
// for null first.
ExtensionInstallPrompt::ShowDialogFunction g_show_dialog = nullptr;
ExtensionInstallPrompt::ShowInstalledFunction g_show_installed = nullptr;

std::u16string Cut(const std::string& text, size_t limit) {
  std::u16string wide = base::UTF8ToUTF16(text);
  // The limit counts UTF-16 units after conversion, not bytes of UTF-8, and excludes the ellipsis:
  // with a limit of 75, a text of 75 units stays whole and one of 80 becomes 76.
  if (wide.size() > limit) {
    wide = wide.substr(0, limit) + u"…";
  }
  return wide;
}

views::Widget* WindowOfTab(content::WebContents* contents) {
  Browser* browser = contents ? FindBrowserWithTab(contents) : nullptr;
  // Null contents, a tab in no browser and a browser without a window all end as null, which later
  // makes ShowDialog() abort.
  return browser && browser->window() ? browser->window()->GetWidget() : nullptr;
}

}  // namespace

ExtensionInstallPrompt::WindowTracker::WindowTracker(views::Widget* window) : window_(window) {
  if (window_) {
    observation_.Observe(window_);
  }
}

ExtensionInstallPrompt::WindowTracker::~WindowTracker() = default;

views::Widget* ExtensionInstallPrompt::WindowTracker::window() const {
  // The pointer is tested before IsClosed(), and a window already closed counts as gone even if no
  // notification has cleared the pointer.
  return window_ && !window_->IsClosed() ? window_ : nullptr;
}

void ExtensionInstallPrompt::WindowTracker::OnWidgetClosing(views::Widget* widget) {
  OnWidgetDestroying(widget);
}

void ExtensionInstallPrompt::WindowTracker::OnWidgetDestroying(views::Widget* widget) {
  // Stops observing while the widget still exists, then drops the pointer so that it cannot
  // dangle.
  observation_.Reset();
  window_ = nullptr;
}

// static
void ExtensionInstallPrompt::SetDialogFunctions(ShowDialogFunction show_dialog,
                                                ShowInstalledFunction show_installed) {
  g_show_dialog = show_dialog;
  g_show_installed = show_installed;
}

ExtensionInstallPrompt::ExtensionInstallPrompt(content::WebContents* contents)
    : profile_(contents ? Profile::FromBrowserContext(contents->GetBrowserContext()) : nullptr),
      web_contents_(contents ? contents->GetWeakPtr() : base::WeakPtr<content::WebContents>()),
      window_tracker_(std::make_unique<WindowTracker>(WindowOfTab(contents))) {}

ExtensionInstallPrompt::ExtensionInstallPrompt(Profile* profile, views::Widget* parent_window)
    : profile_(profile), window_tracker_(std::make_unique<WindowTracker>(parent_window)) {}

ExtensionInstallPrompt::~ExtensionInstallPrompt() = default;

views::Widget* ExtensionInstallPrompt::GetParentWindow() const {
  return window_tracker_->window();
}

ExtensionInstallPrompt::ShowParams ExtensionInstallPrompt::CurrentParams() const {
  ShowParams params;
  params.parent_window = GetParentWindow();
  params.web_contents = web_contents_;
  return params;
}

void ExtensionInstallPrompt::ShowDialog(const Item& item, DoneCallback done) {
  ShowParams params = CurrentParams();
  if (!g_show_dialog || !params.parent_window) {
    // Runs the callback before ShowDialog() returns, so a caller must be ready for the answer
    // during its own call.
    std::move(done).Run(Result::ABORTED);
    return;
  }
  g_show_dialog(params, item, std::move(done));
}

void ExtensionInstallPrompt::OnInstallSuccess(const Item& item) {
  if (skip_post_install_ui_) {
    return;
  }
  ShowParams params = CurrentParams();
  if (g_show_installed && params.parent_window) {
    g_show_installed(params, item);
  }
}

// static
std::u16string ExtensionInstallPrompt::TitleFor(const Item& item) {
  return u"Add \u201c" + Cut(item.name, kMaxNameLength) + u"\u201d?";
}

// static
std::u16string ExtensionInstallPrompt::InstalledTextFor(const Item& item) {
  return u"\u201c" + Cut(item.name, kMaxNameLength) + u"\u201d has been added.";
}
