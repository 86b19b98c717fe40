// The store install the settings page starts: the platform's flow, with the
// confirmation built for the settings page (its profile, its tab, its
// window) and the post-install note always shown.
//
// Reference-counted (see WebstoreInstallWithPrompt); UI thread.
#ifndef BROWSER_UI_WEBUI_SETTINGS_TALVEX_WEBSTORE_INSTALL_WITH_PROMPT_H_
#define BROWSER_UI_WEBUI_SETTINGS_TALVEX_WEBSTORE_INSTALL_WITH_PROMPT_H_

#include <memory>
#include <string>

#include "base/memory/weak_ptr.h"
#include "redoze/browser/extensions/webstore_install_with_prompt.h"

namespace content {
class WebContents;
}

class TalvexWebstoreInstallWithPrompt : public extensions::WebstoreInstallWithPrompt {
 public:
  TalvexWebstoreInstallWithPrompt(const std::string& webstore_item_id, Profile* profile,
                                  views::Widget* parent_window, Callback callback,
                                  content::WebContents* web_contents);

 private:
  ~TalvexWebstoreInstallWithPrompt() override;

  // extensions::WebstoreInstallWithPrompt:
  bool ShouldShowPostInstallUI() const override;
  // The page's prompt; once the page has gone, the platform's own for the
  // profile and the window (which then likely closed too, ending the
  // install as aborted).
  std::unique_ptr<ExtensionInstallPrompt> CreateInstallPrompt() override;

  // The settings page; weak, since the install can outlive its tab.
  base::WeakPtr<content::WebContents> web_contents_;
};

#endif  // BROWSER_UI_WEBUI_SETTINGS_TALVEX_WEBSTORE_INSTALL_WITH_PROMPT_H_
