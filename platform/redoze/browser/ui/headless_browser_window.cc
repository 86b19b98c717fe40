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

std::unique_ptr<OmniboxClient> CreateOmniboxClient(LocationBar* location_bar, Browser* browser) {
  BrowserEmbedder* embedder = GetBrowserEmbedder();
  std::unique_ptr<OmniboxClient> client =
      embedder ? embedder->CreateOmniboxClient(location_bar, browser) : nullptr;
  if (!client) {
    client = std::make_unique<RedozeOmniboxClient>(location_bar, browser, browser->profile());
  }
  return client;
}

}  // namespace

HeadlessLocationBar::HeadlessLocationBar(Browser* browser)
    : browser_(browser),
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
    model->Update(active);
    models.push_back(model.get());
  }
  return models;
}
HeadlessLocationBar::~HeadlessLocationBar() = default;

void HeadlessLocationBar::FocusLocation(bool is_user_initiated) {
  has_focus_ = true;
}

std::u16string HeadlessLocationBar::GetText() const {
  if (user_text_) {
    return *user_text_;
  }
  content::WebContents* contents = browser_->tab_strip_model()->GetActiveWebContents();
  return contents ? base::UTF8ToUTF16(contents->GetVisibleURL().possibly_invalid_spec())
                  : std::u16string();
}

void HeadlessLocationBar::SetUserText(const std::u16string& text) {
  user_text_ = text;
  caret_ = text.size();
}

void HeadlessLocationBar::SetCaretPosition(size_t position) {
  caret_ = std::min(position, GetText().size());
}

bool HeadlessLocationBar::AcceptSuggestion(size_t line, WindowOpenDisposition disposition) {
  return edit_model_.OpenMatchAtLine(line, GetText(), disposition);
}

void HeadlessLocationBar::UpdateSuggestions() {
  const AutocompleteSchemeClassifier* classifier = edit_model_.client()->GetSchemeClassifier();
  if (!classifier) {
    return;
  }
  AutocompleteController controller(
      std::make_unique<RedozeAutocompleteProviderClient>(browser_->profile()),
      AutocompleteClassifier::DefaultOmniboxProviders());
  controller.Start(AutocompleteInput(GetText(), metrics::PageClassification::OTHER, *classifier));
  edit_model_.SetResult(controller.result());
}

void HeadlessLocationBar::Revert() {
  user_text_.reset();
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
  if (closed_) {
    return;
  }
  closed_ = true;
  visible_ = false;
  browser_->OnWindowClosing();
}
