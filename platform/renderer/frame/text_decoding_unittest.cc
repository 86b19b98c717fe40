// A document's bytes decoded as the frame decodes them (its encoding found
// from a byte order mark, the Content-Type's charset, a <meta> in the first
// 1024 bytes, else windows-1252; then parsed), against jsdom, the reference
// DOM, given the same bytes with the same Content-Type: the same
// characterSet and the same text in the body. Where jsdom's tables depart
// from the encodings' published ones, the departure is listed with the
// character the published table gives.
#include "renderer/frame/text_decoding.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/test/required_tool.h"
#include "gtest/gtest.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/dom/html_parser.h"
#include "renderer/test/jsdom_reference.h"

namespace content {
namespace {

struct DocumentCase {
  std::string what;
  std::string bytes;
  std::string charset;  // of the Content-Type; empty: none
};

struct Decoded {
  std::string character_set;
  std::string text;  // the body's textContent
};

Decoded DecodeAsTheFrameDoes(const DocumentCase& c) {
  DecodedDocument document = DecodeHtmlDocument(c.bytes, c.charset);
  scoped_refptr<dom::Document> parsed =
      dom::ParseHtmlDocument(document.text, "https://site.test/page");
  dom::Element* body = parsed->Body();
  return {std::string(TextEncodingName(document.encoding)),
          body ? body->TextContent() : std::string()};
}

// jsdom's characterSet and body text for each case; none without Node or
// jsdom.
std::optional<std::vector<Decoded>> DecodeInJsdom(const std::vector<DocumentCase>& cases) {
  std::vector<std::pair<std::string, std::string>> documents;
  for (const DocumentCase& c : cases) {
    documents.emplace_back(c.bytes,
                           c.charset.empty() ? "text/html" : "text/html; charset=" + c.charset);
  }
  std::optional<std::vector<JsdomDecoding>> decoded = content::DecodeInJsdom(documents);
  if (!decoded) {
    return std::nullopt;
  }
  std::vector<Decoded> out;
  for (const JsdomDecoding& document : *decoded) {
    // jsdom's three names of the encoding agree.
    EXPECT_EQ(document.charset, document.character_set);
    EXPECT_EQ(document.input_encoding, document.character_set);
    out.push_back({document.character_set, document.text});
  }
  return out;
}

enum class Order { kLittleEndian, kBigEndian };
std::string Utf16(std::u16string_view text, Order order) {
  std::string out;
  for (char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xff), high = static_cast<char>(unit >> 8);
    out += order == Order::kLittleEndian ? std::string{low, high} : std::string{high, low};
  }
  return out;
}
std::string Utf16Le(std::u16string_view text) { return Utf16(text, Order::kLittleEndian); }
std::string Utf16Be(std::u16string_view text) { return Utf16(text, Order::kBigEndian); }

std::string Repeated(std::string_view text, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) {
    out += text;
  }
  return out;
}

// Each way a document says (or does not say) what it is in.
std::vector<DocumentCase> DeclarationCases() {
  const std::string latin = "<p>caf\xe9 \x80 \xe0\xe1</p>";
  const std::string padding = "<!-- " + std::string(1030, 'x') + " -->";
  return {
      {"nothing declared: windows-1252", "<!doctype html><title>t</title>" + latin, ""},
      {"the Content-Type's charset", "<p>\xc1\xc2\xd0", "koi8-r"},
      {"the Content-Type's charset wins over a meta", "<meta charset=koi8-r><p>\xc1\xb1", "latin2"},
      {"a label of the Content-Type in another case and spaced", "<p>\xc1\xb1", " ISO-8859-2 "},
      {"a Content-Type charset no encoding has: the meta decides",
       "<meta charset=windows-1251><p>\xc0\xff", "bogus"},
      {"a UTF-8 BOM wins over the Content-Type", "\xef\xbb\xbf<p>\xc3\xa9\xe2\x82\xac", "windows-1251"},
      {"a UTF-16LE BOM", "\xff\xfe" + Utf16Le(u"<p>h\u00e9llo \u4e16\u754c</p>"), ""},
      {"a UTF-16BE BOM wins over a meta", "\xfe\xff" + Utf16Be(u"<meta charset=koi8-r><p>\u0416"), ""},
      {"the Content-Type says utf-16, without a BOM", Utf16Le(u"<p>\u00e9\u0416"), "utf-16"},
      {"the Content-Type says utf-16be", Utf16Be(u"<p>\u00e9\u0416"), "utf-16be"},
      {"meta charset", "<html><head><meta charset=\"koi8-r\"></head><p>\xc1\xc2", ""},
      {"meta charset, single quotes and spaces in the label",
       "<meta charset=' Windows-1251 '><p>\xc0\xff", ""},
      {"meta charset closed by a slash", "<meta charset=koi8-r/><p>\xc1", ""},
      {"meta http-equiv and content", "<meta http-equiv=\"Content-Type\" "
                                      "content=\"text/html; charset=windows-1251\"><p>\xc0\xff",
       ""},
      {"content before http-equiv, the charset quoted inside it",
       "<meta content='text/html;charset=\"iso-8859-5\"' http-equiv=content-type><p>\xb0", ""},
      {"content without http-equiv declares nothing",
       "<meta content=\"text/html; charset=windows-1251\"><p>\xc0", ""},
      {"http-equiv of another pragma declares nothing",
       "<meta http-equiv=refresh content=\"0; charset=koi8-r\"><p>\xc1", ""},
      {"the first of charset and content wins",
       "<meta charset=koi8-r content=\"text/html; charset=windows-1251\" http-equiv=content-type>"
       "<p>\xc1",
       ""},
      {"a repeated attribute counts once", "<meta charset=koi8-r charset=windows-1251><p>\xc1", ""},
      {"a meta whose label names nothing, then one that does",
       "<meta charset=bogus><meta charset=koi8-r><p>\xc1", ""},
      {"meta charset=utf-16 is read as UTF-8", "<meta charset=utf-16><p>\xc3\xa9", ""},
      {"meta charset=x-user-defined is read as windows-1252",
       "<meta charset=x-user-defined><p>\xe9\x80", ""},
      {"the Content-Type says x-user-defined", "<p>A\x80\xff", "x-user-defined"},
      {"a meta after the first 1024 bytes is not seen", padding + "<meta charset=koi8-r><p>\xc1", ""},
      {"a meta inside a comment is not seen", "<!-- <meta charset=koi8-r> --><p>\xc1", ""},
      {"\"<!-->\" closes its comment", "<!--><meta charset=koi8-r><p>\xc1", ""},
      {"a meta inside another tag's attribute is not seen",
       "<div title=\"<meta charset=koi8-r>\"><p>\xc1", ""},
      {"a meta inside an end tag's junk is not seen", "</x <meta charset=koi8-r>><p>\xc1", ""},
      {"a meta inside a processing instruction is not seen",
       "<? <meta charset=koi8-r> ?><p>\xc1", ""},
      {"a meta cut off by the end of the document", "<p>\xc1<meta charset=koi8-r", ""},
      {"a metadata tag is no meta", "<metadata charset=koi8-r><p>\xc1", ""},
      {"META in capitals", "<META CHARSET=KOI8-R><p>\xc1", ""},
      {"UTF-8 declared, with ill-formed bytes", "<meta charset=utf-8><p>a\xff" "b\xe2\x82" "c\xed\xa0\x80",
       ""},
      {"Shift_JIS", "<p>\x82\xa0\x88\x9f\xb1", "shift_jis"},
      {"EUC-JP", "<meta charset=euc-jp><p>\xa4\xa2\xc6\xfc", ""},
      {"EUC-KR", "<meta charset=euc-kr><p>\xb0\xa1\xc7\xd1", ""},
      {"GBK", "<meta charset=gb2312><p>\xc4\xe3\xba\xc3", ""},
      {"gb18030", "<p>\xc4\xe3\x90\x30\x81\x30", "gb18030"},
      // (A pair of surrogates lands on every edge of the converter's
      // buffers, the first at its last unit.)
      {"gb18030 of 1500 characters past U+FFFF", "<p>" + Repeated("\x95\x32\x82\x36", 1500),
       "gb18030"},
      {"Big5", "<meta charset=big5><p>\xa4\x40\xa4\x41", ""},
      {"ISO-2022-JP", "<p>\x1b$B$\"\x1b(BA", "iso-2022-jp"},
      {"a label of the replacement encoding", "<p>anything", "iso-2022-kr"},
  };
}

// Encodings jsdom has no decoder of (it reads their documents as
// windows-1252): what the document is instead, and why.
struct JsdomLacks {
  std::string_view what;
  std::string_view character_set;
  std::string_view text;
  std::string_view reason;
};
constexpr JsdomLacks kJsdomLacks[] = {
    {"ISO-2022-JP", "ISO-2022-JP", "\u3042A",
     "jsdom has no ISO-2022-JP: the escape to JIS X 0208 makes $\" one hiragana a"},
    {"a label of the replacement encoding", "replacement", "\ufffd",
     "jsdom has no replacement encoding, which reads a whole document as one U+FFFD"},
};

TEST(DocumentDecodingTest, EachWayOfDeclaringTheEncodingDecodesAsInJsdom) {
  const std::vector<DocumentCase> cases = DeclarationCases();
  std::optional<std::vector<Decoded>> jsdom = DecodeInJsdom(cases);
  if (!jsdom) {
    SKIP_OR_FAIL_WITHOUT_TOOL("node or jsdom is missing (npm ci in platform/renderer/test/js)");
  }
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    const Decoded ours = DecodeAsTheFrameDoes(cases[i]);
    Decoded expected = (*jsdom)[i];
    for (const JsdomLacks& lack : kJsdomLacks) {
      if (lack.what == cases[i].what) {
        SCOPED_TRACE(lack.reason);
        ASSERT_EQ(expected.character_set, "windows-1252") << "jsdom reads it now";
        expected = {std::string(lack.character_set), std::string(lack.text)};
      }
    }
    EXPECT_EQ(ours.character_set, expected.character_set);
    EXPECT_EQ(ours.text, expected.text);
  }
}

// The code points of UTF-8 text.
std::vector<char32_t> CodePoints(std::string_view text) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < text.size();) {
    const uint8_t b = static_cast<uint8_t>(text[i]);
    const size_t length = b < 0x80 ? 1 : b < 0xe0 ? 2 : b < 0xf0 ? 3 : 4;
    char32_t c = length == 1 ? b : b & (0x7f >> length);
    for (size_t j = 1; j < length && i + j < text.size(); ++j) {
      c = (c << 6) | (static_cast<uint8_t>(text[i + j]) & 0x3f);
    }
    out.push_back(c);
    i += length;
  }
  return out;
}

// Where jsdom's table of an encoding departs from the web's: the byte, the
// character the web's table gives it, and why jsdom differs.
struct TableDeparture {
  std::string_view encoding;
  uint8_t byte;
  char32_t published;
  const char* reason;
};
constexpr char kKoi8Ru[] =
    "jsdom's KOI8-U is RFC 2319's, with box drawing here; the web's KOI8-U is KOI8-RU, with "
    "Belarusian's short u";
constexpr char kOldMacRoman[] =
    "jsdom's Mac OS Roman is the table before Mac OS 8.5 (the Ohm sign, the currency sign, no "
    "Apple logo); the web's is the later one (Omega, the euro, the logo)";
const TableDeparture kTableDepartures[] = {
    {"KOI8-U", 0xae, 0x45e, kKoi8Ru}, {"KOI8-U", 0xbe, 0x40e, kKoi8Ru},
    {"macintosh", 0xbd, 0x3a9, kOldMacRoman}, {"macintosh", 0xdb, 0x20ac, kOldMacRoman},
    {"macintosh", 0xf0, 0xf8ff, kOldMacRoman},
};

// The tables jsdom lacks (it reads them as windows-1252): ISO-8859-8-I is
// ISO-8859-8's table, and x-mac-cyrillic's Cyrillic letters and euro
// are checked by hand (Mac OS Cyrillic after Mac OS 9: capitals at
// 0x80, small letters from 0xE0, я at 0xDF, the euro at 0xFF).
const struct {
  uint8_t byte;
  char32_t character;
} kMacCyrillic[] = {{0x80, 0x410}, {0x9f, 0x42f}, {0xdf, 0x44f}, {0xe0, 0x430},
                    {0xfe, 0x44e}, {0xff, 0x20ac}, {0xa2, 0x490}, {0xb6, 0x491}};

// Bytes 0x80..0xFF of every single-byte encoding, a document the
// Content-Type says is in it: its decoded text is jsdom's body text, but
// for the listed departures, which read as the web's tables have them.
// (The decoder's text itself: the renderer's HTML parser turns C1
// controls into U+FFFD, where jsdom's keeps them.)
TEST(DocumentDecodingTest, EverySingleByteTableReadsAsInJsdom) {
  const char* const kEncodings[] = {
      "IBM866",       "ISO-8859-2",   "ISO-8859-3",   "ISO-8859-4",   "ISO-8859-5",
      "ISO-8859-6",   "ISO-8859-7",   "ISO-8859-8",   "ISO-8859-8-I", "ISO-8859-10",
      "ISO-8859-13",  "ISO-8859-14",  "ISO-8859-15",  "ISO-8859-16",  "KOI8-R",
      "KOI8-U",       "macintosh",    "windows-874",  "windows-1250", "windows-1251",
      "windows-1252", "windows-1253", "windows-1254", "windows-1255", "windows-1256",
      "windows-1257", "windows-1258", "x-mac-cyrillic",
  };
  std::string high;
  for (int b = 0x80; b <= 0xff; ++b) {
    high.push_back(static_cast<char>(b));
  }
  std::vector<DocumentCase> cases;
  for (const char* encoding : kEncodings) {
    cases.push_back({encoding, "<body>" + high, encoding});
  }
  std::optional<std::vector<Decoded>> jsdom = DecodeInJsdom(cases);
  if (!jsdom) {
    SKIP_OR_FAIL_WITHOUT_TOOL("node or jsdom is missing (npm ci in platform/renderer/test/js)");
  }
  std::map<std::string, std::vector<char32_t>> ours;
  for (const DocumentCase& c : cases) {
    DecodedDocument document = DecodeHtmlDocument(c.bytes, c.charset);
    EXPECT_EQ(TextEncodingName(document.encoding), c.what);
    ours[c.what] = CodePoints(document.text.substr(std::string_view("<body>").size()));
    ASSERT_EQ(ours[c.what].size(), 128u) << c.what;
  }
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string& name = cases[i].what;
    SCOPED_TRACE(name);
    if (name == "ISO-8859-8-I" || name == "x-mac-cyrillic") {
      EXPECT_EQ((*jsdom)[i].character_set, "windows-1252") << "jsdom reads it now";
      continue;
    }
    EXPECT_EQ(name, (*jsdom)[i].character_set);
    std::vector<char32_t> expected = CodePoints((*jsdom)[i].text);
    ASSERT_EQ(expected.size(), 128u);
    if (name.starts_with("windows-")) {
      // jsdom reads a Windows code page's unassigned bytes of 0x80..0x9F
      // as errors; the web's tables give them the C1 controls of the same
      // number.
      for (size_t b = 0; b < 0x20; ++b) {
        if (expected[b] == 0xfffd) {
          expected[b] = static_cast<char32_t>(0x80 + b);
        }
      }
    }
    for (const TableDeparture& departure : kTableDepartures) {
      if (departure.encoding == name) {
        expected[departure.byte - 0x80] = departure.published;
      }
    }
    for (size_t b = 0; b < 128; ++b) {
      EXPECT_EQ(ours[name][b], expected[b]) << "byte 0x" << std::hex << b + 0x80;
    }
  }
  EXPECT_EQ(ours["ISO-8859-8-I"], ours["ISO-8859-8"]);
  for (const auto& [byte, character] : kMacCyrillic) {
    EXPECT_EQ(ours["x-mac-cyrillic"][byte - 0x80], character) << "byte 0x" << std::hex << +byte;
  }
}

// A subresource's bytes, the charset its Content-Type names, its
// document's encoding, and the text it is read as.
struct SubresourceCase {
  const char* what;
  std::string bytes;
  const char* charset;
  TextEncoding document;
  std::string text;
};

// A classic script's bytes: a byte order mark decides, else its
// Content-Type's charset, else its document's encoding (UTF-8 for a UTF-16
// document, whose scripts are not UTF-16 without saying so); well-formed
// UTF-8 without a mark reaches the engine as it came.
TEST(DocumentDecodingTest, AClassicScriptIsReadInItsOwnEncodingOrItsDocuments) {
  const SubresourceCase kCases[] = {
      {"the document's windows-1252", "s='caf\xe9'", "", TextEncoding::kWindows1252, "s='caf\u00e9'"},
      {"its own charset over the document's", "s='caf\xc3\xa9'", "utf-8", TextEncoding::kWindows1252,
       "s='caf\u00e9'"},
      {"a BOM over its charset", "\xef\xbb\xbfs='\xc3\xa9'", "windows-1252",
       TextEncoding::kWindows1252, "s='\u00e9'"},
      {"a UTF-16LE BOM", std::string("\xff\xfex\0=\0" "1\0", 8), "", TextEncoding::kUtf8, "x=1"},
      {"a charset no encoding has: the document's", "s='\xc1'", "bogus", TextEncoding::kKoi8R,
       "s='\u0430'"},
      {"KOI8-R in a UTF-8 document", "s='\xc1'", "koi8-r", TextEncoding::kUtf8, "s='\u0430'"},
      {"UTF-8 as it came", "s='\xc3\xa9'", "", TextEncoding::kUtf8, "s='\u00e9'"},
      // (The engine refuses ill-formed UTF-8 as a syntax error.)
      {"ill-formed UTF-8 bytes, U+FFFD each", "s='\xff\xe2\x82'", "", TextEncoding::kUtf8,
       "s='\ufffd\ufffd'"},
      {"a UTF-16 document's script without a BOM", "x=1", "", TextEncoding::kUtf16Le, "x=1"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DecodeClassicScript(c.bytes, c.charset, c.document), c.text);
  }
}

// A style sheet's bytes, alike, but that an @charset rule at its very
// start comes after its Content-Type's charset and before its document's
// encoding; a rule elsewhere, unquoted or naming nothing is no rule.
TEST(DocumentDecodingTest, AStyleSheetIsReadInItsOwnEncodingOrItsDocuments) {
  const SubresourceCase kCases[] = {
      {"the document's encoding", "p{content:'\xc1'}", "", TextEncoding::kKoi8R,
       "p{content:'\u0430'}"},
      {"@charset over the document's", "@charset \"windows-1251\";p{content:'\xc0'}", "",
       TextEncoding::kKoi8R, "@charset \"windows-1251\";p{content:'\u0410'}"},
      {"the Content-Type's charset over @charset", "@charset \"windows-1251\";p{content:'\xc1'}",
       "koi8-r", TextEncoding::kUtf8, "@charset \"windows-1251\";p{content:'\u0430'}"},
      {"a BOM over everything", "\xef\xbb\xbf@charset \"koi8-r\";p{content:'\xc3\xa9'}", "koi8-r",
       TextEncoding::kKoi8R, "@charset \"koi8-r\";p{content:'\u00e9'}"},
      {"@charset utf-16 reads as UTF-8", "@charset \"utf-16\";p{content:'\xc3\xa9'}", "",
       TextEncoding::kWindows1252, "@charset \"utf-16\";p{content:'\u00e9'}"},
      {"@charset not at the start", " @charset \"koi8-r\";p{content:'\xc1'}", "",
       TextEncoding::kWindows1252, " @charset \"koi8-r\";p{content:'\u00c1'}"},
      {"@charset unquoted", "@charset koi8-r;p{content:'\xc1'}", "", TextEncoding::kWindows1252,
       "@charset koi8-r;p{content:'\u00c1'}"},
      {"@charset naming nothing", "@charset \"bogus\";p{content:'\xc1'}", "",
       TextEncoding::kWindows1252, "@charset \"bogus\";p{content:'\u00c1'}"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DecodeStyleSheet(c.bytes, c.charset, c.document), c.text);
  }
}

}  // namespace
}  // namespace content
