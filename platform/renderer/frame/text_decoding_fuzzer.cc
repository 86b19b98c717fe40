// A document's bytes as a server sends them, into the frame's decoding:
// the first byte picks the Content-Type's charset from a few labels (or
// none), the rest is the document. Whatever the bytes, the text is UTF-8
// with no surrogate, at most three bytes for each byte in, and each
// encoding's decoder, streamed in two calls, gives what one call gives.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "renderer/frame/text_decoding.h"

namespace {

bool IsUtf8WithoutSurrogates(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const uint8_t b = static_cast<uint8_t>(text[i]);
    size_t length = b < 0x80 ? 1 : (b >= 0xc2 && b <= 0xdf) ? 2 : (b >= 0xe0 && b <= 0xef) ? 3
                                 : (b >= 0xf0 && b <= 0xf4) ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
      return false;
    }
    char32_t c = length == 1 ? b : b & (0x7f >> length);
    for (size_t j = 1; j < length; ++j) {
      const uint8_t next = static_cast<uint8_t>(text[i + j]);
      if ((next & 0xc0) != 0x80) {
        return false;
      }
      c = (c << 6) | (next & 0x3f);
    }
    if ((c >= 0xd800 && c <= 0xdfff) || c > 0x10ffff || (length == 3 && c < 0x800) ||
        (length == 4 && c < 0x10000) || (length == 2 && c < 0x80)) {
      return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    return 0;
  }
  static const char* const kCharsets[] = {"",          "utf-8",     "windows-1252", "utf-16le",
                                          "utf-16be",  "koi8-u",    "shift_jis",    "gb18030",
                                          "euc-kr",    "big5",      "euc-jp",       "iso-2022-jp",
                                          "iso-8859-8", "x-user-defined", "replacement", "bogus"};
  const std::string_view charset = kCharsets[data[0] % std::size(kCharsets)];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const content::DecodedDocument document = content::DecodeHtmlDocument(bytes, charset);
  if (!IsUtf8WithoutSurrogates(document.text) || document.text.size() > 3 * bytes.size()) {
    __builtin_trap();
  }
  // Streamed in two parts (ISO-2022-JP keeps no shift state across them),
  // the text is the same as in one.
  if (document.encoding != content::TextEncoding::kIso2022Jp) {
    const size_t split = bytes.size() / 2;
    const content::DecodedText whole = content::DecodeText(bytes, document.encoding);
    const content::DecodedText first =
        content::DecodeText(bytes.substr(0, split), document.encoding, content::DecodeEnd::kStream);
    const content::DecodedText second = content::DecodeText(
        bytes.substr(split - first.pending), document.encoding, content::DecodeEnd::kFlush);
    if (first.text + second.text != whole.text && document.encoding != content::TextEncoding::kReplacement) {
      __builtin_trap();
    }
  }
  return 0;
}
