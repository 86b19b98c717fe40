// Bytes into text for documents and TextDecoder: the encodings pages name
// by label, their decoders, and how a document's bytes tell which one they
// are in (a byte order mark, the response's charset, a <meta> near the
// start, else windows-1252).
//
// Decoders never fail: a byte sequence an encoding has no character for
// is U+FFFD (and counted, for a fatal TextDecoder). Output is UTF-8 with
// no lone surrogate, at most three bytes for each input byte. Everything
// here but a TextStreamDecoder (one stream's) is thread-safe (the
// single-byte tables are built once, on first use, under a lock).
#ifndef RENDERER_FRAME_TEXT_DECODING_H_
#define RENDERER_FRAME_TEXT_DECODING_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace content {

enum class TextEncoding : uint8_t {
  kUtf8,
  kIbm866,
  kIso8859_2,
  kIso8859_3,
  kIso8859_4,
  kIso8859_5,
  kIso8859_6,
  kIso8859_7,
  kIso8859_8,
  kIso8859_8I,
  kIso8859_10,
  kIso8859_13,
  kIso8859_14,
  kIso8859_15,
  kIso8859_16,
  kKoi8R,
  kKoi8U,
  kMacintosh,
  kWindows874,
  kWindows1250,
  kWindows1251,
  kWindows1252,
  kWindows1253,
  kWindows1254,
  kWindows1255,
  kWindows1256,
  kWindows1257,
  kWindows1258,
  kXMacCyrillic,
  kGbk,
  kGb18030,
  kBig5,
  kEucJp,
  kIso2022Jp,
  kShiftJis,
  kEucKr,
  kReplacement,
  kUtf16Be,
  kUtf16Le,
  kXUserDefined,
};

// The encoding a label names: ASCII whitespace around it is dropped and
// case is ignored. None for a label no encoding has.
[[nodiscard]] std::optional<TextEncoding> TextEncodingForLabel(std::string_view label);

// The encoding's name as document.characterSet gives it ("UTF-8",
// "windows-1252", "Shift_JIS"); TextDecoder's `encoding` is it in lower case.
std::string_view TextEncodingName(TextEncoding encoding);

// A whole input's text (UTF-8), and whether any of its bytes had no
// character.
struct DecodedText {
  std::string text;
  bool had_errors = false;
};

enum class DecodeEnd {
  kFlush,   // the input is all there is: a cut character is an error
  kStream,  // more may follow: a cut character is left pending
};

// Decodes a stream of bytes call by call, as one input: what a call leaves
// unfinished (a character cut at its end, ISO-2022-JP's shift state, half
// a UTF-16 unit) carries into the next. A call with kFlush ends the
// stream; the next call starts a new one. One per stream; not thread-safe.
class TextStreamDecoder {
 public:
  enum class BomHandling {
    kKeep,         // a byte order mark is text (U+FEFF)
    kDropAtStart,  // UTF-8, UTF-16: a stream's first character, when U+FEFF, is dropped
  };
  TextStreamDecoder(TextEncoding encoding, BomHandling bom);
  ~TextStreamDecoder();
  TextStreamDecoder(const TextStreamDecoder&) = delete;
  TextStreamDecoder& operator=(const TextStreamDecoder&) = delete;

  TextEncoding encoding() const { return encoding_; }
  // Appends the text of `bytes` to `out`; true when some of them had no
  // character (U+FFFD), a cut character at a flush among them.
  bool Decode(std::string_view bytes, DecodeEnd end, std::string* out);
  // The input bytes kept for the next call (a cut character's).
  size_t pending() const;
  // Drops what a stream left, as a flush would, without decoding it.
  void Reset();

 private:
  struct Icu;
  bool DecodeHeld(std::string_view bytes, DecodeEnd end, std::string* out);
  bool DecodeWithIcu(std::string_view bytes, DecodeEnd end, std::string* out);

  const TextEncoding encoding_;
  const bool drop_bom_;
  bool at_start_ = true;   // no text given yet in this stream
  bool replaced_ = false;  // the replacement encoding's one error given
  std::string held_;       // UTF-8, UTF-16: a cut character's bytes
  char16_t lead_ = 0;      // ICU: a lead surrogate waiting for its trail
  std::unique_ptr<Icu> icu_;
};

// Decodes the whole of `bytes` (no byte order mark is looked for).
[[nodiscard]] DecodedText DecodeText(std::string_view bytes, TextEncoding encoding);

// The encoding a <meta charset> or <meta http-equiv=content-type> in the
// first bytes of a document declares, found as the HTML parser's prescan
// finds it (before any parsing): UTF-16 is read as UTF-8, x-user-defined
// as windows-1252. None when the first kPrescanBytes declare none.
inline constexpr size_t kPrescanBytes = 1024;
[[nodiscard]] std::optional<TextEncoding> PrescanForEncoding(std::string_view bytes);

struct DecodedDocument {
  std::string text;  // UTF-8, without the byte order mark
  TextEncoding encoding = TextEncoding::kUtf8;
};

// A document's bytes as served, with its response's Content-Type charset
// (empty: none): its encoding is that of a byte order mark, else the
// charset when it names one, else the prescan's, else windows-1252.
// Valid UTF-8 is passed through as it came.
[[nodiscard]] DecodedDocument DecodeHtmlDocument(std::string bytes,
                                                 std::string_view transport_charset);

// A classic script's bytes as served, with its response's Content-Type
// charset (empty: none): in the encoding of a byte order mark, else of
// the charset when it names one, else of the document that loads it
// (`document_encoding`; a UTF-16 document's scripts fall back to UTF-8).
// Valid UTF-8 without a byte order mark is given back as it came.
[[nodiscard]] std::string DecodeClassicScript(std::string bytes, std::string_view transport_charset,
                                              TextEncoding document_encoding);

// A style sheet's bytes as served, alike, but for an @charset rule at its
// very start (`@charset "koi8-r";`, within its first kPrescanBytes), which
// comes after the charset and before the document's encoding.
[[nodiscard]] std::string DecodeStyleSheet(std::string bytes, std::string_view transport_charset,
                                           TextEncoding document_encoding);

}  // namespace content

#endif  // RENDERER_FRAME_TEXT_DECODING_H_
