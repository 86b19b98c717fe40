/*
 * Keeps a drag's text, URL, file names, custom values and picture apart, so setting one kind
 * leaves the others alone and setting the same kind again replaces it. Setters that have a limit
 * check it before they write, so a refused call leaves the earlier value in place. Readers hand
 * out copies or report that there is nothing, and a request for text can also be answered from the
 * URL.
 */
#include "ui/base/dragdrop/os_exchange_data.h"

#include "base/strings/utf_string_conversions.h"

namespace ui {

// Built on the first call and never deleted, so the returned reference stays good for the rest of
// the process, even during static destruction.
const ClipboardFormatType& ClipboardFormatType::PlainTextType() {
  static const ClipboardFormatType* type = new ClipboardFormatType("text/plain");
  return *type;
}

const ClipboardFormatType& ClipboardFormatType::UrlType() {
  static const ClipboardFormatType* type = new ClipboardFormatType("text/uri-list");
  return *type;
}

const ClipboardFormatType& ClipboardFormatType::FilenamesType() {
  static const ClipboardFormatType* type = new ClipboardFormatType("application/x-file-names");
  return *type;
}

ClipboardFormatType ClipboardFormatType::CustomPlatformType(const std::string& name) {
  return ClipboardFormatType(name);
}

OSExchangeData::OSExchangeData() = default;
OSExchangeData::OSExchangeData(const OSExchangeData&) = default;
OSExchangeData& OSExchangeData::operator=(const OSExchangeData&) = default;
OSExchangeData::~OSExchangeData() = default;

void OSExchangeData::SetString(const std::u16string& text) {
  text_ = text;
}

void OSExchangeData::SetURL(const GURL& url, const std::u16string& title) {
  url_.emplace(url, title);
}

bool OSExchangeData::SetFilenames(const std::vector<base::FilePath>& paths) {
  // 1000 paths pass and 1001 are refused. An empty list passes too and clears the names, after
  // which HasFile() is false.
  if (paths.size() > kMaxFilenames) {
    return false;
  }
  filenames_ = paths;
  return true;
}

bool OSExchangeData::SetPickledData(const ClipboardFormatType& format, const std::string& data) {
  // Refusing the standard names keeps custom_ from holding a second value for text, URL or files
  // that could disagree with the one in its own member.
  if (data.size() > kMaxCustomDataSize || format == ClipboardFormatType::PlainTextType() ||
      format == ClipboardFormatType::UrlType() || format == ClipboardFormatType::FilenamesType()) {
    return false;
  }
  custom_[format] = data;
  return true;
}

std::optional<std::u16string> OSExchangeData::GetString() const {
  if (text_) {
    return text_;
  }
  // Text that was set wins, even when it is empty; the URL stands in only when SetString was never
  // called.
  if (url_) {
    return base::UTF8ToUTF16(url_->first.spec());
  }
  return std::nullopt;
}

bool OSExchangeData::GetURLAndTitle(GURL* url, std::u16string* title) const {
  // On false neither output is written. HasURL() asks only whether a URL was set, so it can be
  // true while this fails for an invalid one.
  if (!url_ || !url_->first.is_valid()) {
    return false;
  }
  *url = url_->first;
  *title = url_->second;
  return true;
}

std::optional<std::vector<base::FilePath>> OSExchangeData::GetFilenames() const {
  if (filenames_.empty()) {
    return std::nullopt;
  }
  return filenames_;
}

std::optional<std::string> OSExchangeData::GetPickledData(const ClipboardFormatType& format) const {
  auto it = custom_.find(format);
  if (it == custom_.end()) {
    return std::nullopt;
  }
  return it->second;
}

bool OSExchangeData::HasCustomFormat(const ClipboardFormatType& format) const {
  return custom_.contains(format);
}

bool OSExchangeData::HasAnyFormat(int formats,
                                  const std::set<ClipboardFormatType>& format_types) const {
  // HasString() also counts a URL, so after SetURL alone the STRING bit matches, in step with
  // GetString().
  if ((formats & STRING) && HasString()) {
    return true;
  }
  if ((formats & URL) && HasURL()) {
    return true;
  }
  if ((formats & FILE_NAME) && HasFile()) {
    return true;
  }
  for (const ClipboardFormatType& type : format_types) {
    if (HasCustomFormat(type)) {
      return true;
    }
  }
  return false;
}

bool OSExchangeData::SetDragImage(const gfx::Bitmap& image, const gfx::Vector2d& cursor_offset) {
  // The offset may lie on the far edge: a picture of 100 by 40 accepts (100, 40) and refuses (101,
  // 40).
  if (image.width() > kMaxDragImageSide || image.height() > kMaxDragImageSide ||
      cursor_offset.x < 0 || cursor_offset.y < 0 || cursor_offset.x > image.width() ||
      cursor_offset.y > image.height()) {
    return false;
  }
  drag_image_ = image;
  drag_image_offset_ = cursor_offset;
  return true;
}

}  // namespace ui
