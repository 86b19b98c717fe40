/*
 * Ties the install's prompt to the settings tab, looking the tab up only when the prompt is built.
 */
#include "browser/ui/webui/settings/talvex_webstore_install_with_prompt.h"

#include <utility>

#include "content/public/browser/web_contents.h"

// A null `web_contents` is allowed: the weak pointer then starts out empty, and
// CreateInstallPrompt() takes the base class's path from the beginning.
TalvexWebstoreInstallWithPrompt::TalvexWebstoreInstallWithPrompt(
    const std::string& webstore_item_id, Profile* profile, views::Widget* parent_window,
    Callback callback, content::WebContents* web_contents)
    : WebstoreInstallWithPrompt(webstore_item_id, profile, parent_window, std::move(callback)),
      web_contents_(web_contents ? web_contents->GetWeakPtr()
                                 : base::WeakPtr<content::WebContents>()) {}

TalvexWebstoreInstallWithPrompt::~TalvexWebstoreInstallWithPrompt() {
  web_contents_.reset();
}

bool TalvexWebstoreInstallWithPrompt::ShouldShowPostInstallUI() const {
  return true;
}

std::unique_ptr<ExtensionInstallPrompt> TalvexWebstoreInstallWithPrompt::CreateInstallPrompt() {
  if (content::WebContents* contents = web_contents_.get()) {
    return std::make_unique<ExtensionInstallPrompt>(contents);
  }
  return WebstoreInstallWithPrompt::CreateInstallPrompt();
}
