/*
 * Checks the product's scheme rules in two ways: directly, by comparing the product's classifier
 * with the platform's scheme by scheme, and through a real window, by asking the classifier that
 * its omnibox client hands out. The direct test repeats its table for the regular, incognito and
 * Tor profiles.
 */
#include "browser/autocomplete/zelko_autocomplete_scheme_classifier.h"

#include <memory>
#include <optional>
#include <string>

#include "base/test/task_environment.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "components/omnibox/browser/omnibox_client.h"
#include "components/omnibox/browser/omnibox_edit_model.h"
#include "redoze/browser/ui/location_bar.h"
#include "gtest/gtest.h"

namespace {

using metrics::OmniboxInputType;

class ZelkoAutocompleteSchemeClassifierTest : public ZelkoBrowserTestBase {};

TEST_F(ZelkoAutocompleteSchemeClassifierTest, TheProductsSchemesAreAddressesInAnyCase) {
  // Serves as the reference for rows without a fixed type, so those rows check that the product
  // passes the scheme on, whatever the platform answers.
  const RedozeAutocompleteSchemeClassifier platform(profile());
  struct Case {
    std::string scheme;
    // Null: the platform's answer.
    std::optional<OmniboxInputType> type;
  } cases[] = {
      {"", OmniboxInputType::EMPTY},
      {"talvex", OmniboxInputType::URL},
      {"TALVEX", OmniboxInputType::URL},
      {"TalVex", OmniboxInputType::URL},
      {"ipfs", OmniboxInputType::URL},
      {"IPFS", OmniboxInputType::URL},
      {"iPnS", OmniboxInputType::URL},
      // Not the words: one letter added, taken away or changed.
      {"talvexx", std::nullopt},
      {"talve", std::nullopt},
      {"ipfs ", std::nullopt},
      {"ipf5", std::nullopt},
      // A byte at or above 0x80 is never folded.
      {"ip\xC3\xA9s", std::nullopt},
      {"\xC4\xB0PFS", std::nullopt},
      {"https", std::nullopt},
      {"javascript", std::nullopt},
  };
  for (Profile* window_profile : {profile(), incognito(), tor()}) {
    const ZelkoAutocompleteSchemeClassifier classifier(window_profile);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.scheme);
      // For "IPFS" the row's own URL is expected; for "ipf5" the type is null, so the platform's
      // answer is.
      EXPECT_EQ(c.type.value_or(platform.GetInputTypeForScheme(c.scheme)),
                classifier.GetInputTypeForScheme(c.scheme));
    }
  }
  // Where the platform's own rules would not take them.
  EXPECT_EQ(OmniboxInputType::UNKNOWN, platform.GetInputTypeForScheme("ipfs"));
  // Shows that the URL answers for these words come from the product's rules and not from the base
  // class.
  EXPECT_EQ(OmniboxInputType::UNKNOWN, platform.GetInputTypeForScheme("talvex"));
}

TEST_F(ZelkoAutocompleteSchemeClassifierTest, TheWindowsOmniboxClassifiesWithTheProductsRules) {
  ZelkoBrowser* browser = Open(profile());
  ASSERT_TRUE(browser->window()->GetLocationBar());
  const OmniboxClient* client =
      browser->window()->GetLocationBar()->GetOmniboxEditModel()->client();
  // The assertions stop the test before a null client or classifier is dereferenced in the next
  // step.
  ASSERT_TRUE(client);
  ASSERT_TRUE(client->GetSchemeClassifier());
  EXPECT_EQ(OmniboxInputType::URL, client->GetSchemeClassifier()->GetInputTypeForScheme("ipns"));
}

}  // namespace
