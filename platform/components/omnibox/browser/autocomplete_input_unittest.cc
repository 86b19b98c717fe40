#include "components/omnibox/browser/autocomplete_input.h"

#include <string>

#include "components/omnibox/browser/autocomplete_classifier.h"
#include "gtest/gtest.h"

namespace {

using metrics::OmniboxInputType;

// Knows "http", "https" and "talvex"; a script is a query; the rest is
// nobody's.
class TestSchemeClassifier : public AutocompleteSchemeClassifier {
 public:
  OmniboxInputType GetInputTypeForScheme(const std::string& scheme) const override {
    if (scheme == "http" || scheme == "https" || scheme == "talvex") {
      return OmniboxInputType::URL;
    }
    return scheme == "javascript" ? OmniboxInputType::QUERY : OmniboxInputType::UNKNOWN;
  }
};

TEST(AutocompleteInputTest, TextIsAnAddressAQueryOrNothing) {
  const TestSchemeClassifier classifier;
  struct Case {
    const char16_t* text;
    OmniboxInputType type;
    const char* scheme;
    const char* url;
  } cases[] = {
      {u"", OmniboxInputType::EMPTY, "", ""},
      {u" \t ", OmniboxInputType::EMPTY, "", ""},
      {u"https://a.test/x", OmniboxInputType::URL, "https", "https://a.test/x"},
      {u"talvex://wallet", OmniboxInputType::URL, "talvex", "talvex://wallet"},
      // The scheme's kind comes from the classifier alone.
      {u"ipfs://cid", OmniboxInputType::UNKNOWN, "ipfs", ""},
      {u"javascript:alert(1)", OmniboxInputType::QUERY, "javascript", ""},
      // A host with a port is not a scheme.
      {u"localhost:8080", OmniboxInputType::URL, "", "http://localhost:8080/"},
      {u"example.test:81/p", OmniboxInputType::URL, "", "http://example.test:81/p"},
      {u"10.0.0.1", OmniboxInputType::URL, "", "http://10.0.0.1/"},
      {u"example.test", OmniboxInputType::URL, "", "http://example.test/"},
      // Several words are a query; one word that is no host name (a
      // trailing or leading dot, a colon after a digit, a bare word) is
      // unknown: it may begin an address.
      {u"what is ipfs", OmniboxInputType::QUERY, "", ""},
      {u"two\twords", OmniboxInputType::QUERY, "", ""},
      {u"example.", OmniboxInputType::UNKNOWN, "", ""},
      {u".test", OmniboxInputType::UNKNOWN, "", ""},
      {u"word", OmniboxInputType::UNKNOWN, "", ""},
      {u"1ab:c", OmniboxInputType::UNKNOWN, "", ""},
      // An address the URL parser refuses is nobody's.
      {u"http://[bad", OmniboxInputType::UNKNOWN, "http", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::u16string(c.text).size());
    const AutocompleteInput input(c.text, metrics::PageClassification::OTHER, classifier);
    EXPECT_EQ(c.type, input.type());
    EXPECT_EQ(c.scheme, input.scheme());
    EXPECT_EQ(GURL(c.url), input.canonicalized_url());
  }
}

}  // namespace
