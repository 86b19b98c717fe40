/*
 * Turns bytes in the web's encodings into UTF-8 text, and picks the encoding of a page, script or
 * style sheet. Labels map to an enum value that indexes the converter table. The whole-resource
 * functions choose by byte order mark, served charset, declaration or fallback, then strip the
 * mark and decode. TextStreamDecoder does the decoding: through tables for single-byte encodings,
 * by hand for UTF-8 and UTF-16, and through an ICU converter for the CJK ones. What one call cuts
 * short stays in the decoder until the next call, a flush or Reset.
 */
#include "renderer/frame/text_decoding.h"

#include <iconv.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversion_utils.h"

namespace content {
namespace {

// TextEncodingForLabel lowers its input and then compares exactly, so an entry with a capital
// letter would never match. Several labels may share an encoding: latin1, ascii and iso-8859-1 are
// all read as windows-1252.
struct Label {
  std::string_view label;
  TextEncoding encoding;
};

using E = TextEncoding;

// Every label pages may use, lower case.
constexpr Label kLabels[] = {
    {"unicode-1-1-utf-8", E::kUtf8}, {"unicode11utf8", E::kUtf8}, {"unicode20utf8", E::kUtf8},
    {"utf-8", E::kUtf8}, {"utf8", E::kUtf8}, {"x-unicode20utf8", E::kUtf8},
    {"866", E::kIbm866}, {"cp866", E::kIbm866}, {"csibm866", E::kIbm866}, {"ibm866", E::kIbm866},
    {"csisolatin2", E::kIso8859_2}, {"iso-8859-2", E::kIso8859_2}, {"iso-ir-101", E::kIso8859_2},
    {"iso8859-2", E::kIso8859_2}, {"iso88592", E::kIso8859_2}, {"iso_8859-2", E::kIso8859_2},
    {"iso_8859-2:1987", E::kIso8859_2}, {"l2", E::kIso8859_2}, {"latin2", E::kIso8859_2},
    {"csisolatin3", E::kIso8859_3}, {"iso-8859-3", E::kIso8859_3}, {"iso-ir-109", E::kIso8859_3},
    {"iso8859-3", E::kIso8859_3}, {"iso88593", E::kIso8859_3}, {"iso_8859-3", E::kIso8859_3},
    {"iso_8859-3:1988", E::kIso8859_3}, {"l3", E::kIso8859_3}, {"latin3", E::kIso8859_3},
    {"csisolatin4", E::kIso8859_4}, {"iso-8859-4", E::kIso8859_4}, {"iso-ir-110", E::kIso8859_4},
    {"iso8859-4", E::kIso8859_4}, {"iso88594", E::kIso8859_4}, {"iso_8859-4", E::kIso8859_4},
    {"iso_8859-4:1988", E::kIso8859_4}, {"l4", E::kIso8859_4}, {"latin4", E::kIso8859_4},
    {"csisolatincyrillic", E::kIso8859_5}, {"cyrillic", E::kIso8859_5},
    {"iso-8859-5", E::kIso8859_5}, {"iso-ir-144", E::kIso8859_5}, {"iso8859-5", E::kIso8859_5},
    {"iso88595", E::kIso8859_5}, {"iso_8859-5", E::kIso8859_5}, {"iso_8859-5:1988", E::kIso8859_5},
    {"arabic", E::kIso8859_6}, {"asmo-708", E::kIso8859_6}, {"csiso88596e", E::kIso8859_6},
    {"csiso88596i", E::kIso8859_6}, {"csisolatinarabic", E::kIso8859_6},
    {"ecma-114", E::kIso8859_6}, {"iso-8859-6", E::kIso8859_6}, {"iso-8859-6-e", E::kIso8859_6},
    {"iso-8859-6-i", E::kIso8859_6}, {"iso-ir-127", E::kIso8859_6}, {"iso8859-6", E::kIso8859_6},
    {"iso88596", E::kIso8859_6}, {"iso_8859-6", E::kIso8859_6}, {"iso_8859-6:1987", E::kIso8859_6},
    {"csisolatingreek", E::kIso8859_7}, {"ecma-118", E::kIso8859_7}, {"elot_928", E::kIso8859_7},
    {"greek", E::kIso8859_7}, {"greek8", E::kIso8859_7}, {"iso-8859-7", E::kIso8859_7},
    {"iso-ir-126", E::kIso8859_7}, {"iso8859-7", E::kIso8859_7}, {"iso88597", E::kIso8859_7},
    {"iso_8859-7", E::kIso8859_7}, {"iso_8859-7:1987", E::kIso8859_7},
    {"sun_eu_greek", E::kIso8859_7},
    {"csiso88598e", E::kIso8859_8}, {"csisolatinhebrew", E::kIso8859_8}, {"hebrew", E::kIso8859_8},
    {"iso-8859-8", E::kIso8859_8}, {"iso-8859-8-e", E::kIso8859_8}, {"iso-ir-138", E::kIso8859_8},
    {"iso8859-8", E::kIso8859_8}, {"iso88598", E::kIso8859_8}, {"iso_8859-8", E::kIso8859_8},
    {"iso_8859-8:1988", E::kIso8859_8}, {"visual", E::kIso8859_8},
    {"csiso88598i", E::kIso8859_8I}, {"iso-8859-8-i", E::kIso8859_8I}, {"logical", E::kIso8859_8I},
    {"csisolatin6", E::kIso8859_10}, {"iso-8859-10", E::kIso8859_10},
    {"iso-ir-157", E::kIso8859_10}, {"iso8859-10", E::kIso8859_10}, {"iso885910", E::kIso8859_10},
    {"l6", E::kIso8859_10}, {"latin6", E::kIso8859_10},
    {"iso-8859-13", E::kIso8859_13}, {"iso8859-13", E::kIso8859_13}, {"iso885913", E::kIso8859_13},
    {"iso-8859-14", E::kIso8859_14}, {"iso8859-14", E::kIso8859_14}, {"iso885914", E::kIso8859_14},
    {"csisolatin9", E::kIso8859_15}, {"iso-8859-15", E::kIso8859_15},
    {"iso8859-15", E::kIso8859_15}, {"iso885915", E::kIso8859_15}, {"iso_8859-15", E::kIso8859_15},
    {"l9", E::kIso8859_15},
    {"iso-8859-16", E::kIso8859_16},
    {"cskoi8r", E::kKoi8R}, {"koi", E::kKoi8R}, {"koi8", E::kKoi8R}, {"koi8-r", E::kKoi8R},
    {"koi8_r", E::kKoi8R},
    {"koi8-ru", E::kKoi8U}, {"koi8-u", E::kKoi8U},
    {"csmacintosh", E::kMacintosh}, {"mac", E::kMacintosh}, {"macintosh", E::kMacintosh},
    {"x-mac-roman", E::kMacintosh},
    {"dos-874", E::kWindows874}, {"iso-8859-11", E::kWindows874}, {"iso8859-11", E::kWindows874},
    {"iso885911", E::kWindows874}, {"tis-620", E::kWindows874}, {"windows-874", E::kWindows874},
    {"cp1250", E::kWindows1250}, {"windows-1250", E::kWindows1250}, {"x-cp1250", E::kWindows1250},
    {"cp1251", E::kWindows1251}, {"windows-1251", E::kWindows1251}, {"x-cp1251", E::kWindows1251},
    {"ansi_x3.4-1968", E::kWindows1252}, {"ascii", E::kWindows1252}, {"cp1252", E::kWindows1252},
    {"cp819", E::kWindows1252}, {"csisolatin1", E::kWindows1252}, {"ibm819", E::kWindows1252},
    {"iso-8859-1", E::kWindows1252}, {"iso-ir-100", E::kWindows1252},
    {"iso8859-1", E::kWindows1252}, {"iso88591", E::kWindows1252}, {"iso_8859-1", E::kWindows1252},
    {"iso_8859-1:1987", E::kWindows1252}, {"l1", E::kWindows1252}, {"latin1", E::kWindows1252},
    {"us-ascii", E::kWindows1252}, {"windows-1252", E::kWindows1252},
    {"x-cp1252", E::kWindows1252},
    {"cp1253", E::kWindows1253}, {"windows-1253", E::kWindows1253}, {"x-cp1253", E::kWindows1253},
    {"cp1254", E::kWindows1254}, {"csisolatin5", E::kWindows1254}, {"iso-8859-9", E::kWindows1254},
    {"iso-ir-148", E::kWindows1254}, {"iso8859-9", E::kWindows1254}, {"iso88599", E::kWindows1254},
    {"iso_8859-9", E::kWindows1254}, {"iso_8859-9:1989", E::kWindows1254}, {"l5", E::kWindows1254},
    {"latin5", E::kWindows1254}, {"windows-1254", E::kWindows1254}, {"x-cp1254", E::kWindows1254},
    {"cp1255", E::kWindows1255}, {"windows-1255", E::kWindows1255}, {"x-cp1255", E::kWindows1255},
    {"cp1256", E::kWindows1256}, {"windows-1256", E::kWindows1256}, {"x-cp1256", E::kWindows1256},
    {"cp1257", E::kWindows1257}, {"windows-1257", E::kWindows1257}, {"x-cp1257", E::kWindows1257},
    {"cp1258", E::kWindows1258}, {"windows-1258", E::kWindows1258}, {"x-cp1258", E::kWindows1258},
    {"x-mac-cyrillic", E::kXMacCyrillic}, {"x-mac-ukrainian", E::kXMacCyrillic},
    {"chinese", E::kGbk}, {"csgb2312", E::kGbk}, {"csiso58gb231280", E::kGbk}, {"gb2312", E::kGbk},
    {"gb_2312", E::kGbk}, {"gb_2312-80", E::kGbk}, {"gbk", E::kGbk}, {"iso-ir-58", E::kGbk},
    {"x-gbk", E::kGbk},
    {"gb18030", E::kGb18030},
    {"big5", E::kBig5}, {"big5-hkscs", E::kBig5}, {"cn-big5", E::kBig5}, {"csbig5", E::kBig5},
    {"x-x-big5", E::kBig5},
    {"cseucpkdfmtjapanese", E::kEucJp}, {"euc-jp", E::kEucJp}, {"x-euc-jp", E::kEucJp},
    {"csiso2022jp", E::kIso2022Jp}, {"iso-2022-jp", E::kIso2022Jp},
    {"csshiftjis", E::kShiftJis}, {"ms932", E::kShiftJis}, {"ms_kanji", E::kShiftJis},
    {"shift-jis", E::kShiftJis}, {"shift_jis", E::kShiftJis}, {"sjis", E::kShiftJis},
    {"windows-31j", E::kShiftJis}, {"x-sjis", E::kShiftJis},
    {"cseuckr", E::kEucKr}, {"csksc56011987", E::kEucKr}, {"euc-kr", E::kEucKr},
    {"iso-ir-149", E::kEucKr}, {"korean", E::kEucKr}, {"ks_c_5601-1987", E::kEucKr},
    {"ks_c_5601-1989", E::kEucKr}, {"ksc5601", E::kEucKr}, {"ksc_5601", E::kEucKr},
    {"windows-949", E::kEucKr},
    {"csiso2022kr", E::kReplacement}, {"hz-gb-2312", E::kReplacement},
    {"iso-2022-cn", E::kReplacement}, {"iso-2022-cn-ext", E::kReplacement},
    {"iso-2022-kr", E::kReplacement}, {"replacement", E::kReplacement},
    {"unicodefffe", E::kUtf16Be}, {"utf-16be", E::kUtf16Be},
    {"csunicode", E::kUtf16Le}, {"iso-10646-ucs-2", E::kUtf16Le}, {"ucs-2", E::kUtf16Le},
    {"unicode", E::kUtf16Le}, {"unicodefeff", E::kUtf16Le}, {"utf-16", E::kUtf16Le},
    {"utf-16le", E::kUtf16Le},
    {"x-user-defined", E::kXUserDefined},
};

// Per encoding, in the enum's order: its name, and the converter its
// characters come from (ICU's; "iconv:" glibc's where ICU's data has none).
struct Converter {
  std::string_view name;
  // Null where no converter is opened: UTF-8, UTF-16 and x-user-defined are decoded by hand, and
  // the replacement encoding yields a single U+FFFD. A null must not reach BuildHighHalf.
  const char* source;
};
// Indexed by the enum's value, so a row in the wrong place would give an encoding another one's
// name and converter.
constexpr Converter kConverters[] = {
    {"UTF-8", nullptr},
    {"IBM866", "ibm-866_P100-1995"},
    {"ISO-8859-2", "ibm-912_P100-1995"},
    {"ISO-8859-3", "ibm-913_P100-2000"},
    {"ISO-8859-4", "ibm-914_P100-1995"},
    {"ISO-8859-5", "ibm-915_P100-1995"},
    {"ISO-8859-6", "ibm-1089_P100-1995"},
    {"ISO-8859-7", "ibm-9005_X110-2007"},
    {"ISO-8859-8", "ibm-5012_P100-1999"},
    {"ISO-8859-8-I", "ibm-5012_P100-1999"},
    {"ISO-8859-10", "iso-8859_10-1998"},
    {"ISO-8859-13", "ibm-921_P100-1995"},
    {"ISO-8859-14", "iso-8859_14-1998"},
    {"ISO-8859-15", "ibm-923_P100-1998"},
    {"ISO-8859-16", "iconv:ISO-8859-16"},
    {"KOI8-R", "ibm-878_P100-1996"},
    {"KOI8-U", "ibm-1168_P100-2002"},
    {"macintosh", "macos-0_2-10.2"},
    {"windows-874", "windows-874-2000"},
    {"windows-1250", "ibm-5346_P100-1998"},
    {"windows-1251", "ibm-5347_P100-1998"},
    {"windows-1252", "ibm-5348_P100-1997"},
    {"windows-1253", "ibm-5349_P100-1998"},
    {"windows-1254", "ibm-5350_P100-1998"},
    {"windows-1255", "ibm-9447_P100-2002"},
    {"windows-1256", "ibm-9448_X100-2005"},
    {"windows-1257", "ibm-9449_P100-2002"},
    {"windows-1258", "ibm-5354_P100-1998"},
    {"x-mac-cyrillic", "macos-7_3-10.2"},
    // GBK is read as gb18030 is (only their encoders differ).
    {"GBK", "gb18030"},
    {"gb18030", "gb18030"},
    {"Big5", "ibm-1375_P100-2008"},
    {"EUC-JP", "ibm-33722_P12A_P12A-2009_U2"},
    {"ISO-2022-JP", "ISO_2022,locale=ja,version=0"},
    {"Shift_JIS", "ibm-943_P15A-2003"},
    {"EUC-KR", "windows-949-2000"},
    {"replacement", nullptr},
    {"UTF-16BE", nullptr},
    {"UTF-16LE", nullptr},
    {"x-user-defined", nullptr},
};
// Catches a missing or extra row, as long as kXUserDefined stays the enum's last value. It cannot
// notice two rows that are swapped.
static_assert(std::size(kConverters) == static_cast<size_t>(E::kXUserDefined) + 1);

// Rests on the enum's order. Whatever lies between these two values must have one byte per
// character and a converter source, because Decode sends the whole range to the tables of
// HighHalfOf.
bool IsSingleByte(TextEncoding encoding) {
  return encoding >= E::kIbm866 && encoding <= E::kXMacCyrillic;
}

constexpr char32_t kReplacementCharacter = 0xfffd;

// --- The single-byte encodings: bytes 0x80..0xFF through a table --------

using HighHalf = std::array<char16_t, 128>;  // U+FFFD: no character

// Where the web's tables differ from the converters'.
struct TableCorrection {
  TextEncoding encoding;
  // Must be 0x80 or more, as BuildHighHalf subtracts 0x80 to find the slot: 0xae goes to slot 46.
  uint8_t byte;
  // Replaces whatever the converter gave. U+FFFD takes a character away, as for 0xaa in
  // windows-1253.
  char16_t character;
};
constexpr TableCorrection kTableCorrections[] = {
    // KOI8-U as read on the web is KOI8-RU: Belarusian's short u.
    {E::kKoi8U, 0xae, u'\u045e'},
    {E::kKoi8U, 0xbe, u'\u040e'},
    {E::kWindows1253, 0xaa, u'\ufffd'},
    {E::kWindows1255, 0xca, u'\u05ba'},
    // Apple's logo, private use but the web's all the same.
    {E::kMacintosh, 0xf0, u'\uf8ff'},
};

// The character of one byte in an ICU converter; U+FFFD for none.
char16_t IcuCharacter(UConverter* converter, uint8_t byte) {
  UErrorCode status = U_ZERO_ERROR;
  // Makes the answer for this byte independent of the bytes looked up before it.
  ucnv_reset(converter);
  UChar out[4];
  const char in = static_cast<char>(byte);
  const int32_t length = ucnv_toUChars(converter, out, 4, &in, 1, &status);
  // Only a result of exactly one UTF-16 unit fits a table slot. BuildHighHalf sets the stop
  // callback, so a byte with no mapping arrives here as a failure.
  return U_SUCCESS(status) && length == 1 ? static_cast<char16_t>(out[0])
                                          : static_cast<char16_t>(kReplacementCharacter);
}

// The iconv counterpart of IcuCharacter. The converter must write UTF-16LE: one unit fills two of
// the four output bytes, so any other count left over, or a refused byte, means U+FFFD.
char16_t IconvCharacter(iconv_t converter, uint8_t byte) {
  char in = static_cast<char>(byte);
  char out[4] = {};
  char* in_at = &in;
  size_t in_left = 1;
  char* out_at = out;
  size_t out_left = sizeof(out);
  // Null buffers ask iconv to return to its initial state, so the previous byte leaves no trace.
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  if (iconv(converter, &in_at, &in_left, &out_at, &out_left) == static_cast<size_t>(-1) ||
      out_left != 2) {
    return static_cast<char16_t>(kReplacementCharacter);
  }
  // The low byte comes first: 0x19 then 0x02 gives 0x0219.
  return static_cast<char16_t>(static_cast<uint8_t>(out[0]) | static_cast<uint8_t>(out[1]) << 8);
}

// Works in three passes whose order matters: the converter's answers, then the C1 and private-use
// rules, then the corrections. Were the corrections applied earlier, the private-use rule would
// turn macintosh's U+F8FF into U+FFFD. If the converter does not open, the table still comes out,
// with controls for 0x80..0x9F and U+FFFD above them except where a correction applies.
HighHalf BuildHighHalf(TextEncoding encoding) {
  HighHalf table;
  table.fill(static_cast<char16_t>(kReplacementCharacter));
  const std::string_view source = kConverters[static_cast<size_t>(encoding)].source;
  if (source.starts_with("iconv:")) {
    const std::string name(source.substr(6));
    iconv_t converter = iconv_open("UTF-16LE", name.c_str());
    if (converter != reinterpret_cast<iconv_t>(-1)) {
      for (int b = 0x80; b <= 0xff; ++b) {
        table[b - 0x80] = IconvCharacter(converter, static_cast<uint8_t>(b));
      }
      iconv_close(converter);
    }
  } else {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(std::string(source).c_str(), &status);
    if (U_SUCCESS(status)) {
      // ICU's default callback would substitute a character and report success. Stopping instead
      // lets IcuCharacter see that the byte has no mapping.
      ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
      for (int b = 0x80; b <= 0xff; ++b) {
        table[b - 0x80] = IcuCharacter(converter, static_cast<uint8_t>(b));
      }
      ucnv_close(converter);
    }
  }
  for (int b = 0x80; b <= 0xff; ++b) {
    char16_t& c = table[b - 0x80];
    // A byte given its control here no longer holds U+FFFD, so DecodeSingleByte does not count it
    // as an error.
    if (b <= 0x9f && c == kReplacementCharacter) {
      // Unassigned bytes of 0x80..0x9F are the C1 controls of the same
      // number (as in every ISO-8859 part and the Windows code pages).
      c = static_cast<char16_t>(b);
    } else if (c >= 0xe000 && c <= 0xf8ff) {
      // A converter's private-use stand-in is no character of the web's.
      c = static_cast<char16_t>(kReplacementCharacter);
    }
  }
  for (const TableCorrection& correction : kTableCorrections) {
    if (correction.encoding == encoding) {
      table[correction.byte - 0x80] = correction.character;
    }
  }
  return table;
}

// Builds a table when its encoding is first asked for and returns the same one afterwards.
// call_once makes threads that ask at the same time wait for one build, and the static arrays keep
// the reference valid. The encoding must be one IsSingleByte accepts, since a greater value would
// index past the arrays.
const HighHalf& HighHalfOf(TextEncoding encoding) {
  constexpr size_t kCount = static_cast<size_t>(E::kXMacCyrillic) + 1;
  static std::array<std::once_flag, kCount> built;
  static std::array<HighHalf, kCount> tables;
  const size_t index = static_cast<size_t>(encoding);
  std::call_once(built[index], [&] { tables[index] = BuildHighHalf(encoding); });
  return tables[index];
}

void DecodeSingleByte(std::string_view bytes, TextEncoding encoding, std::string* out,
                      bool* errors) {
  const HighHalf& high = HighHalfOf(encoding);
  for (const char byte : bytes) {
    const uint8_t b = static_cast<uint8_t>(byte);
    // The table starts at 0x80. Lower bytes are ASCII in these encodings and stand unchanged in
    // UTF-8.
    if (b < 0x80) {
      out->push_back(byte);
      continue;
    }
    const char16_t c = high[b - 0x80];
    *errors |= c == kReplacementCharacter;
    // The text can grow: windows-1252's 0xE9 is slot 105, U+00E9, and goes out as the two bytes C3
    // A9.
    base::WriteUnicodeCharacter(c, out);
  }
}

// --- UTF-8 and UTF-16 ------------------------------------------------------
//
// Each returns how many bytes at the end of `bytes` it left undecoded (a
// character cut short, with kStream only).

// Each maximal ill-formed subsequence is one U+FFFD (as base's reader has
// it); well-formed runs are copied whole.
size_t DecodeUtf8(std::string_view bytes, DecodeEnd end, std::string* out, bool* errors) {
  const size_t length = bytes.size();
  size_t run = 0;  // where the well-formed bytes not yet copied start
  size_t i = 0;
  while (i < length) {
    if (static_cast<uint8_t>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    size_t last = i;
    uint32_t code_point = 0;
    // On success `last` is the character's final byte. Nothing is written yet, as the bytes simply
    // join the current run.
    if (base::ReadUnicodeCharacter(bytes.data(), length, &last, &code_point)) {
      i = last + 1;
      continue;
    }
    // The good bytes before this point go out first, whether the bad ones are then held back or
    // replaced.
    out->append(bytes.substr(run, i - run));
    const uint8_t lead = static_cast<uint8_t>(bytes[i]);
    // A sequence that reaches the last byte may be finished by the next call: a streamed E2 82
    // returns 2, and a following AC makes it U+20AC. Leads outside C2..F4 can start no character,
    // so waiting for more bytes would not help them.
    if (end == DecodeEnd::kStream && last + 1 == length && lead >= 0xc2 && lead <= 0xf4) {
      // Cut short by the end of the input, not by a wrong byte.
      return length - i;
    }
    base::WriteUnicodeCharacter(kReplacementCharacter, out);
    *errors = true;
    // Only the ill-formed part is skipped. In E2 28 that is E2 alone, so 28 is read again as an
    // ordinary parenthesis.
    i = last + 1;
    run = i;
  }
  out->append(bytes.substr(run));
  return 0;
}

size_t DecodeUtf16(std::string_view bytes, bool big_endian, DecodeEnd end, std::string* out,
                   bool* errors) {
  // Joins two bytes in the stream's byte order. The caller must make sure that `at + 1` is inside
  // the input.
  const auto unit_at = [&](size_t at) -> char16_t {
    const uint8_t first = static_cast<uint8_t>(bytes[at]);
    const uint8_t second = static_cast<uint8_t>(bytes[at + 1]);
    return static_cast<char16_t>(big_endian ? (first << 8) | second : (second << 8) | first);
  };
  const size_t length = bytes.size();
  size_t i = 0;
  const auto fail = [&] {
    base::WriteUnicodeCharacter(kReplacementCharacter, out);
    *errors = true;
  };
  while (i + 1 < length) {
    const char16_t unit = unit_at(i);
    if (unit < 0xd800 || unit > 0xdfff) {
      base::WriteUnicodeCharacter(unit, out);
      i += 2;
      continue;
    }
    // A trail surrogate met here has no lead before it, because a proper pair is consumed whole
    // further down.
    if (unit >= 0xdc00) {
      fail();
      i += 2;
      continue;
    }
    // A pair needs bytes i to i + 3. With fewer, the two or three bytes that are there are handed
    // back on a streamed call, to be held for the next one.
    if (i + 3 >= length) {
      // A lead surrogate whose trail is cut off (with an odd byte after
      // it or not): one error at the end.
      if (end == DecodeEnd::kStream) {
        return length - i;
      }
      fail();
      return 0;
    }
    const char16_t trail = unit_at(i + 2);
    if (trail < 0xdc00 || trail > 0xdfff) {
      // The unit after a lone lead is read again as a unit of its own.
      fail();
      i += 2;
      continue;
    }
    // For the pair D83D DE00: 0x10000 + (0x3D << 10) + 0x200 is U+1F600.
    base::WriteUnicodeCharacter(0x10000 + ((char32_t{unit} - 0xd800) << 10) + (trail - 0xdc00),
                                out);
    i += 4;
  }
  // Just one byte can remain here, half of a unit.
  if (i < length) {
    if (end == DecodeEnd::kStream) {
      return length - i;
    }
    fail();
  }
  return 0;
}

// --- The CJK encodings, through ICU ------------------------------------------

// What the converter's callback is told and tells.
struct IcuCallbackState {
  bool euro_at_0x80 = false;  // GBK and gb18030: a lone 0x80 is the euro
  bool errors = false;        // per call: some bytes had no character
};

// Bytes with no character are U+FFFD each (but GB's 0x80, which ICU's
// converter has none for).
void WriteReplacement(const void* context, UConverterToUnicodeArgs* args, const char* bytes,
                      int32_t length, UConverterCallbackReason reason, UErrorCode* status) {
  // The later reasons tell of a reset, close or clone of the converter, not of bad bytes. Writing
  // a character for them would add text that no input stands for.
  if (reason > UCNV_IRREGULAR) {
    return;
  }
  *status = U_ZERO_ERROR;
  // ICU arrives with a failure in the status. It had to be cleared first, or conversion would stop
  // at this byte and the writes below would do nothing.
  auto* state = static_cast<IcuCallbackState*>(const_cast<void*>(context));
  if (state->euro_at_0x80 && length == 1 && static_cast<uint8_t>(bytes[0]) == 0x80) {
    static const UChar kEuro[] = {0x20ac};
    ucnv_cbToUWriteUChars(args, kEuro, 1, 0, status);
    return;
  }
  state->errors = true;
  static const UChar kReplacement[] = {0xfffd};
  ucnv_cbToUWriteUChars(args, kReplacement, 1, 0, status);
}

}  // namespace

// One ICU converter, kept for a whole stream: its shift state (ISO-2022-JP)
// and the bytes of a cut character live in it between calls.
struct TextStreamDecoder::Icu {
  // The callback state is still alive while ucnv_close runs, because members are destroyed only
  // after this body.
  ~Icu() {
    if (converter) {
      ucnv_close(converter);
    }
  }
  UConverter* converter = nullptr;
  // ICU keeps this member's address, so it must not move while the converter is open. The decoder
  // holds the whole struct on the heap, which keeps the address fixed.
  IcuCallbackState callback;
};

// Opens no converter. DecodeWithIcu does that on first use, so a decoder that is never fed costs
// little.
TextStreamDecoder::TextStreamDecoder(TextEncoding encoding, BomHandling bom)
    : encoding_(encoding),
      // (Only the Unicode encodings have a byte order mark.)
      drop_bom_(bom == BomHandling::kDropAtStart &&
                (encoding == E::kUtf8 || encoding == E::kUtf16Be || encoding == E::kUtf16Le)) {}

// Defined here rather than in the header because destroying icu_ needs the full definition of Icu,
// which this file alone has.
TextStreamDecoder::~TextStreamDecoder() = default;

// Counts input bytes taken in but not yet turned into text. ICU keeps them inside its converter,
// while UTF-8 and UTF-16 keep them in held_. If ICU reports a failure, the answer is 0.
size_t TextStreamDecoder::pending() const {
  if (icu_ && icu_->converter) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t kept = ucnv_toUCountPending(icu_->converter, &status);
    return U_SUCCESS(status) && kept > 0 ? static_cast<size_t>(kept) : 0;
  }
  return held_.size();
}

// Drops a cut character without a trace, whereas a flush in Decode writes U+FFFD for it. An open
// converter is kept and only put back to its initial state, so the next stream need not open it
// again.
void TextStreamDecoder::Reset() {
  at_start_ = true;
  replaced_ = false;
  held_.clear();
  lead_ = 0;
  if (icu_ && icu_->converter) {
    ucnv_resetToUnicode(icu_->converter);
  }
}

// Appends to `out` and returns whether this call met bytes with no character. `start` marks where
// the new text begins, so text already in `out` is never taken for the start of the stream.
bool TextStreamDecoder::Decode(std::string_view bytes, DecodeEnd end, std::string* out) {
  const size_t start = out->size();
  bool errors = false;
  if (IsSingleByte(encoding_)) {
    DecodeSingleByte(bytes, encoding_, out, &errors);
  } else {
    switch (encoding_) {
      case E::kUtf8:
      case E::kUtf16Be:
      case E::kUtf16Le:
        errors = DecodeHeld(bytes, end, out);
        break;
      case E::kReplacement:
        // A stream of anything at all is one error.
        if (!bytes.empty() && !replaced_) {
          base::WriteUnicodeCharacter(kReplacementCharacter, out);
          errors = true;
          replaced_ = true;
        }
        break;
      case E::kXUserDefined:
        for (const char byte : bytes) {
          const uint8_t b = static_cast<uint8_t>(byte);
          // The upper half maps to a private-use range: 0x80 becomes U+F780 and 0xFF becomes
          // U+F7FF. No byte is an error.
          base::WriteUnicodeCharacter(b < 0x80 ? char32_t{b} : 0xf780 + b - 0x80, out);
        }
        break;
      default:
        errors = DecodeWithIcu(bytes, end, out);
        break;
    }
  }
  // Only a call that wrote text settles the start. If EF BB comes alone, nothing is written and
  // at_start_ stays set; a BF in the next call completes the mark, which is then erased. A UTF-16
  // mark is also found here, since by now it has been rewritten as the same three UTF-8 bytes.
  if (at_start_ && out->size() > start) {
    // The stream's first character, when it is a byte order mark, is none
    // of its text.
    if (drop_bom_ && std::string_view(*out).substr(start).starts_with("\xef\xbb\xbf")) {
      out->erase(start, 3);
    }
    at_start_ = false;
  }
  // A flush ends the stream, so the following call starts a new one, in which a byte order mark
  // may be dropped again.
  if (end == DecodeEnd::kFlush) {
    at_start_ = true;
    replaced_ = false;
  }
  return errors;
}

// Decodes UTF-8 or UTF-16 across calls. The character in held_ is settled first, then the rest is
// decoded in one pass, and whatever that pass leaves is held in turn. This order keeps the text in
// the order of the input.
bool TextStreamDecoder::DecodeHeld(std::string_view bytes, DecodeEnd end, std::string* out) {
  bool errors = false;
  const auto decode = [&](std::string_view part, DecodeEnd part_end) {
    return encoding_ == E::kUtf8
               ? DecodeUtf8(part, part_end, out, &errors)
               : DecodeUtf16(part, encoding_ == E::kUtf16Be, part_end, out, &errors);
  };
  // A character the last call cut short takes its bytes first, one at a
  // time (it needs three at most).
  while (!held_.empty() && !bytes.empty()) {
    held_.push_back(bytes.front());
    bytes.remove_prefix(1);
    // Streamed even when the caller flushes, as more bytes may still follow in `bytes`. With E2 82
    // held and AC added, the euro sign is written, `left` is 0 and held_ becomes empty, which ends
    // the loop.
    const size_t left = decode(held_, DecodeEnd::kStream);
    held_.erase(0, held_.size() - left);
  }
  // Bytes are still held here only if the input ran out first. On a flush nothing can complete
  // them, so they become an error.
  if (!held_.empty() && end == DecodeEnd::kFlush) {
    decode(held_, DecodeEnd::kFlush);
    held_.clear();
  }
  const size_t left = decode(bytes, end);
  // Both decoders return 0 for a flush, so only a streamed call adds to held_. If bytes were still
  // held from before, `bytes` is empty here and they stay as they are.
  held_.append(bytes.substr(bytes.size() - left));
  return errors;
}

// Converts the input to UTF-16 in bufferfuls and rewrites each as UTF-8. The converter stays open
// between calls, since it remembers the shift state and a cut character.
bool TextStreamDecoder::DecodeWithIcu(std::string_view bytes, DecodeEnd end, std::string* out) {
  if (!icu_) {
    icu_ = std::make_unique<Icu>();
    UErrorCode status = U_ZERO_ERROR;
    icu_->converter = ucnv_open(kConverters[static_cast<size_t>(encoding_)].source, &status);
    if (U_FAILURE(status)) {
      // icu_ stays set with a null converter, so a failed open is remembered and not tried again
      // on later calls.
      icu_->converter = nullptr;
    } else {
      icu_->callback.euro_at_0x80 = encoding_ == E::kGbk || encoding_ == E::kGb18030;
      // The callback writes U+FFFD itself and records the error, which the conversion's status
      // would not show.
      ucnv_setToUCallBack(icu_->converter, &WriteReplacement, &icu_->callback, nullptr, nullptr,
                          &status);
    }
  }
  if (!icu_->converter) {
    // No data for it: every byte that is not ASCII is an error.
    bool errors = false;
    for (const char byte : bytes) {
      if (static_cast<uint8_t>(byte) < 0x80) {
        out->push_back(byte);
      } else {
        base::WriteUnicodeCharacter(kReplacementCharacter, out);
        errors = true;
      }
    }
    return errors;
  }
  // The state lives as long as the converter, but the result is about this call only.
  icu_->callback.errors = false;
  const char* source = bytes.data();
  const char* const source_end = bytes.data() + bytes.size();
  // Converted a buffer at a time, so that no more than a buffer of UTF-16
  // is held; a lead surrogate at a buffer's end waits for its trail.
  constexpr size_t kBufferUnits = 2048;
  // One unit longer than the buffer size, so that slot 0 can take a lead surrogate carried over
  // while ICU writes from slot 1.
  UChar buffer[kBufferUnits + 1];
  UErrorCode status = U_ZERO_ERROR;
  do {
    status = U_ZERO_ERROR;
    UChar* const begin = buffer + (lead_ ? 1 : 0);
    if (lead_) {
      buffer[0] = lead_;
      lead_ = 0;
    }
    UChar* target = begin;
    // Moves `source` and `target` forward. When the buffer fills, the status is an overflow and
    // the next round goes on from where `source` stopped. The flush argument makes ICU treat a cut
    // character at the end as an error instead of keeping it.
    ucnv_toUnicode(icu_->converter, &target, buffer + kBufferUnits + 1, &source, source_end,
                   nullptr, end == DecodeEnd::kFlush, &status);
    // Counted from `buffer`, not `begin`, so that a carried lead in slot 0 is read together with
    // its trail.
    const size_t count = static_cast<size_t>(target - buffer);
    size_t i = 0;
    while (i < count) {
      const char16_t unit = buffer[i];
      // A lead in the last slot may have its trail in the next round or the next call. Written
      // now, the two halves would come out as separate broken characters instead of one.
      if (unit >= 0xd800 && unit <= 0xdbff && i + 1 == count &&
          (status == U_BUFFER_OVERFLOW_ERROR || end == DecodeEnd::kStream)) {
        lead_ = unit;
        break;
      }
      size_t last = i;
      uint32_t code_point = 0;
      base::ReadUnicodeCharacter(reinterpret_cast<const char16_t*>(buffer), count, &last,
                                 &code_point);
      base::WriteUnicodeCharacter(code_point, out);
      i = last + 1;
    }
  } while (status == U_BUFFER_OVERFLOW_ERROR);
  if (end == DecodeEnd::kFlush) {
    if (lead_) {
      base::WriteUnicodeCharacter(kReplacementCharacter, out);
      lead_ = 0;
    }
    // Without this, an ISO-2022-JP stream that ended in a shifted state would make the next one
    // begin in that state.
    ucnv_resetToUnicode(icu_->converter);
  }
  return icu_->callback.errors;
}

namespace {

// --- The prescan -------------------------------------------------------------

bool IsSpace(uint8_t b) {
  // Tab, line feed, form feed, carriage return and space. The vertical tab, 0x0b, does not count,
  // unlike in the C library's isspace.
  return b == 0x09 || b == 0x0a || b == 0x0c || b == 0x0d || b == 0x20;
}
char LowerAscii(char c) {
  // Changes A to Z only, whatever the locale, and leaves bytes from 0x80 up alone.
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
bool IsAsciiAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// Only the text is lowered, so `prefix` must be given in lower case. `at` must not exceed the
// text's size, or the subtraction below would wrap around.
bool StartsWithIgnoringCase(std::string_view text, size_t at, std::string_view prefix) {
  if (text.size() - at < prefix.size()) {
    return false;
  }
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (LowerAscii(text[at + i]) != prefix[i]) {
      return false;
    }
  }
  return true;
}

struct Attribute {
  std::string name;
  std::string value;
};

// Reads one attribute at `*at` (names and values in lower case). None at
// a '>' or where the input ends first (the prescan then stops).
class PrescanReader {
 public:
  explicit PrescanReader(std::string_view bytes) : bytes_(bytes) {}
  bool at_end() const { return at_ >= bytes_.size(); }
  // PrescanForEncoding moves this same position, so the scan loop and the reader share one cursor.
  size_t& at() { return at_; }
  uint8_t byte() const { return static_cast<uint8_t>(bytes_[at_]); }

  // 1-7 of "get an attribute"; false when there is none (at '>') and
  // `ended_` when the input ran out.
  bool NextAttribute(Attribute* attribute) {
    attribute->name.clear();
    attribute->value.clear();
    // 1. Whitespace and slashes.
    while (!at_end() && (IsSpace(byte()) || byte() == '/')) {
      ++at_;
    }
    if (at_end()) {
      ended_ = true;
      return false;
    }
    // 2. The end of the tag.
    if (byte() == '>') {
      return false;
    }
    // 4. The name.
    for (;; ++at_) {
      if (at_end()) {
        ended_ = true;
        return false;
      }
      const uint8_t b = byte();
      // An equals sign that comes first is part of the name, which is why the name must not be
      // empty here.
      if (b == '=' && !attribute->name.empty()) {
        ++at_;
        return ReadValue(attribute);
      }
      if (IsSpace(b)) {
        break;
      }
      // The byte is not consumed: the next call skips a slash, or stops at the '>' and reports the
      // end of the tag.
      if (b == '/' || b == '>') {
        return true;
      }
      attribute->name.push_back(LowerAscii(static_cast<char>(b)));
    }
    // 5. Spaces, then maybe '='.
    while (!at_end() && IsSpace(byte())) {
      ++at_;
    }
    if (at_end()) {
      ended_ = true;
      return false;
    }
    // An attribute with no value. The cursor already stands on the first byte of what follows,
    // which the next call reads.
    if (byte() != '=') {
      return true;
    }
    ++at_;
    return ReadValue(attribute);
  }
  bool ended() const { return ended_; }

 private:
  // 6-7: the value.
  bool ReadValue(Attribute* attribute) {
    while (!at_end() && IsSpace(byte())) {
      ++at_;
    }
    if (at_end()) {
      ended_ = true;
      return false;
    }
    // Inside quotes a space or '>' belongs to the value. A quote that never closes runs to the end
    // of the input and sets ended_.
    if (byte() == '"' || byte() == '\'') {
      const uint8_t quote = byte();
      for (++at_; !at_end(); ++at_) {
        if (byte() == quote) {
          ++at_;
          return true;
        }
        attribute->value.push_back(LowerAscii(static_cast<char>(byte())));
      }
      ended_ = true;
      return false;
    }
    // An empty value, as in "charset=>". The '>' stays for the next call, which ends the tag
    // there.
    if (byte() == '>') {
      return true;
    }
    for (; !at_end(); ++at_) {
      if (IsSpace(byte()) || byte() == '>') {
        return true;
      }
      attribute->value.push_back(LowerAscii(static_cast<char>(byte())));
    }
    // An unquoted value that touches the end of the input may be incomplete, so it is not
    // reported.
    ended_ = true;
    return false;
  }

  std::string_view bytes_;
  size_t at_ = 0;
  // Never cleared once set. Callers give up at that point, so a tag cut off by the prescan's limit
  // declares nothing.
  bool ended_ = false;
};

// The encoding a meta element's content names ("text/html;
// charset=koi8-r"): none when it names none.
std::optional<TextEncoding> EncodingFromContent(std::string_view content) {
  // In "text/html; charset=koi8-r" the word is found at 11, the '=' is at 18, and the label runs
  // from 19 to the end.
  size_t at = 0;
  for (;;) {
    // 1-2. The next "charset", then spaces.
    const size_t found = [&]() -> size_t {
      for (size_t i = at; i + 7 <= content.size(); ++i) {
        if (StartsWithIgnoringCase(content, i, "charset")) {
          return i;
        }
      }
      return std::string_view::npos;
    }();
    if (found == std::string_view::npos) {
      return std::nullopt;
    }
    at = found + 7;
    while (at < content.size() && IsSpace(static_cast<uint8_t>(content[at]))) {
      ++at;
    }
    // 3. Not '=': look for the next one from here.
    if (at >= content.size() || content[at] != '=') {
      // `at` is now at least seven bytes further on, so the search moves forward and ends with
      // none found.
      continue;
    }
    ++at;
    while (at < content.size() && IsSpace(static_cast<uint8_t>(content[at]))) {
      ++at;
    }
    if (at >= content.size()) {
      return std::nullopt;
    }
    // 4. A quoted value, or up to a space or ';'.
    if (content[at] == '"' || content[at] == '\'') {
      const size_t close = content.find(content[at], at + 1);
      // A value whose quote is not closed names no encoding, and no later "charset" is tried.
      if (close == std::string_view::npos) {
        return std::nullopt;
      }
      return TextEncodingForLabel(content.substr(at + 1, close - at - 1));
    }
    size_t stop = at;
    while (stop < content.size() && !IsSpace(static_cast<uint8_t>(content[stop])) &&
           content[stop] != ';') {
      ++stop;
    }
    return TextEncodingForLabel(content.substr(at, stop - at));
  }
}

// The prescan's step for a <meta>: the encoding it declares, if any.
std::optional<TextEncoding> ReadMeta(PrescanReader& reader) {
  // When an attribute is repeated the first one counts, and later ones are skipped before they can
  // change anything.
  std::vector<std::string> seen;
  bool got_pragma = false;
  // An encoding found in `content` needs http-equiv="content-type" in the same tag; one from
  // `charset` does not. The http-equiv may come after the `content`, so this is checked only when
  // the tag is finished.
  enum class NeedPragma { kUnknown, kYes, kNo } need_pragma = NeedPragma::kUnknown;
  std::optional<TextEncoding> charset;
  bool charset_given = false;
  Attribute attribute;
  while (reader.NextAttribute(&attribute)) {
    if (std::find(seen.begin(), seen.end(), attribute.name) != seen.end()) {
      continue;
    }
    seen.push_back(attribute.name);
    if (attribute.name == "http-equiv") {
      got_pragma |= attribute.value == "content-type";
    } else if (attribute.name == "content") {
      if (std::optional<TextEncoding> named = EncodingFromContent(attribute.value);
          named && !charset_given) {
        charset = named;
        charset_given = true;
        need_pragma = NeedPragma::kYes;
      }
    } else if (attribute.name == "charset" && !charset_given) {
      charset = TextEncodingForLabel(attribute.value);
      charset_given = true;
      need_pragma = NeedPragma::kNo;
    }
  }
  if (reader.ended() || need_pragma == NeedPragma::kUnknown ||
      (need_pragma == NeedPragma::kYes && !got_pragma) || !charset) {
    return std::nullopt;
  }
  // The tag was found by reading single ASCII bytes, so the document cannot really be in UTF-16,
  // whatever it says.
  if (*charset == E::kUtf16Be || *charset == E::kUtf16Le) {
    return E::kUtf8;
  }
  if (*charset == E::kXUserDefined) {
    return E::kWindows1252;
  }
  return charset;
}

}  // namespace

// Finds a label whatever its case and the spaces around it: " UTF-8 " gives kUtf8. A blank or
// unknown label gives none, which callers use to fall through to their next source.
std::optional<TextEncoding> TextEncodingForLabel(std::string_view label) {
  while (!label.empty() && IsSpace(static_cast<uint8_t>(label.front()))) {
    label.remove_prefix(1);
  }
  while (!label.empty() && IsSpace(static_cast<uint8_t>(label.back()))) {
    label.remove_suffix(1);
  }
  // The length of "cseucpkdfmtjapanese", the longest in kLabels. Adding a longer label means
  // raising this, or it would never be found. The limit also saves copying long input.
  constexpr size_t kLongestLabel = 19;
  if (label.empty() || label.size() > kLongestLabel) {
    return std::nullopt;
  }
  std::string lower(label);
  for (char& c : lower) {
    c = LowerAscii(c);
  }
  for (const Label& entry : kLabels) {
    if (entry.label == lower) {
      return entry.encoding;
    }
  }
  return std::nullopt;
}

std::string_view TextEncodingName(TextEncoding encoding) {
  return kConverters[static_cast<size_t>(encoding)].name;
}

// Decodes a whole input in one flushed call, so nothing is left pending. A byte order mark is kept
// as text, because TextOf has already cut off the one that named the encoding.
DecodedText DecodeText(std::string_view bytes, TextEncoding encoding) {
  DecodedText out;
  out.text.reserve(bytes.size());
  TextStreamDecoder decoder(encoding, TextStreamDecoder::BomHandling::kKeep);
  out.had_errors = decoder.Decode(bytes, DecodeEnd::kFlush, &out.text);
  return out;
}

// Walks the first kPrescanBytes of markup, stepping over comments and tags, until a meta element
// declares an encoding. It gives none if the bytes run out first, even in the middle of a tag.
// Encodings that ReadMeta maps elsewhere, such as UTF-16, are never returned.
std::optional<TextEncoding> PrescanForEncoding(std::string_view bytes) {
  PrescanReader reader(bytes.substr(0, kPrescanBytes));
  const std::string_view input = bytes.substr(0, kPrescanBytes);
  size_t& at = reader.at();
  const auto skip_past = [&](std::string_view end) {
    const size_t found = input.find(end, at);
    // With no end found, the position moves to the end of the input, which ends the scan.
    at = found == std::string_view::npos ? input.size() : found + end.size();
  };
  while (at < input.size()) {
    if (input.substr(at).starts_with("<!--")) {
      // The first "-->" whose '>' comes after the "<!" ("<!-->" closes).
      const size_t found = input.find("-->", at + 2);
      if (found == std::string_view::npos) {
        return std::nullopt;
      }
      at = found + 3;
      continue;
    }
    // The byte after the name must be a space or slash, so that "<metadata" is taken for an
    // ordinary tag below.
    if (StartsWithIgnoringCase(input, at, "<meta") && at + 5 < input.size() &&
        (IsSpace(static_cast<uint8_t>(input[at + 5])) || input[at + 5] == '/')) {
      at += 5;
      if (std::optional<TextEncoding> found = ReadMeta(reader)) {
        return found;
      }
      if (reader.ended()) {
        return std::nullopt;
      }
      // The attributes ended without running out of input, so the cursor is on the '>' and steps
      // past it.
      ++at;
      continue;
    }
    const bool closing = input.substr(at).starts_with("</");
    if (input[at] == '<' && at + (closing ? 2 : 1) < input.size() &&
        IsAsciiAlpha(input[at + (closing ? 2 : 1)])) {
      // A tag: its name, then its attributes, skipped.
      while (at < input.size() && !IsSpace(static_cast<uint8_t>(input[at])) && input[at] != '>') {
        ++at;
      }
      Attribute attribute;
      // Attributes are read, not searched for the next '>', so that quotes are honoured: a title
      // of "<meta charset=koi8-r>" declares nothing.
      while (reader.NextAttribute(&attribute)) {
      }
      if (reader.ended()) {
        return std::nullopt;
      }
      ++at;
      continue;
    }
    // Declarations, processing instructions and end tags with no letter after the slash. Comments
    // were handled earlier, as they may contain a '>' before their end.
    if (input.substr(at).starts_with("<!") || input.substr(at).starts_with("</") ||
        input.substr(at).starts_with("<?")) {
      skip_past(">");
      continue;
    }
    ++at;
  }
  return std::nullopt;
}

namespace {

// The text of `bytes` after its first `skip` (a byte order mark): valid
// UTF-8 is its own text, and is kept rather than copied.
std::string TextOf(std::string bytes, size_t skip, TextEncoding encoding) {
  const std::string_view rest = std::string_view(bytes).substr(skip);
  if (encoding == E::kUtf8 && base::IsStringUTF8AllowingNoncharacters(rest)) {
    // Shifts the text down within its own buffer, so valid UTF-8 needs no second string.
    bytes.erase(0, skip);
    return bytes;
  }
  // Reached by UTF-8 too when it is ill-formed, so that the bad bytes become U+FFFD.
  return DecodeText(rest, encoding).text;
}

// UTF-16 (and the replacement encoding) are no subresource's fallback: a
// subresource in them says so with a byte order mark.
TextEncoding AsFallback(TextEncoding encoding) {
  // A script with no mark and no served charset in a UTF-16 page is thus read as UTF-8.
  return encoding == E::kUtf16Be || encoding == E::kUtf16Le || encoding == E::kReplacement
             ? E::kUtf8
             : encoding;
}

// A subresource's text: a byte order mark's encoding, else the served
// charset's, else `fallback`.
std::string DecodeSubresource(std::string bytes, std::string_view transport_charset,
                              TextEncoding fallback) {
  std::string_view text = bytes;
  TextEncoding encoding = fallback;
  if (text.starts_with("\xef\xbb\xbf")) {
    encoding = E::kUtf8;
    text.remove_prefix(3);
  } else if (text.starts_with("\xfe\xff")) {
    encoding = E::kUtf16Be;
    text.remove_prefix(2);
  } else if (text.starts_with("\xff\xfe")) {
    encoding = E::kUtf16Le;
    text.remove_prefix(2);
  } else if (std::optional<TextEncoding> served = TextEncodingForLabel(transport_charset)) {
    // The served charset is taken as it is, without AsFallback, so a subresource served as
    // utf-16le is decoded that way.
    encoding = *served;
  }
  // Taken before the move, because `text` points into `bytes` and must not be used once the string
  // has been handed on.
  const size_t mark = bytes.size() - text.size();
  return TextOf(std::move(bytes), mark, encoding);
}

}  // namespace

std::string DecodeClassicScript(std::string bytes, std::string_view transport_charset,
                                TextEncoding document_encoding) {
  return DecodeSubresource(std::move(bytes), transport_charset, AsFallback(document_encoding));
}

// The order is byte order mark, served charset, the sheet's own @charset, then the document's
// encoding. The @charset rule only replaces the fallback, and it stays in the text.
std::string DecodeStyleSheet(std::string bytes, std::string_view transport_charset,
                             TextEncoding document_encoding) {
  TextEncoding fallback = AsFallback(document_encoding);
  constexpr std::string_view kRule = "@charset \"";
  // Matched exactly, from the first byte and with a double quote. In @charset "koi8-r"; the label
  // starts at 10, the closing quote is found at 16, and the six bytes between are looked up.
  if (std::string_view(bytes).starts_with(kRule)) {
    const std::string_view head = std::string_view(bytes).substr(0, kPrescanBytes);
    if (const size_t end = head.find("\";", kRule.size()); end != std::string_view::npos) {
      if (std::optional<TextEncoding> declared =
              TextEncodingForLabel(head.substr(kRule.size(), end - kRule.size()))) {
        // A sheet whose rule can be read as ASCII is not in UTF-16, so a rule that names UTF-16
        // gives UTF-8. An unknown label leaves the document's encoding in place.
        fallback = AsFallback(*declared);
      }
    }
  }
  return DecodeSubresource(std::move(bytes), transport_charset, fallback);
}

DecodedDocument DecodeHtmlDocument(std::string bytes, std::string_view transport_charset) {
  DecodedDocument document;
  // A view into `bytes`, of use only until the string is moved into TextOf at the end.
  const std::string_view head = bytes;
  size_t mark = 0;
  // 1. A byte order mark decides, and is no part of the text.
  if (head.starts_with("\xef\xbb\xbf")) {
    document.encoding = E::kUtf8;
    mark = 3;
  } else if (head.starts_with("\xfe\xff")) {
    document.encoding = E::kUtf16Be;
    mark = 2;
  } else if (head.starts_with("\xff\xfe")) {
    document.encoding = E::kUtf16Le;
    mark = 2;
  } else if (std::optional<TextEncoding> served = TextEncodingForLabel(transport_charset)) {
    // 2. The response's charset.
    document.encoding = *served;
  } else if (std::optional<TextEncoding> declared = PrescanForEncoding(head)) {
    // 3. What the document declares near its start.
    document.encoding = *declared;
  } else {
    // 4. The web's default.
    document.encoding = E::kWindows1252;
  }
  // Only a mark is cut off: `mark` is 0 when the encoding came from any other source.
  document.text = TextOf(std::move(bytes), mark, document.encoding);
  return document;
}

}  // namespace content
