/*
 * A writer gathers data in its own fields and moves it into the single process-wide clipboard when
 * destroyed, then tells observers if the text is a URL.
 */
#include "ui/base/clipboard/clipboard.h"

#include <algorithm>

#include "base/strings/utf_string_conversions.h"

namespace ui {

Clipboard* Clipboard::GetForCurrentThread() {
  static Clipboard* clipboard = new Clipboard();
  return clipboard;
}

Clipboard::Clipboard() = default;
Clipboard::~Clipboard() = default;

void Clipboard::AddObserver(ClipboardWriteObserver* observer) {
  // Adding an observer twice has no effect, so it hears of each copy once.
  if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
    observers_.push_back(observer);
  }
}

void Clipboard::RemoveObserver(ClipboardWriteObserver* observer) {
  std::erase(observers_, observer);
}

ScopedClipboardWriter::ScopedClipboardWriter() = default;

ScopedClipboardWriter::~ScopedClipboardWriter() {
  // Without text the clipboard keeps its old contents; an empty string still counts as text and
  // replaces them.
  if (text_) {
    Clipboard* clipboard = Clipboard::GetForCurrentThread();
    // Stored before observers are told, so one that reads the clipboard sees the new data.
    clipboard->text_ = std::move(text_);
    clipboard->html_ = std::move(html_);
    clipboard->confidential_ = confidential_;
    // Confidential data is nobody's business but the paste's.
    const GURL url(base::UTF16ToUTF8(*clipboard->text_));
    if (!confidential_ && url.is_valid()) {
      // A copy: an observer may remove itself while it hears.
      const std::vector<ClipboardWriteObserver*> observers = clipboard->observers_;
      for (ClipboardWriteObserver* observer : observers) {
        observer->OnCopyURL(url, source_frame_url_, source_main_frame_url_);
      }
    }
  }
}

}  // namespace ui
