// What a drag carries: text, a URL with its title, file names, and data in
// formats of the program's own (a tab being dragged, a bookmark node), each
// named by a MIME-like type. A drop target asks which formats are there and
// reads the ones it knows. Headless: the data stays in this process.
//
// A drag's data may come from a page, so every read checks its format and
// every custom format's value is bounded (kMaxCustomDataSize).
//
// A value type; lives on the UI thread with its drag.
#ifndef UI_BASE_DRAGDROP_OS_EXCHANGE_DATA_H_
#define UI_BASE_DRAGDROP_OS_EXCHANGE_DATA_H_

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "ui/gfx/bitmap.h"
#include "ui/gfx/geometry/rect.h"
#include "url/gurl.h"

namespace ui {

// A named data format. Two formats are the same when their names are.
class ClipboardFormatType {
 public:
  static const ClipboardFormatType& PlainTextType();
  static const ClipboardFormatType& UrlType();
  static const ClipboardFormatType& FilenamesType();
  // A format of the program's own, by name ("application/x-talvex-tab").
  static ClipboardFormatType CustomPlatformType(const std::string& name);

  const std::string& GetName() const { return name_; }
  friend bool operator==(const ClipboardFormatType&, const ClipboardFormatType&) = default;
  friend auto operator<=>(const ClipboardFormatType& a, const ClipboardFormatType& b) {
    return a.name_ <=> b.name_;
  }

 private:
  explicit ClipboardFormatType(std::string name) : name_(std::move(name)) {}
  std::string name_;
};

// What a drag may do with its data, as bits of the allowed set.
namespace DragDropTypes {
enum DragOperation {
  DRAG_NONE = 0,
  DRAG_MOVE = 1 << 0,
  DRAG_COPY = 1 << 1,
  DRAG_LINK = 1 << 2,
};
}  // namespace DragDropTypes

namespace mojom {
// The one operation a drop did.
enum class DragOperation { kNone = 0, kCopy = 1, kLink = 2, kMove = 16 };
}  // namespace mojom

class OSExchangeData {
 public:
  // The standard formats as bits, for GetDropFormats.
  enum Format {
    STRING = 1 << 0,
    URL = 1 << 1,
    FILE_NAME = 1 << 2,
    PICKLED_DATA = 1 << 3,
  };
  static constexpr size_t kMaxCustomDataSize = 4 * 1024 * 1024;
  static constexpr size_t kMaxFilenames = 1000;
  static constexpr int kMaxDragImageSide = 512;

  OSExchangeData();
  OSExchangeData(const OSExchangeData&);
  OSExchangeData& operator=(const OSExchangeData&);
  ~OSExchangeData();

  void SetString(const std::u16string& text);
  void SetURL(const GURL& url, const std::u16string& title);
  // False (and nothing kept) past kMaxFilenames.
  bool SetFilenames(const std::vector<base::FilePath>& paths);
  // False (and nothing kept) for a value larger than kMaxCustomDataSize or
  // a standard format's name.
  bool SetPickledData(const ClipboardFormatType& format, const std::string& data);
  // The picture the drag shows under the pointer, and where the pointer
  // is on it. False (and nothing kept) for a picture larger than
  // kMaxDragImageSide a side or an offset outside it.
  bool SetDragImage(const gfx::Bitmap& image, const gfx::Vector2d& cursor_offset);
  const gfx::Bitmap& drag_image() const { return drag_image_; }
  const gfx::Vector2d& drag_image_offset() const { return drag_image_offset_; }

  std::optional<std::u16string> GetString() const;
  // A URL drag also reads as its URL's text where no text was set.
  bool GetURLAndTitle(GURL* url, std::u16string* title) const;
  std::optional<std::vector<base::FilePath>> GetFilenames() const;
  std::optional<std::string> GetPickledData(const ClipboardFormatType& format) const;

  bool HasString() const { return text_.has_value() || url_.has_value(); }
  bool HasURL() const { return url_.has_value(); }
  bool HasFile() const { return !filenames_.empty(); }
  bool HasCustomFormat(const ClipboardFormatType& format) const;
  // Whether any of `formats` (Format bits) or `format_types` is there.
  bool HasAnyFormat(int formats, const std::set<ClipboardFormatType>& format_types) const;

 private:
  std::optional<std::u16string> text_;
  std::optional<std::pair<GURL, std::u16string>> url_;
  std::vector<base::FilePath> filenames_;
  std::map<ClipboardFormatType, std::string> custom_;
  gfx::Bitmap drag_image_;
  gfx::Vector2d drag_image_offset_;
};

}  // namespace ui

#endif  // UI_BASE_DRAGDROP_OS_EXCHANGE_DATA_H_
