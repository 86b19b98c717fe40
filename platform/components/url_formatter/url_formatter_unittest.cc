#include "components/url_formatter/url_formatter.h"

#include "gtest/gtest.h"

namespace url_formatter {
namespace {

// Each host as a URL holds it, and what the user is shown.
TEST(UrlFormatterTest, PunycodeIsShownInUnicodeOnlyWhereItCannotMislead) {
  const struct {
    const char* host;
    const char* shown;
  } kCases[] = {
      // Plain names stay as they are.
      {"example.com", "example.com"},
      {"", ""},
      {"192.168.0.1", "192.168.0.1"},
      // One script, letters of its own: shown in it.
      {"xn--caf-dma.fr", "caf\xC3\xA9.fr"},
      {"xn--mnchen-3ya.de", "m\xC3\xBC" "nchen.de"},
      {"www.xn--bcher-kva.example", "www.b\xC3\xBC" "cher.example"},
      {"xn--wgv71a119e.jp", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.jp"},
      {"xn--e1afmkfd.xn--p1ai",
       "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80.\xD1\x80\xD1\x84"},
      // Every letter a Latin look-alike (Cyrillic "apple", Latin alpha).
      {"xn--80ak6aa92e.com", "xn--80ak6aa92e.com"},
      {"xn--pple-p5b.com", "xn--pple-p5b.com"},
      // Latin and Cyrillic mixed in one label.
      {"xn--pypal-4ve.com", "xn--pypal-4ve.com"},
      // An invisible joiner between Latin letters.
      {"xn--ab-m1t.com", "xn--ab-m1t.com"},
      // Not punycode at all, or broken punycode: left alone.
      {"xn--.com", "xn--.com"},
      {"xn--zzzzzzzzzzzzz-.com", "xn--zzzzzzzzzzzzz-.com"},
      // One misleading label keeps the whole host in ASCII.
      {"xn--caf-dma.xn--80ak6aa92e.com", "xn--caf-dma.xn--80ak6aa92e.com"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.shown, IDNToUnicode(c.host)) << c.host;
  }
}

TEST(UrlFormatterTest, RightToLeftLocalesAndTheEmbeddingOfAHost) {
  for (const char* locale : {"ar", "he", "fa-IR", "ur_PK"}) {
    EXPECT_TRUE(IsRightToLeftLocale(locale)) << locale;
  }
  for (const char* locale : {"en-US", "de", "ja", "", "not a locale at all"}) {
    EXPECT_FALSE(IsRightToLeftLocale(locale)) << locale;
  }
  EXPECT_EQ("\xE2\x80\xAA" "example.com\xE2\x80\xAC", WrapWithLeftToRightEmbedding("example.com"));
}

}  // namespace
}  // namespace url_formatter
