// The platform's window when no views window is made: it keeps whether it
// is shown and active and a location bar that holds its text, so that the
// browser layer and its commands run the same as in a drawn window.
#ifndef REDOZE_BROWSER_UI_HEADLESS_BROWSER_WINDOW_H_
#define REDOZE_BROWSER_UI_HEADLESS_BROWSER_WINDOW_H_

#include <memory>

#include "components/omnibox/browser/omnibox_controller.h"
#include "components/omnibox/browser/omnibox_edit_model.h"
#include "redoze/browser/ui/content_settings/content_setting_image_model.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/location_bar.h"
#include "redoze/browser/ui/toolbar/browser_location_bar_model_delegate.h"

class Browser;

class HeadlessLocationBar : public LocationBar {
 public:
  explicit HeadlessLocationBar(Browser* browser);
  ~HeadlessLocationBar() override;

  // LocationBar:
  void FocusLocation(bool is_user_initiated) override;
  std::u16string GetText() const override;
  void SetUserText(const std::u16string& text) override;
  void SetCaretPosition(size_t position) override;
  size_t GetCaretPosition() const override { return caret_; }
  // The omnibox parses the text with its client's scheme rules and shows
  // the providers' matches.
  void UpdateSuggestions() override;
  void Revert() override;
  OmniboxEditModel* GetOmniboxEditModel() override { return &edit_model_; }
  OmniboxController* GetOmniboxController() override;
  const BrowserLocationBarModelDelegate* GetLocationBarModelDelegate() const override {
    return location_bar_model_delegate_.get();
  }
  bool AcceptSuggestion(size_t line, WindowOpenDisposition disposition) override;
  std::vector<ContentSettingImageModel*> GetContentSettingImageModels() override;

  bool has_focus() const { return has_focus_; }

 private:
  Browser* const browser_;
  // The embedder's, else the platform's.
  std::unique_ptr<BrowserLocationBarModelDelegate> location_bar_model_delegate_;
  // Its client comes from the embedder, else the platform's.
  OmniboxEditModel edit_model_;
  // Made on first use: its providers reach the profile's services.
  std::unique_ptr<OmniboxController> omnibox_controller_;
  // The platform's, as the embedder patched them.
  std::vector<std::unique_ptr<ContentSettingImageModel>> content_setting_image_models_;
  size_t caret_ = 0;
  bool has_focus_ = false;
};

class HeadlessBrowserWindow : public BrowserWindow {
 public:
  explicit HeadlessBrowserWindow(Browser* browser);
  HeadlessBrowserWindow(const HeadlessBrowserWindow&) = delete;
  HeadlessBrowserWindow& operator=(const HeadlessBrowserWindow&) = delete;
  ~HeadlessBrowserWindow() override;

  // BrowserWindow:
  void Show() override;
  void Activate() override;
  bool IsActive() const override;
  bool IsVisible() const override { return visible_; }
  void Close() override;
  LocationBar* GetLocationBar() override { return &location_bar_; }

 protected:
  Browser* browser() const { return browser_; }
  const LocationBar& location_bar() const { return location_bar_; }

 private:
  Browser* const browser_;
  HeadlessLocationBar location_bar_;
  bool visible_ = false;
  bool closed_ = false;
};

#endif  // REDOZE_BROWSER_UI_HEADLESS_BROWSER_WINDOW_H_
