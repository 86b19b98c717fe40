/*
 * Runs the UTF-8 check over a table of well-formed and malformed byte strings, and makes sure that
 * recording an invalid string adds histogram samples.
 */
#include "mojo/public/cpp/bindings/lib/utf8.h"

#include <string>

#include "base/test/metrics/histogram_tester.h"
#include "gtest/gtest.h"

namespace mojo::internal {
namespace {

TEST(Utf8Test, AcceptsWellFormedAndRefusesMalformedText) {
  struct Case {
    // A std::string, not a C string, because the NUL case needs its explicit length of 3; built
    // from the bare literal it would end after "a".
    std::string text;
    bool valid;
  } cases[] = {
      {"", true},
      {"plain ascii", true},
      {"\xc3\xa9t\xc3\xa9", true},             // été
      {"\xe2\x82\xac", true},                  // U+20AC
      {"\xf0\x9f\x98\x80", true},              // U+1F600
      {"\xf4\x8f\xbf\xbf", true},              // U+10FFFF
      {std::string("a\0b", 3), true},          // NUL is a character
      {"\xff", false},                         // never valid
      {"\xc0\x80", false},                     // overlong NUL
      {"\xe0\x80\xaf", false},                 // overlong '/'
      {"\xed\xa0\x80", false},                 // surrogate U+D800
      {"\xf4\x90\x80\x80", false},             // past U+10FFFF
      {"\xe2\x82", false},                     // truncated
      {"\x80", false},                         // lone continuation
      {"\xc3\x28", false},                     // bad continuation
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsValidUTF8(c.text), c.valid) << testing::PrintToString(c.text);
}

TEST(Utf8Test, RecordingAddsOneFalseSamplePerCall) {
  // Must exist before the recording calls, as it counts only samples added after its construction.
  base::HistogramTester histograms;
  RecordInvalidUTF8String();
  RecordInvalidUTF8String();
  // Holds only if both samples went into the false bucket and no other bucket got one.
  histograms.ExpectUniqueSample("Mojo.InvalidUTF8String", false, 2);
}

}  // namespace
}  // namespace mojo::internal
