/*
 * Stands in for a drawn window with plain state: flags for shown and closed, BrowserList for which
 * window is active, and a location bar whose text lives in an OmniboxEditModel. The bar takes its
 * client and model delegate from the embedder where it offers them. Its omnibox controller is made
 * late, and it and the edit model point at each other, so they are unlinked before either goes.
 * Closing hands over to the Browser through OnWindowClosing.
 */
#include "redoze/browser/ui/headless_browser_window.h"

#include "components/omnibox/browser/autocomplete_classifier.h"
#include "components/omnibox/browser/autocomplete_controller.h"
#include "redoze/browser/autocomplete/redoze_autocomplete_provider_client.h"
#include "base/strings/utf_string_conversions.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_embedder.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/omnibox/redoze_omnibox_client.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "content/public/browser/web_contents.h"

namespace {

// An embedder that returns null is treated like no embedder at all, so the edit model always gets
// a client.
std::unique_ptr<OmniboxClient> CreateOmniboxClient(LocationBar* location_bar, Browser* browser) {
  BrowserEmbedder* embedder = GetBrowserEmbedder();
  std::unique_ptr<OmniboxClient> client =
      embedder ? embedder->CreateOmniboxClient(location_bar, browser) : nullptr;
  if (!client) {
    client = std::make_unique<RedozeOmniboxClient>(location_bar, browser, browser->profile());
  }
  return client;
}

std::unique_ptr<BrowserLocationBarModelDelegate> CreateLocationBarModelDelegate(Browser* browser) {
  BrowserEmbedder* embedder = GetBrowserEmbedder();
  std::unique_ptr<BrowserLocationBarModelDelegate> delegate =
      embedder ? embedder->CreateLocationBarModelDelegate(browser) : nullptr;
  return delegate ? std::move(delegate) : std::make_unique<BrowserLocationBarModelDelegate>(browser);
}

}  // namespace

// The client is given `this` while the bar is still being built. The model delegate is declared
// before edit_model_, so it already exists when the client is made.
HeadlessLocationBar::HeadlessLocationBar(Browser* browser)
    : browser_(browser),
      location_bar_model_delegate_(CreateLocationBarModelDelegate(browser)),
      edit_model_(CreateOmniboxClient(this, browser)),
      content_setting_image_models_(ContentSettingImageModel::GenerateContentSettingImageModels()) {
  if (BrowserEmbedder* embedder = GetBrowserEmbedder()) {
    embedder->PatchContentSettingImageModels(content_setting_image_models_);
  }
}

std::vector<ContentSettingImageModel*> HeadlessLocationBar::GetContentSettingImageModels() {
  content::WebContents* active = browser_->tab_strip_model()->GetActiveWebContents();
  std::vector<ContentSettingImageModel*> models;
  for (const std::unique_ptr<ContentSettingImageModel>& model : content_setting_image_models_) {
    // `active` is null when the strip has no active tab, and Update is called all the same. The
    // pointers handed out stay owned by the bar.
    model->Update(active);
    models.push_back(model.get());
  }
  return models;
}
HeadlessLocationBar::~HeadlessLocationBar() {
  // The controller's providers go before the model they report to.
  edit_model_.set_controller(nullptr);
  omnibox_controller_.reset();
}

OmniboxController* HeadlessLocationBar::GetOmniboxController() {
  if (!omnibox_controller_) {
    omnibox_controller_ = std::make_unique<OmniboxController>(
        &edit_model_, std::make_unique<AutocompleteController>(
                          std::make_unique<RedozeAutocompleteProviderClient>(browser_->profile()),
                          AutocompleteController::kDefaultProviders));
    edit_model_.set_controller(omnibox_controller_.get());
  }
  return omnibox_controller_.get();
}

void HeadlessLocationBar::FocusLocation(bool is_user_initiated) {
  has_focus_ = true;
}

std::u16string HeadlessLocationBar::GetText() const {
  return edit_model_.GetText();
}

void HeadlessLocationBar::SetUserText(const std::u16string& text) {
  edit_model_.SetUserText(text);
  caret_ = text.size();
}

void HeadlessLocationBar::SetCaretPosition(size_t position) {
  // Clamped to the text's length: with "abc", position 10 puts the caret at 3.
  caret_ = std::min(position, GetText().size());
}

bool HeadlessLocationBar::AcceptSuggestion(size_t line, WindowOpenDisposition disposition) {
  return edit_model_.OpenMatchAtLine(line, GetText(), disposition);
}

void HeadlessLocationBar::UpdateSuggestions() {
  // Without scheme rules the text can't be parsed, so no controller is made and no provider runs.
  if (!edit_model_.client()->GetSchemeClassifier()) {
    return;
  }
  // Called for its effect: the controller must exist and be linked to the edit model before
  // StartAutocomplete.
  GetOmniboxController();
  // With no edit under way, the text now shown is entered as user text, so autocomplete starts
  // from what the bar holds.
  if (!edit_model_.user_input_in_progress()) {
    edit_model_.SetUserText(GetText());
  }
  edit_model_.StartAutocomplete();
}

void HeadlessLocationBar::Revert() {
  edit_model_.Revert();
  caret_ = 0;
}

HeadlessBrowserWindow::HeadlessBrowserWindow(Browser* browser)
    : browser_(browser), location_bar_(browser) {}

HeadlessBrowserWindow::~HeadlessBrowserWindow() = default;

void HeadlessBrowserWindow::Show() {
  visible_ = true;
  Activate();
}

void HeadlessBrowserWindow::Activate() {
  BrowserList::GetInstance()->SetLastActive(browser_);
}

bool HeadlessBrowserWindow::IsActive() const {
  return BrowserList::GetInstance()->GetLastActive() == browser_;
}

void HeadlessBrowserWindow::Close() {
  // A second Close does nothing. The flag is set before OnWindowClosing, which also covers a Close
  // made from within that call, and no member is touched after it.
  if (closed_) {
    return;
  }
  closed_ = true;
  visible_ = false;
  browser_->OnWindowClosing();
}
