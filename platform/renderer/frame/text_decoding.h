// Bytes into text for documents and TextDecoder: the encodings pages name
// by label, their decoders, and how a document's bytes tell which one they
// are in (a byte order mark, the response's charset, a <meta> near the
// start, else windows-1252).
//
// Decoders never fail: a byte sequence an encoding has no character for
// is U+FFFD (and counted, for a fatal TextDecoder). Output is UTF-8 with
// no lone surrogate, at most three bytes for each input byte. Everything
// here is thread-safe (the single-byte tables are built once, on first
// use, under a lock).
#ifndef RENDERER_FRAME_TEXT_DECODING_H_
#define RENDERER_FRAME_TEXT_DECODING_H_

#include <cstddef>
#include <cstdint>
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

// What one call decoded. `pending` input bytes at the end (a character cut
// short, kept when the call is not the last of a stream) were not decoded.
struct DecodedText {
  std::string text;  // UTF-8
  size_t pending = 0;
  bool had_errors = false;
};

enum class DecodeEnd {
  kFlush,   // the input is all there is: a cut character is an error
  kStream,  // more may follow: a cut character is left pending
};

// Decodes `bytes` (no byte order mark is looked for). ISO-2022-JP's shift
// state does not carry across the calls of a stream.
[[nodiscard]] DecodedText DecodeText(std::string_view bytes, TextEncoding encoding,
                                     DecodeEnd end = DecodeEnd::kFlush);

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
[[nodiscard]] DecodedDocument DecodeHtmlDocument(std::string_view bytes,
                                                 std::string_view transport_charset);

// A classic script's bytes as served, with its response's Content-Type
// charset (empty: none): in the encoding of a byte order mark, else of
// the charset when it names one, else of the document that loads it
// (`document_encoding`; a UTF-16 document's scripts fall back to UTF-8).
// UTF-8 without a byte order mark is given back as it came.
[[nodiscard]] std::string DecodeClassicScript(std::string bytes, std::string_view transport_charset,
                                              TextEncoding document_encoding);

// A style sheet's bytes as served, alike, but for an @charset rule at its
// very start (`@charset "koi8-r";`, within its first kPrescanBytes), which
// comes after the charset and before the document's encoding.
[[nodiscard]] std::string DecodeStyleSheet(std::string bytes, std::string_view transport_charset,
                                           TextEncoding document_encoding);

}  // namespace content

#endif  // RENDERER_FRAME_TEXT_DECODING_H_
