// DownloadItemOriginModel: the origin line of a download list entry (where
// the file came from, and whether it came over a secure connection) and the
// entry's tooltip with that line added. The entry's view owns one beside
// its download UI model. Lives on the browser's main thread.
#ifndef BROWSER_DOWNLOAD_DOWNLOAD_ITEM_ORIGIN_MODEL_H_
#define BROWSER_DOWNLOAD_DOWNLOAD_ITEM_ORIGIN_MODEL_H_

#include <string>

#include "base/sequence_checker.h"

namespace download {
class DownloadUIModel;
}

class DownloadItemOriginModel {
 public:
  // `model` belongs to the entry's view and outlives this object.
  explicit DownloadItemOriginModel(const download::DownloadUIModel* model);
  DownloadItemOriginModel(const DownloadItemOriginModel&) = delete;
  DownloadItemOriginModel& operator=(const DownloadItemOriginModel&) = delete;
  ~DownloadItemOriginModel();

  // The origin of the URL the file finally came from ("file:///" for local
  // files, the whole URL for about: URLs, the raw text of an invalid URL);
  // empty without an item or a URL. `is_secure` is set to whether that URL
  // is potentially trustworthy.
  std::u16string OriginText(bool* is_secure) const;
  // The model's tooltip, with a line holding the origin text (after the
  // location bar's not-secure label when the source was not secure).
  std::u16string TooltipText() const;
  // The location bar's not-secure label, from the locale pack (its English
  // text without a pack).
  static std::u16string NotSecureLabel();

 private:
  const download::DownloadUIModel* const model_;
  SEQUENCE_CHECKER(sequence_checker_);
};

#endif  // BROWSER_DOWNLOAD_DOWNLOAD_ITEM_ORIGIN_MODEL_H_
