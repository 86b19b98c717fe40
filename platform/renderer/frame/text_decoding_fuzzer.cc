// A document's bytes as a server sends them, into the frame's decoding:
// the first byte picks the Content-Type's charset from a few labels (or
// none), the rest is the document. Whatever the bytes, the text is UTF-8
// with no surrogate, at most three bytes for each byte in, and each
// encoding's decoder, streamed in three calls, gives what one call gives.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/strings/string_util.h"
#include "renderer/frame/text_decoding.h"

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
  const content::DecodedDocument document = content::DecodeHtmlDocument(std::string(bytes), charset);
  if (!base::IsStringUTF8AllowingNoncharacters(document.text) ||
      document.text.size() > 3 * bytes.size()) {
    __builtin_trap();
  }
  // Streamed in three parts through one decoder (twice, the second stream
  // after the first's flush), the text is the same as in one call.
  const content::DecodedText whole = content::DecodeText(bytes, document.encoding);
  content::TextStreamDecoder decoder(document.encoding,
                                     content::TextStreamDecoder::BomHandling::kKeep);
  const size_t first = bytes.size() / 3, second = bytes.size() - bytes.size() / 4;
  for (int stream = 0; stream < 2; ++stream) {
    std::string text;
    decoder.Decode(bytes.substr(0, first), content::DecodeEnd::kStream, &text);
    decoder.Decode(bytes.substr(first, second - first), content::DecodeEnd::kStream, &text);
    decoder.Decode(bytes.substr(second), content::DecodeEnd::kFlush, &text);
    if (text != whole.text || decoder.pending() != 0) {
      __builtin_trap();
    }
  }
  return 0;
}
