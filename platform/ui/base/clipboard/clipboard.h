// The copy-paste clipboard of the process: text, and perhaps its markup,
// written through a ScopedClipboardWriter, which commits when it goes. Each
// commit replaces all the clipboard held (text without markup leaves none).
// Headless: the data is kept in memory, one clipboard per process as the
// system has one.
//
// A writer may mark what it writes as confidential (a password, a one-time
// code): readers that would act on the text by themselves, without the
// user pasting it somewhere, leave such data alone. The mark goes with the
// next write.
//
// Lives on the UI thread.
#ifndef UI_BASE_CLIPBOARD_CLIPBOARD_H_
#define UI_BASE_CLIPBOARD_CLIPBOARD_H_

#include <optional>
#include <string>
#include <vector>

#include "url/gurl.h"

namespace ui {

// Told of every committed write that is a URL, with the frame it was copied
// from when the writer named one (empty URLs otherwise).
class ClipboardWriteObserver {
 public:
  virtual ~ClipboardWriteObserver() = default;
  virtual void OnCopyURL(const GURL& url, const GURL& source_frame_url,
                         const GURL& source_main_frame_url) = 0;
};

class Clipboard {
 public:
  static Clipboard* GetForCurrentThread();

  Clipboard(const Clipboard&) = delete;
  Clipboard& operator=(const Clipboard&) = delete;

  // The text last committed; none when nothing was copied.
  const std::optional<std::u16string>& ReadText() const { return text_; }
  // The markup written with that text (UTF-8, as the writer gave it); none
  // when the last write had none.
  const std::optional<std::string>& ReadHTML() const { return html_; }
  // Whether what the clipboard holds was marked confidential by the
  // program that wrote it.
  bool IsMarkedByOriginatorAsConfidential() const { return text_ && confidential_; }
  void Clear() {
    text_.reset();
    html_.reset();
    confidential_ = false;
  }
  // Observers stay registered until they remove themselves.
  void AddObserver(ClipboardWriteObserver* observer);
  void RemoveObserver(ClipboardWriteObserver* observer);

 private:
  friend class ScopedClipboardWriter;
  Clipboard();
  ~Clipboard();

  std::optional<std::u16string> text_;
  std::optional<std::string> html_;
  bool confidential_ = false;
  std::vector<ClipboardWriteObserver*> observers_;
};

class ScopedClipboardWriter {
 public:
  ScopedClipboardWriter();
  ScopedClipboardWriter(const ScopedClipboardWriter&) = delete;
  ScopedClipboardWriter& operator=(const ScopedClipboardWriter&) = delete;
  ~ScopedClipboardWriter();

  void WriteText(const std::u16string& text) { text_ = text; }
  // Markup of the same data; committed only with text.
  void WriteHTML(const std::string& markup) { html_ = markup; }
  // What this writer commits carries the confidential mark.
  void MarkAsConfidential() { confidential_ = true; }
  // The frame (and its main frame) the written data comes from.
  void SetDataSource(const GURL& frame_url, const GURL& main_frame_url) {
    source_frame_url_ = frame_url;
    source_main_frame_url_ = main_frame_url;
  }

 private:
  std::optional<std::u16string> text_;
  std::optional<std::string> html_;
  bool confidential_ = false;
  GURL source_frame_url_;
  GURL source_main_frame_url_;
};

}  // namespace ui

#endif  // UI_BASE_CLIPBOARD_CLIPBOARD_H_
