/*
 * Checks feature availability, extension identifiers, API schema parsing with argument matching,
 * and permission registration, on small objects built in the test bodies. Extensions are made from
 * manifests through Extension::Create, and allow-lists hold hashes computed from the same
 * identifiers the callers carry. The feature tests compare the exact AvailabilityResult, so they
 * also pin the order in which criteria are tested. The permission test registers its rows before
 * it creates the extensions that name them, an order its host access checks depend on.
 */
#include "extensions/common/features/feature.h"
#include "extensions/common/permissions/permissions_info.h"

#include <memory>

#include "extensions/common/api_schema.h"
#include "extensions/common/extension.h"
#include "gtest/gtest.h"

namespace extensions {
namespace {

constexpr char kListedId[] = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
constexpr char kOtherId[] = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";

// The manifest gets a fixed name because Create refuses one without it. No error text is
// collected, so a refusal would show up only as a null result; callers therefore pass well-formed
// identifiers.
scoped_refptr<const Extension> Make(const char* id, Extension::Location location,
                                    base::Value::List permissions = {}) {
  base::Value::Dict manifest;
  manifest.Set("name", "x");
  manifest.Set("permissions", std::move(permissions));
  return Extension::Create(id, location, std::move(manifest), nullptr);
}

TEST(ExtensionTest, IdsAreThirtyTwoLettersAndAllowListsHashThem) {
  EXPECT_TRUE(Extension::IdIsValid(kListedId));
  // In order: empty, too short, a letter beyond p, an upper-case letter, and one letter too many.
  for (const char* bad : {"", "aaaa", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaq",
                          "Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}) {
    EXPECT_FALSE(Extension::IdIsValid(bad)) << bad;
  }
  // SHA-1 of the id, upper-case hexadecimal (openssl sha1 of the text).
  EXPECT_EQ("68F84A59A3CA2D0E5CB1646FBB164DA409B5D8F2", Extension::HashedIdInHex(kListedId));
  // The identifier is valid here, so the missing name is the one thing left to refuse, and the
  // exact reason is compared.
  std::string error;
  base::Value::Dict no_name;
  EXPECT_FALSE(Extension::Create(kListedId, Extension::Location::kInternal, std::move(no_name),
                                 &error));
  EXPECT_EQ("Manifest has no name", error);
}

TEST(SimpleFeatureTest, EveryCriterionThatIsSetMustHold) {
  auto listed = Make(kListedId, Extension::Location::kInternal);
  auto other = Make(kOtherId, Extension::Location::kInternal);
  // Shares its identifier with the unlisted extension, so only its location can get it past the
  // allow-list.
  auto component = Make(kOtherId, Extension::Location::kComponent);
  base::Value::List ipfs;
  ipfs.Append("ipfs");
  auto with_permission = Make(kOtherId, Extension::Location::kInternal, std::move(ipfs));

  SimpleFeature allowlisted("a");
  allowlisted.set_allowlist({Extension::HashedIdInHex(kListedId)});
  allowlisted.set_contexts({ContextType::kPrivilegedExtension});
  // Sets no contexts, so a refusal of the component extension can come from the allow-list alone.
  SimpleFeature no_auto_grant("b");
  no_auto_grant.set_allowlist({Extension::HashedIdInHex(kListedId)});
  no_auto_grant.set_component_extensions_auto_granted(false);
  SimpleFeature settings_page("c");
  settings_page.set_contexts({ContextType::kWebUi});
  settings_page.set_matches({"redoze://settings/*"});
  SimpleFeature canary("d");
  // Canary is number 1, so of the caller channels tried below kUnknown (0) and kCanary (1) pass,
  // while kDev (2) and kStable (4) are refused.
  canary.set_channel(Channel::kCanary);
  SimpleFeature needs_permission("e");
  needs_permission.set_dependencies({"permission:ipfs"});
  // Combines a page pattern with a permission, to show that an extension context skips the first
  // and still needs the second.
  SimpleFeature needs_permission_on_settings("f");
  needs_permission_on_settings.set_dependencies({"permission:ipfs"});
  needs_permission_on_settings.set_matches({"redoze://settings/*"});

  const GURL settings("redoze://settings/ipfs");
  // The callers hold raw pointers and the cases hold references, so the extensions and features
  // above must stay in scope until the loop ends. Fields a case leaves out keep their
  // FeatureCaller defaults: an empty URL and the stable channel. Some cases break more than one
  // criterion on purpose: "no extension" also has a context the row does not list, yet the
  // expected answer is the allow-list's, because that is tested first.
  const struct {
    const char* name;
    const SimpleFeature& feature;
    FeatureCaller caller;
    AvailabilityResult result;
  } cases[] = {
      {"listed", allowlisted, {listed.get(), ContextType::kPrivilegedExtension}, AvailabilityResult::kAvailable},
      {"not listed", allowlisted, {other.get(), ContextType::kPrivilegedExtension}, AvailabilityResult::kNotFoundInAllowlist},
      {"component passes", allowlisted, {component.get(), ContextType::kPrivilegedExtension}, AvailabilityResult::kAvailable},
      {"no extension", allowlisted, {nullptr, ContextType::kWebUi}, AvailabilityResult::kNotFoundInAllowlist},
      {"wrong context", allowlisted, {listed.get(), ContextType::kContentScript}, AvailabilityResult::kInvalidContext},
      {"component not auto-granted", no_auto_grant, {component.get(), ContextType::kPrivilegedExtension}, AvailabilityResult::kNotFoundInAllowlist},
      {"settings page", settings_page, {nullptr, ContextType::kWebUi, settings}, AvailabilityResult::kAvailable},
      {"other page", settings_page, {nullptr, ContextType::kWebUi, GURL("redoze://newtab/")}, AvailabilityResult::kInvalidURL},
      {"patterns speak of pages only", needs_permission_on_settings, {with_permission.get(), ContextType::kPrivilegedExtension, GURL("redoze-extension://x/")}, AvailabilityResult::kAvailable},
      {"canary on stable", canary, {nullptr, ContextType::kWebUi, settings, Channel::kStable}, AvailabilityResult::kUnsupportedChannel},
      {"canary on dev", canary, {nullptr, ContextType::kWebUi, settings, Channel::kDev}, AvailabilityResult::kUnsupportedChannel},
      {"canary on canary", canary, {nullptr, ContextType::kWebUi, settings, Channel::kCanary}, AvailabilityResult::kAvailable},
      {"canary on unknown", canary, {nullptr, ContextType::kWebUi, settings, Channel::kUnknown}, AvailabilityResult::kAvailable},
      {"permission held", needs_permission, {with_permission.get(), ContextType::kPrivilegedExtension}, AvailabilityResult::kAvailable},
      {"permission missing", needs_permission, {other.get(), ContextType::kPrivilegedExtension}, AvailabilityResult::kMissingDependency},
  };
  for (const auto& c : cases) {
    // Puts the case's name into a failure message; the expectation below is shared by the whole
    // table.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.result, c.feature.IsAvailable(c.caller));
  }
}

TEST(ComplexFeatureTest, AnyRowAdmits) {
  std::vector<std::unique_ptr<SimpleFeature>> rows;
  // The two rows differ in context, so no caller can pass both, and each admission below is owed
  // to exactly one of them.
  rows.push_back(std::make_unique<SimpleFeature>("x"));
  rows.back()->set_contexts({ContextType::kWebUi});
  rows.push_back(std::make_unique<SimpleFeature>("x"));
  rows.back()->set_contexts({ContextType::kPrivilegedExtension});
  rows.back()->set_allowlist({Extension::HashedIdInHex(kListedId)});
  ComplexFeature feature("x", std::move(rows));
  auto listed = Make(kListedId, Extension::Location::kInternal);
  auto other = Make(kOtherId, Extension::Location::kInternal);
  EXPECT_EQ(AvailabilityResult::kAvailable, feature.IsAvailable({nullptr, ContextType::kWebUi}));
  // Row 0 refuses this caller for its context; the search must go on to row 1, which lists both
  // the context and the identifier.
  EXPECT_EQ(AvailabilityResult::kAvailable,
            feature.IsAvailable({listed.get(), ContextType::kPrivilegedExtension}));
  // Row 0 answers kInvalidContext and row 1 kNotFoundInAllowlist; the refusal of the first row is
  // the one reported.
  EXPECT_EQ(AvailabilityResult::kInvalidContext,
            feature.IsAvailable({other.get(), ContextType::kPrivilegedExtension}));
}

TEST(APISchemaTest, ArgumentsMustBeExactlyTheParameters) {
  // The three functions cover plain parameters with an asynchronous result, a binary parameter,
  // and a trailing optional one.
  std::optional<APISchema> schema = APISchema::Parse(R"([{"namespace": "ns", "functions": [
      {"name": "f", "type": "function", "parameters": [{"name": "a", "type": "string"},
                                                       {"name": "b", "type": "boolean"}],
       "returns_async": {"name": "callback", "parameters": []}},
      {"name": "g", "type": "function", "parameters": [{"name": "k", "type": "binary"}]},
      {"name": "o", "type": "function", "parameters": [{"name": "s", "type": "string"},
                                                       {"name": "d", "type": "object",
                                                        "optional": true}]}],
      "events": [{"name": "onX", "type": "function"}]}])");
  ASSERT_TRUE(schema);
  EXPECT_EQ("ns", schema->name());
  // Asserted rather than expected, since the lines after it dereference the function.
  ASSERT_TRUE(schema->FindFunction("f"));
  EXPECT_TRUE(schema->FindFunction("f")->returns_async);
  EXPECT_FALSE(schema->FindFunction("h"));
  EXPECT_EQ(std::vector<std::string>{"onX"}, schema->events());
  // Builds an argument list from values of mixed types; the fold over the comma operator appends
  // them from left to right.
  auto list = [](auto... values) {
    base::Value::List l;
    (l.Append(std::move(values)), ...);
    return l;
  };
  const APISchema::Function& f = *schema->FindFunction("f");
  // Two values are a complete call: the callback under "returns_async" does not count as a
  // parameter.
  EXPECT_TRUE(APISchema::ArgumentsMatch(f, list("x", true)));
  EXPECT_FALSE(APISchema::ArgumentsMatch(f, list("x")));
  EXPECT_FALSE(APISchema::ArgumentsMatch(f, list("x", true, 1)));
  EXPECT_FALSE(APISchema::ArgumentsMatch(f, list(true, "x")));
  // The integer 1 is not taken for a boolean; types are matched without conversion.
  EXPECT_FALSE(APISchema::ArgumentsMatch(f, list("x", 1)));
  base::Value::List blob;
  blob.Append(base::Value(base::Value::BlobStorage{1, 2}));
  EXPECT_TRUE(APISchema::ArgumentsMatch(*schema->FindFunction("g"), blob));
  // A text is no substitute for a blob where the schema says "binary".
  EXPECT_FALSE(APISchema::ArgumentsMatch(*schema->FindFunction("g"), list("AQI=")));
  // A trailing optional parameter may be left out or null, never of
  // another type; the required one stays required.
  const APISchema::Function& o = *schema->FindFunction("o");
  EXPECT_TRUE(APISchema::ArgumentsMatch(o, list("x")));
  EXPECT_TRUE(APISchema::ArgumentsMatch(o, list("x", base::Value())));
  EXPECT_TRUE(APISchema::ArgumentsMatch(o, list("x", base::Value::Dict())));
  EXPECT_FALSE(APISchema::ArgumentsMatch(o, list("x", "y")));
  // Null stands in for an optional parameter only: here the required text is null, and the valid
  // dictionary after it does not help.
  EXPECT_FALSE(APISchema::ArgumentsMatch(o, list(base::Value(), base::Value::Dict())));
  EXPECT_FALSE(APISchema::ArgumentsMatch(o, base::Value::List()));
  // A single bad function leaves no schema at all, not one with that function missing. The last
  // text puts an optional parameter before a required one.
  for (const char* bad : {"", "{}", "[]", R"([{"functions": []}])",
                          R"([{"namespace": "n", "functions": [{"parameters": []}]}])",
                          R"([{"namespace": "n", "functions": [{"name": "f", "parameters": [{"type": "function"}]}]}])",
                          R"([{"namespace": "n", "functions": [{"name": "f", "parameters": [
                              {"type": "string", "optional": true}, {"type": "string"}]}]}])"}) {
    EXPECT_FALSE(APISchema::Parse(bad)) << bad;
  }
}

TEST(PermissionsInfoTest, AppendedRowsKeepTheirIdentifiersAndGrantHostsOnlyWhenFlagged) {
  PermissionsInfo* table = PermissionsInfo::GetInstance();
  const APIPermissionInfo rows[] = {
      {900, "testAllHosts", kFlagImpliesFullURLAccess},
      {901, "testPlain", kFlagNone},
      {900, "testTakenId", kFlagNone},
      {902, "identity", kFlagNone},  // A platform name.
  };
  // Two of the four rows are taken: the third reuses identifier 900 and the fourth a name the
  // platform already has.
  EXPECT_EQ(2u, table->RegisterPermissions(rows));
  ASSERT_TRUE(table->GetByName("testAllHosts"));
  EXPECT_EQ(900, table->GetByName("testAllHosts")->id);
  EXPECT_EQ("testPlain", table->GetById(901)->name);
  EXPECT_FALSE(table->GetByName("testTakenId"));
  // A row refused for its name must not leave its identifier behind either.
  EXPECT_FALSE(table->GetById(902));
  auto with = [](std::vector<std::string> permissions) {
    base::Value::Dict manifest;
    manifest.Set("name", "x");
    base::Value::List list;
    for (const std::string& permission : permissions) {
      list.Append(permission);
    }
    manifest.Set("permissions", std::move(list));
    return Extension::Create("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", Extension::Location::kInternal,
                             std::move(manifest), nullptr);
  };
  // Relies on the registration above, which is what ties this name to the full URL access flag.
  EXPECT_TRUE(with({"testAllHosts"})->HasAccessToAllHosts());
  EXPECT_TRUE(with({"<all_urls>"})->HasAccessToAllHosts());
  // The result is dereferenced, so an extension must also be created when its manifest names a
  // permission this test never registered.
  EXPECT_FALSE(with({"testPlain", "identity", "unknown"})->HasAccessToAllHosts());
}

}  // namespace
}  // namespace extensions
