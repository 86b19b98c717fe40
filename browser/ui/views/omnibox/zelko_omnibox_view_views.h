// The product's omnibox text field: copying a selected address can put its
// clean link (tracking parameters removed) on the clipboard, the context
// menu offers "Copy clean link" after Copy, and paste-and-go on text that
// reads as a search goes straight to the default engine's results for the
// whole pasted text (only the menu's label is shortened).
//
// Lives on the UI thread; owned by the location bar's view tree.
#ifndef BROWSER_UI_VIEWS_OMNIBOX_ZELKO_OMNIBOX_VIEW_VIEWS_H_
#define BROWSER_UI_VIEWS_OMNIBOX_ZELKO_OMNIBOX_VIEW_VIEWS_H_

#include <optional>
#include <string>

#include "framework/resources/locale_message_ids.h"
#include "redoze/browser/ui/views/omnibox/omnibox_view_views.h"

class ZelkoOmniboxViewViews : public OmniboxViewViews {
  METADATA_HEADER(ZelkoOmniboxViewViews, OmniboxViewViews)

 public:
  static constexpr int kCopyCleanLinkCommand = 56040;
  static constexpr int kCopyCleanLinkLabelId = IDS_COPY_CLEAN_LINK;
  // The longest search text the paste-and-search label shows.
  static constexpr size_t kPasteSearchLabelLength = 50;

  ZelkoOmniboxViewViews(LocationBarView* location_bar, bool popup_window_mode);
  ~ZelkoOmniboxViewViews() override;

  // The address copying the selection would write; none for plain text.
  std::optional<GURL> GetSelectionCopyURL() const;
  // Copies the selection's clean link, when it is an address.
  void CopyCleanLinkFromSelection();
  // The clipboard's text when it reads as a search; none otherwise.
  std::optional<std::u16string> GetClipboardTextForPasteAndSearch() const;
  // `text` cut at a word boundary to kPasteSearchLabelLength, with "…".
  static std::u16string TruncateForLabel(const std::u16string& text);

  // OmniboxViewViews:
  void UpdateContextMenu(ui::SimpleMenuModel* menu) override;
  bool GetAcceleratorForMenuCommand(int command_id, ui::Accelerator* accelerator) const override;
  void ExecuteTextEditCommand(int command) override;
  void ExecuteCommand(int command_id, int event_flags) override;
  std::u16string GetLabelForCommandId(int command_id) const override;

 protected:
  std::unique_ptr<OmniboxPopupViewViews> CreatePopupView() override;

 private:
  // Searches for the whole `text` in the current tab; false without a
  // usable engine.
  bool PasteAndSearch(const std::u16string& text);
};

#endif  // BROWSER_UI_VIEWS_OMNIBOX_ZELKO_OMNIBOX_VIEW_VIEWS_H_
