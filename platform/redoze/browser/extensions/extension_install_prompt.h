// The question put to the user before an extension from the store is
// installed ("Add “Name”?"), and the note shown once it was added. A prompt
// built for a web contents belongs to that page: its profile, its tab and
// the window holding it; one built for a profile and a window belongs to
// that window. The browser's views install how the dialogs are shown; with
// none installed (a browser without windows) every question is answered
// "aborted", never left waiting.
//
// UI thread.
#ifndef REDOZE_BROWSER_EXTENSIONS_EXTENSION_INSTALL_PROMPT_H_
#define REDOZE_BROWSER_EXTENSIONS_EXTENSION_INSTALL_PROMPT_H_

#include <memory>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "ui/views/widget/widget.h"

class Profile;

namespace content {
class WebContents;
}

class ExtensionInstallPrompt {
 public:
  enum class Result { ACCEPTED, USER_CANCELED, ABORTED };
  using DoneCallback = base::OnceCallback<void(Result result)>;

  // What the store says of the item; shown as it came, cut to the limits.
  struct Item {
    std::string id;
    std::string name;
    std::string version;
    std::string author;
    std::string description;
  };
  static constexpr size_t kMaxNameLength = 75;
  static constexpr size_t kMaxDescriptionLength = 300;

  // Where a prompt shows: the window, the page's tab in it (or null).
  struct ShowParams {
    raw_ptr<views::Widget> parent_window = nullptr;
    base::WeakPtr<content::WebContents> web_contents;
  };

  // Shows the question over `params.parent_window` and answers `done` once;
  // the dialog closing without an answer is a cancel.
  using ShowDialogFunction = void (*)(const ShowParams& params, const Item& item,
                                      DoneCallback done);
  // Shows that `item` was added.
  using ShowInstalledFunction = void (*)(const ShowParams& params, const Item& item);
  static void SetDialogFunctions(ShowDialogFunction show_dialog,
                                 ShowInstalledFunction show_installed);

  // Forgets a window once it closes, so that nothing is put over a window
  // that is going away.
  class WindowTracker : public views::WidgetObserver {
   public:
    explicit WindowTracker(views::Widget* window);
    ~WindowTracker() override;
    // The window, or null once it closed.
    views::Widget* window() const;
    // views::WidgetObserver:
    void OnWidgetClosing(views::Widget* widget) override;
    void OnWidgetDestroying(views::Widget* widget) override;

   private:
    raw_ptr<views::Widget> window_;
    base::ScopedObservation<views::Widget, views::WidgetObserver> observation_{this};
  };

  // The page's own prompt: its profile and window come from `contents`.
  explicit ExtensionInstallPrompt(content::WebContents* contents);
  ExtensionInstallPrompt(Profile* profile, views::Widget* parent_window);
  ExtensionInstallPrompt(const ExtensionInstallPrompt&) = delete;
  ExtensionInstallPrompt& operator=(const ExtensionInstallPrompt&) = delete;
  ~ExtensionInstallPrompt();

  // The prompt's profile (null when its page has gone).
  Profile* profile() const { return profile_; }
  // The window now, or null once it or the page has gone.
  views::Widget* GetParentWindow() const;

  void ShowDialog(const Item& item, DoneCallback done);

  // The post-install UI: nothing while `skip_post_install_ui` is set.
  void set_skip_post_install_ui(bool skip) { skip_post_install_ui_ = skip; }
  bool skip_post_install_ui() const { return skip_post_install_ui_; }
  void OnInstallSuccess(const Item& item);

  // Texts of the dialogs.
  static std::u16string TitleFor(const Item& item);
  static std::u16string InstalledTextFor(const Item& item);

 private:
  ShowParams CurrentParams() const;

  raw_ptr<Profile> profile_ = nullptr;
  base::WeakPtr<content::WebContents> web_contents_;
  std::unique_ptr<WindowTracker> window_tracker_;
  bool skip_post_install_ui_ = false;
};

#endif  // REDOZE_BROWSER_EXTENSIONS_EXTENSION_INSTALL_PROMPT_H_
