// The origin a download came from, as its item shows it: the whole URL for
// about: pages, "file:///" for files, else the scheme, host and (when not
// the default) port of the last URL of its redirect chain; and whether that
// origin is potentially trustworthy.
//
// Holds a pointer to the item's UI model, which outlives it.
#ifndef BROWSER_UI_VIEWS_DOWNLOAD_DOWNLOAD_ORIGIN_MODEL_H_
#define BROWSER_UI_VIEWS_DOWNLOAD_DOWNLOAD_ORIGIN_MODEL_H_

#include <string>

namespace download {
class DownloadUIModel;
}

class DownloadOriginModel {
 public:
  // The label before an origin that is not secure.
  static constexpr char16_t kNotSecureLabel[] = u"Not secure";

  explicit DownloadOriginModel(const download::DownloadUIModel* model) : model_(model) {}

  // Empty without an item or with an empty URL; an invalid URL's raw text
  // (not secure).
  std::u16string GetOriginText(bool* is_secure) const;
  // The model's tooltip, then a line with the origin (after the not-secure
  // label when it is not secure).
  std::u16string GetTooltipText() const;
  void ClearModel() { model_ = nullptr; }

 private:
  const download::DownloadUIModel* model_;
};

#endif  // BROWSER_UI_VIEWS_DOWNLOAD_DOWNLOAD_ORIGIN_MODEL_H_
