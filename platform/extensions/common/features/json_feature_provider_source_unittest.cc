/*
 * Tests how feature rows travel from JSON text to an availability answer. Several texts are merged
 * into one JSONFeatureProviderSource, its entries are added to a FeatureProvider, and each
 * resulting feature is asked about a caller made of extension, context, URL and channel. Malformed
 * entries sit among the valid ones, so the tests also show at which stage each is dropped. A
 * separate death test covers a name defined twice.
 */
#include "extensions/common/features/json_feature_provider_source.h"

#include <string>

#include "extensions/common/extension.h"
#include "extensions/common/features/feature.h"
#include "extensions/common/features/feature_provider.h"
#include "gtest/gtest.h"

namespace extensions {
namespace {

// Two distinct identifiers: the rows below allow-list the first only, by its hash, so the second
// stands for an extension that is refused.
constexpr char kJsonListedId[] = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
constexpr char kJsonOtherId[] = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";
// SHA-1 of kJsonListedId, as a row's allow-list names it.
constexpr char kJsonListedHash[] = "68F84A59A3CA2D0E5CB1646FBB164DA409B5D8F2";

scoped_refptr<const Extension> MakeJsonTestExtension(const char* id) {
  base::Value::Dict manifest;
  manifest.Set("name", "x");
  return Extension::Create(id, Extension::Location::kInternal, std::move(manifest), nullptr);
}

TEST(JSONFeatureProviderSourceTest, FilesMergeIntoRowsThatDecideLikeCompiledOnes) {
  JSONFeatureProviderSource source("api");
  // A row that is a list makes a complex feature, available when one of its rows accepts the
  // caller: "either" takes the listed extension through its first row and a settings page through
  // its second.
  source.LoadJSONText(R"({
      "listed": {"allowlist": ["68F84A59A3CA2D0E5CB1646FBB164DA409B5D8F2"]},
      "either": [{"allowlist": ["68F84A59A3CA2D0E5CB1646FBB164DA409B5D8F2"]},
                 {"contexts": ["webui"], "matches": ["redoze://settings/*"]}],
      "canary": {"channel": "canary"}})");
  // The three bad entries fail in different ways: an unknown context name, a list whose second
  // item is a number though its first is a valid row, and a plain number instead of a row.
  source.LoadJSONText(R"({"later_file": {"contexts": ["web_page", "content_script"]},
                          "bad_context": {"contexts": ["nowhere"]},
                          "bad_list": [{"channel": "stable"}, 7],
                          "not_a_row": 3})");
  source.LoadJSONText("[not a dictionary");
  // The source counts merged entries before judging them: 3 from the first text, 4 from the second
  // and 0 from the unparsable third. Bad rows are dropped only by AddFeaturesTo.
  EXPECT_EQ(7u, source.dictionary().size());

  FeatureProvider provider;
  source.AddFeaturesTo(&provider);
  // The four valid entries are rows; the three others are left out.
  EXPECT_EQ(4u, provider.size());
  for (const char* dropped : {"bad_context", "bad_list", "not_a_row"}) {
    EXPECT_FALSE(provider.GetFeature(dropped)) << dropped;
  }

  // These references keep the extensions alive while the table below holds bare pointers to them.
  const auto listed = MakeJsonTestExtension(kJsonListedId);
  const auto other = MakeJsonTestExtension(kJsonOtherId);
  // One question and its answer. A null `extension` is a caller that is a plain page; an empty
  // `url` suits the rows that have no "matches".
  struct Case {
    const char* feature;
    const Extension* extension;
    ContextType context;
    const char* url;
    Channel channel;
    AvailabilityResult expected;
  } cases[] = {
      {"listed", listed.get(), ContextType::kPrivilegedExtension, "", Channel::kStable,
       AvailabilityResult::kAvailable},
      {"listed", other.get(), ContextType::kPrivilegedExtension, "", Channel::kStable,
       AvailabilityResult::kNotFoundInAllowlist},
      // A row without contexts is for privileged extensions only.
      {"listed", listed.get(), ContextType::kContentScript, "", Channel::kStable,
       AvailabilityResult::kInvalidContext},
      {"either", nullptr, ContextType::kWebUi, "redoze://settings/page", Channel::kStable,
       AvailabilityResult::kAvailable},
      // kNotPresent here: refused, for whichever row's reason.
      {"either", nullptr, ContextType::kWebUi, "redoze://newtab/", Channel::kStable,
       AvailabilityResult::kNotPresent},
      {"either", listed.get(), ContextType::kPrivilegedExtension, "", Channel::kStable,
       AvailabilityResult::kAvailable},
      {"canary", listed.get(), ContextType::kPrivilegedExtension, "", Channel::kStable,
       AvailabilityResult::kUnsupportedChannel},
      {"canary", listed.get(), ContextType::kPrivilegedExtension, "", Channel::kCanary,
       AvailabilityResult::kAvailable},
      {"later_file", nullptr, ContextType::kWebPage, "https://site.test/", Channel::kStable,
       AvailabilityResult::kAvailable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.feature);
    const Feature* feature = provider.GetFeature(c.feature);
    // Ends the test on a missing feature, since the pointer is used a few lines below.
    ASSERT_TRUE(feature);
    FeatureCaller caller;
    caller.extension = c.extension;
    caller.context = c.context;
    caller.url = GURL(c.url);
    caller.channel = c.channel;
    const AvailabilityResult result = feature->IsAvailable(caller);
    if (c.expected == AvailabilityResult::kNotPresent) {
      EXPECT_NE(AvailabilityResult::kAvailable, result);
    } else {
      EXPECT_EQ(c.expected, result);
    }
  }
  // Ties the constant to the hashing code, so a change of the hash shows up here as well as in the
  // allow-list cases.
  EXPECT_EQ(kJsonListedHash, Extension::HashedIdInHex(kJsonListedId));
}

TEST(JSONFeatureProviderSourceDeathTest, ANameInTwoFilesEndsTheProcess) {
  JSONFeatureProviderSource source("api");
  source.LoadJSONText(R"({"twice": {}})");
  // The clash is found while merging, before any feature is made, and although "once" is new. The
  // statement runs in a child process, which is the one that ends.
  EXPECT_DEATH(source.LoadJSONText(R"({"once": {}, "twice": {}})"),
               "Key twice is defined in api JSON feature files more than once.");
}

}  // namespace
}  // namespace extensions
