// The window's location bar as the browser layer drives it: its text field
// (focus, user text, caret), its suggestions and the omnibox model behind
// them, opening one, going back to the page's address, and the
// content-setting indicators.
#ifndef REDOZE_BROWSER_UI_LOCATION_BAR_H_
#define REDOZE_BROWSER_UI_LOCATION_BAR_H_

#include <string>
#include <vector>

#include "ui/base/window_open_disposition.h"

class BrowserLocationBarModelDelegate;
class ContentSettingImageModel;
class OmniboxController;
class OmniboxEditModel;

class LocationBar {
 public:
  virtual ~LocationBar() = default;

  virtual void FocusLocation(bool is_user_initiated) = 0;
  virtual std::u16string GetText() const = 0;
  // Sets text as if the user typed it; the suggestion popup follows.
  virtual void SetUserText(const std::u16string& text) = 0;
  // An empty selection at `position` (UTF-16 units).
  virtual void SetCaretPosition(size_t position) = 0;
  virtual size_t GetCaretPosition() const = 0;
  virtual void UpdateSuggestions() = 0;
  // Shows the page's address again and drops the user's text.
  virtual void Revert() = 0;

  virtual OmniboxEditModel* GetOmniboxEditModel() = 0;
  // The controller that runs the omnibox's providers (made on first use).
  virtual OmniboxController* GetOmniboxController() = 0;
  // How the bar shows the page's address; null: as the URL is.
  virtual const BrowserLocationBarModelDelegate* GetLocationBarModelDelegate() const {
    return nullptr;
  }
  // Opens line `line` of the shown suggestions for the current text, as if
  // the user picked it. False when there is no such line.
  virtual bool AcceptSuggestion(size_t line, WindowOpenDisposition disposition) = 0;

  // The content-setting indicators, in their order, each updated for the
  // active tab when read.
  virtual std::vector<ContentSettingImageModel*> GetContentSettingImageModels() = 0;
};

#endif  // REDOZE_BROWSER_UI_LOCATION_BAR_H_
