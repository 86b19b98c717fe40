// The copy-paste clipboard of the process: text written through a
// ScopedClipboardWriter, which commits when it goes. Headless: the text is
// kept in memory, one clipboard per process as the system has one.
//
// Lives on the UI thread.
#ifndef UI_BASE_CLIPBOARD_CLIPBOARD_H_
#define UI_BASE_CLIPBOARD_CLIPBOARD_H_

#include <optional>
#include <string>

namespace ui {

class Clipboard {
 public:
  static Clipboard* GetForCurrentThread();

  Clipboard(const Clipboard&) = delete;
  Clipboard& operator=(const Clipboard&) = delete;

  // The text last committed; none when nothing was copied.
  const std::optional<std::u16string>& ReadText() const { return text_; }
  void Clear() { text_.reset(); }

 private:
  friend class ScopedClipboardWriter;
  Clipboard();
  ~Clipboard();

  std::optional<std::u16string> text_;
};

class ScopedClipboardWriter {
 public:
  ScopedClipboardWriter();
  ScopedClipboardWriter(const ScopedClipboardWriter&) = delete;
  ScopedClipboardWriter& operator=(const ScopedClipboardWriter&) = delete;
  ~ScopedClipboardWriter();

  void WriteText(const std::u16string& text) { text_ = text; }

 private:
  std::optional<std::u16string> text_;
};

}  // namespace ui

#endif  // UI_BASE_CLIPBOARD_CLIPBOARD_H_
