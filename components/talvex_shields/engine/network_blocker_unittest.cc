#include "components/talvex_shields/engine/network_blocker.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "components/talvex_shields/engine/network_filter_parser.h"
#include "components/talvex_shields/engine/resources.h"
#include "components/talvex_shields/engine/seahash.h"
#include "components/talvex_shields/engine/token_hash.h"

namespace adblock {
namespace {

std::vector<NetworkFilter> ParseLines(std::initializer_list<const char*> lines) {
  std::vector<NetworkFilter> filters;
  for (const char* line : lines) {
    NetworkFilterResult result = parse_network_filter(line, LineRetention::kKeep);
    EXPECT_TRUE(result.ok()) << line;
    if (result.ok()) filters.push_back(std::move(result.filter()));
  }
  return filters;
}

std::string HostOf(std::string_view url) {
  const size_t scheme = url.find("://");
  if (scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
  return std::string(url.substr(0, url.find_first_of("/?#:")));
}

class NetworkBlockerTest : public testing::Test {
 protected:
  void Build(std::initializer_list<const char*> lines,
             ListOptimization optimization = ListOptimization::kOn) {
    blocker_ = std::make_unique<NetworkBlocker>(ParseLines(lines), optimization);
  }

  MatchOutcome Check(std::string_view url, std::string_view type = "script",
                     MatchedRule matched = MatchedRule::kNo,
                     ForceCheckExceptions force = ForceCheckExceptions::kNo,
                     std::string_view source = "page.example") {
    Request request = request_new(url, HostOf(url), source, type, Party::kThird);
    return blocker_->CheckNetworkRequest(request, resources_, matched, force);
  }

  std::optional<std::string> Csp(std::string_view url, std::string_view type = "document") {
    Request request = request_new(url, HostOf(url), "page.example", type, Party::kFirst);
    return blocker_->CollectCspDirectives(request);
  }

  void AddResource(const char* name, MimeType type, const char* base64,
                   PermissionMask permission = 0) {
    Resource resource;
    resource.name = name;
    resource.kind = ResourceType::Mime(type);
    resource.content = base64;
    resource.permission = permission;
    ASSERT_FALSE(resources_.Add(std::move(resource)));
  }

  std::unique_ptr<NetworkBlocker> blocker_;
  ResourceStorage resources_;
};

TEST_F(NetworkBlockerTest, BlockingExceptionAndImportant) {
  Build({"||ads.example^", "@@||ads.example/ok/*", "||tracker.example^$important",
         "@@||tracker.example^"});
  MatchOutcome blocked = Check("https://ads.example/banner.js");
  EXPECT_TRUE(blocked.hit);
  EXPECT_FALSE(blocked.important_hit);
  EXPECT_EQ(blocked.filter_text(), std::string("||ads.example^"));
  EXPECT_FALSE(blocked.exception_text());

  // An ordinary filter and an exception: not blocked, both texts present.
  MatchOutcome excepted = Check("https://ads.example/ok/x.js");
  EXPECT_FALSE(excepted.hit);
  EXPECT_FALSE(excepted.important_hit);
  EXPECT_EQ(excepted.exception_text(), std::string("@@||ads.example/ok/*"));
  EXPECT_TRUE(excepted.filter_text());

  // Important wins; no exception is looked for.
  MatchOutcome important = Check("https://tracker.example/t.gif", "image");
  EXPECT_TRUE(important.hit);
  EXPECT_TRUE(important.important_hit);
  EXPECT_FALSE(important.exception_text());

  EXPECT_FALSE(Check("https://other.example/x.js").hit);
}

// Match-case expressions are checked against the URL as written: an
// upper-case literal must not be ruled out by the lower-cased URL's quick
// checks.
TEST_F(NetworkBlockerTest, MatchCaseExpressionsMatchTheirCase) {
  for (ListOptimization optimization : {ListOptimization::kOn, ListOptimization::kOff}) {
    Build({"/BannerAd[0-9]+/$match-case", "/TrackPixel/$match-case,image",
           "/Upper/Case/$match-case"},
          optimization);
    struct Case {
      const char* url;
      const char* type;
      bool blocked;
    } cases[] = {
        {"https://cdn.example/BannerAd42.js", "script", true},
        {"https://cdn.example/bannerad42.js", "script", false},
        {"https://cdn.example/a/TrackPixel.gif", "image", true},
        {"https://cdn.example/a/trackpixel.gif", "image", false},
        {"https://site.example/x/Upper/Case/y", "script", true},
        {"https://site.example/x/upper/case/y", "script", false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.url);
      EXPECT_EQ(c.blocked, Check(c.url, c.type).hit);
    }
  }
}

// Every pairing of the filter's letter case with the URL's: a match-case
// expression matches only the case it was written in, whatever the shape of
// the expression (a literal, a class, an alternation, a set of expressions,
// a URL that is not ASCII); one without match-case matches every case.
TEST_F(NetworkBlockerTest, MatchCaseOverEveryCasePair) {
  struct Case {
    const char* filter;
    const char* url;
    bool blocked;
  } cases[] = {
      {"/AdFrame/$match-case", "https://cdn.example/AdFrame.js", true},
      {"/AdFrame/$match-case", "https://cdn.example/adframe.js", false},
      {"/AdFrame/$match-case", "https://cdn.example/ADFRAME.js", false},
      {"/adframe/$match-case", "https://cdn.example/adframe.js", true},
      {"/adframe/$match-case", "https://cdn.example/AdFrame.js", false},
      {"/adframe/", "https://cdn.example/AdFrame.js", true},
      {"/AdFrame/", "https://cdn.example/adframe.js", true},
      {"/Ad[A-Z]x/$match-case", "https://cdn.example/AdQx.js", true},
      {"/Ad[A-Z]x/$match-case", "https://cdn.example/Adqx.js", false},
      {"/(Foo|Bar)Ad/$match-case", "https://cdn.example/BarAd.js", true},
      {"/(Foo|Bar)Ad/$match-case", "https://cdn.example/barad.js", false},
      {"/Banner\\/Ad/$match-case", "https://cdn.example/Banner/Ad.js", true},
      {"/Banner\\/Ad/$match-case", "https://cdn.example/banner/ad.js", false},
      {"/AdFrame/$match-case", "https://cdn.example/\xc3\xa9/AdFrame.js", true},
      {"/AdFrame/$match-case", "https://cdn.example/\xc3\xa9/adframe.js", false},
      {"/\xc3\x89tiquette/$match-case", "https://cdn.example/\xc3\x89tiquette.js", true},
      {"/Track\\d+Pixel/$match-case", "https://cdn.example/Track12Pixel.gif", true},
      {"/Track\\d+Pixel/$match-case", "https://cdn.example/track12pixel.gif", false},
  };
  for (ListOptimization optimization : {ListOptimization::kOn, ListOptimization::kOff}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.filter) + " on " + c.url);
      // Alone, and beside other match-case expressions it may share a set
      // with.
      blocker_ = std::make_unique<NetworkBlocker>(ParseLines({c.filter}), optimization);
      EXPECT_EQ(c.blocked, Check(c.url).hit);
      blocker_ = std::make_unique<NetworkBlocker>(
          ParseLines({c.filter, "/OtherAd/$match-case", "/ZzTop[0-9]/$match-case"}),
          optimization);
      EXPECT_EQ(c.blocked, Check(c.url).hit);
    }
  }
}

TEST_F(NetworkBlockerTest, PreviouslyMatchedAndForcedExceptions) {
  Build({"@@||cdn.example^"});
  // Only an earlier engine matched: blocked here too unless excepted.
  MatchOutcome earlier = Check("https://x.example/a.js", "script", MatchedRule::kYes);
  EXPECT_TRUE(earlier.hit);
  EXPECT_FALSE(earlier.filter_text());
  MatchOutcome excepted = Check("https://cdn.example/a.js", "script", MatchedRule::kYes);
  EXPECT_FALSE(excepted.hit);
  EXPECT_TRUE(excepted.exception_text());
  // Nothing blocks and nothing forces the exception search.
  EXPECT_FALSE(Check("https://cdn.example/a.js").exception_text());
  EXPECT_TRUE(Check("https://cdn.example/a.js", "script", MatchedRule::kNo,
                    ForceCheckExceptions::kYes)
                  .exception_text());
  // Unsupported requests get a fresh outcome, even after an earlier match.
  for (const char* url : {"ftp://cdn.example/a", "data:text/plain,x"}) {
    MatchOutcome outcome = Check(url, "script", MatchedRule::kYes);
    EXPECT_FALSE(outcome.hit) << url;
    EXPECT_FALSE(outcome.exception_text()) << url;
  }
}

TEST_F(NetworkBlockerTest, RedirectPriority) {
  AddResource("res", MimeType::kApplicationJavascript, "KGZ1bmN0aW9uKCl7fSkoKQ==");
  AddResource("other", MimeType::kImageGif, "R0lGODlh");
  AddResource("a", MimeType::kTextPlain, "YQ==");
  AddResource("b", MimeType::kTextPlain, "Yg==");
  AddResource("x:y", MimeType::kTextPlain, "eHk=");
  AddResource("locked", MimeType::kTextPlain, "eHk=", 1);
  Build({"||one.example^$redirect=res:5", "||one.example^$redirect-rule=other:10",
         "||two.example^$redirect-rule=a:10", "||two.example/x$redirect-rule=b:10",
         "||three.example^$redirect=x:y", "||four.example^$redirect-rule=res:5",
         "||four.example^$redirect-rule=res", "@@||four.example^$redirect-rule=res:5",
         "||five.example^$redirect=missing", "||six.example^$redirect-rule=locked",
         "||seven.example^$redirect-rule=res,tag=t"});
  MatchOutcome one = Check("https://one.example/x.js");
  EXPECT_EQ(one.redirect_url, std::string("data:image/gif;base64,R0lGODlh"));
  EXPECT_TRUE(one.hit);  // the redirect option also blocks

  // Equal priorities keep the first found (lower id first in one bucket).
  MatchOutcome two = Check("https://two.example/x");
  ASSERT_TRUE(two.redirect_url);
  EXPECT_FALSE(two.hit);  // redirect-rule alone does not block
  const std::string a_line = "||two.example^$redirect-rule=a:10";
  const std::string b_line = "||two.example/x$redirect-rule=b:10";
  EXPECT_EQ(*two.redirect_url, seahash(a_line) < seahash(b_line)
                                   ? "data:text/plain;base64,YQ=="
                                   : "data:text/plain;base64,Yg==");

  EXPECT_EQ(Check("https://three.example/").redirect_url,
            std::string("data:text/plain;base64,eHk="));
  // The exception cancels "res:5" only, not "res".
  EXPECT_EQ(Check("https://four.example/").redirect_url,
            std::string("data:application/javascript;base64,KGZ1bmN0aW9uKCl7fSkoKQ=="));
  // No such resource: no redirect, the block stays.
  MatchOutcome five = Check("https://five.example/");
  EXPECT_TRUE(five.hit);
  EXPECT_FALSE(five.redirect_url);
  EXPECT_FALSE(Check("https://six.example/").redirect_url);    // needs a permission
  EXPECT_FALSE(Check("https://seven.example/").redirect_url);  // tagged
}

TEST_F(NetworkBlockerTest, QueryParameterRemoval) {
  Build({"$removeparam=a", "$removeparam=b", "||keep.example^$important"});
  EXPECT_EQ(Check("https://x.example/p?a=1&b=2&a=3#f").rewrite_url,
            std::string("https://x.example/p#f"));
  Build({"$removeparam=a"});
  EXPECT_EQ(Check("https://x.example/p?a=1&b=2&a=3#f").rewrite_url,
            std::string("https://x.example/p?b=2#f"));
  EXPECT_EQ(Check("https://x.example/p?a=1#f").rewrite_url, std::string("https://x.example/p#f"));
  EXPECT_EQ(Check("https://x.example/p?A=1&a=2").rewrite_url,
            std::string("https://x.example/p?A=1"));
  EXPECT_FALSE(Check("https://x.example/p?a&a=").rewrite_url);
  EXPECT_FALSE(Check("https://x.example/p#a=1").rewrite_url);
  EXPECT_FALSE(Check("https://x.example/p").rewrite_url);
  // Removal rules apply to documents too.
  EXPECT_TRUE(Check("https://x.example/?a=1", "main_frame").rewrite_url);
  // An important block suppresses the rewrite.
  Build({"$removeparam=a", "||keep.example^$important"});
  EXPECT_FALSE(Check("https://keep.example/?a=1").rewrite_url);
}

// Each of the lists searched besides the plain one is reached by a request
// whose only key it holds, whatever the others hold.
TEST_F(NetworkBlockerTest, EachSmallListIsSearchedForItsOwnKeys) {
  AddResource("res", MimeType::kApplicationJavascript, "KGZ1bmN0aW9uKCl7fSkoKQ==");
  Build({"||imp.example^$important", "||tag.example^$tag=t",
         "||red.example^$redirect-rule=res", "||par.example^$removeparam=q"});
  blocker_->SetEnabledTags({"t"});
  const MatchOutcome important = Check("https://imp.example/x");
  EXPECT_TRUE(important.hit && important.important_hit);
  EXPECT_TRUE(Check("https://tag.example/x").hit);
  EXPECT_TRUE(Check("https://red.example/x").redirect_url);
  EXPECT_EQ(Check("https://par.example/x?q=1&r=2").rewrite_url,
            std::string("https://par.example/x?r=2"));
  const MatchOutcome none = Check("https://none.example/x?q=1");
  EXPECT_FALSE(none.hit || none.redirect_url || none.rewrite_url);
  // A list's fallback bucket (no key) is searched for every request.
  Build({"$removeparam=q", "||imp.example^$important"});
  EXPECT_EQ(Check("https://any.example/?q=1").rewrite_url, std::string("https://any.example/"));
}

TEST_F(NetworkBlockerTest, CspDirectives) {
  Build({"||a.example^$csp=script-src 'none'", "||a.example^$csp=img-src 'self'",
         "@@||a.example/ok$csp=script-src 'none'", "||b.example^$csp=worker-src 'none'",
         "@@||b.example/all$csp"});
  EXPECT_EQ(Csp("https://a.example/x"), std::string("script-src 'none',img-src 'self'"));
  EXPECT_EQ(Csp("https://a.example/ok"), std::string("img-src 'self'"));
  EXPECT_EQ(Csp("https://b.example/x", "sub_frame"), std::string("worker-src 'none'"));
  EXPECT_FALSE(Csp("https://b.example/all"));
  EXPECT_FALSE(Csp("https://a.example/x", "stylesheet"));
  EXPECT_FALSE(Csp("https://c.example/x"));
  // CSP filters never block.
  EXPECT_FALSE(Check("https://a.example/x", "main_frame").hit);
}

TEST_F(NetworkBlockerTest, BadfilterAndListPlacement) {
  Build({"||ads.example^", "||ads.example^$badfilter", "||tagged.example^$tag=t",
         "||tagged.example^$tag=t,badfilter", "||imp.example^",
         "||imp.example^$important,badfilter", "||r.example^$redirect=x",
         "||rr.example^$redirect-rule=x", "@@||e.example^$important",
         "@@||g.example^$generichide", "||ti.example^$important,tag=t",
         "@@||te.example^$tag=t", "||tb.example^$tag=t"});
  EXPECT_FALSE(Check("https://ads.example/").hit);
  EXPECT_TRUE(Check("https://imp.example/").hit);  // the extra option changes the mask
  auto count = [](const NetworkFilterList& list) {
    size_t filters = 0;
    for (const auto& bucket : list.Buckets()) filters += bucket.second.size();
    return filters;
  };
  EXPECT_EQ(count(blocker_->redirects()), 2u);
  // The important exception and the tagged one are exceptions.
  EXPECT_EQ(count(blocker_->exceptions()), 2u);
  EXPECT_EQ(count(blocker_->importants()), 1u);
  EXPECT_TRUE(Check("https://r.example/").hit);
  EXPECT_FALSE(Check("https://rr.example/").hit);
  EXPECT_EQ(blocker_->generic_hide().bucket_count(), 1u);
  EXPECT_EQ(blocker_->tagged_filters_all().size(), 1u);  // ||tb.example^$tag=t

  // A tagged important filter never matches (importants use no tags).
  blocker_->SetEnabledTags({"t"});
  EXPECT_FALSE(Check("https://ti.example/").hit);
  // A tagged blocking filter matches only while its tag is enabled.
  EXPECT_TRUE(Check("https://tb.example/").hit);
  // A tagged exception applies only while its tag is enabled.
  EXPECT_TRUE(Check("https://te.example/", "script", MatchedRule::kYes).exception_text());
  blocker_->SetEnabledTags({});
  EXPECT_FALSE(Check("https://tb.example/").hit);
  EXPECT_FALSE(Check("https://te.example/", "script", MatchedRule::kYes).exception_text());
}

TEST_F(NetworkBlockerTest, RegexEntriesOfReleasedTaggedFiltersAreForgotten) {
  Build({"/ads^$tag=t"});
  blocker_->SetEnabledTags({"t"});
  EXPECT_TRUE(Check("https://x.example/ads/").hit);
  EXPECT_EQ(blocker_->regex_manager().CollectDebugInfo().size(), 1u);
  blocker_->SetEnabledTags({});
  EXPECT_TRUE(blocker_->regex_manager().CollectDebugInfo().empty());
}

TEST_F(NetworkBlockerTest, TokenIndexPlacement) {
  // A host rule goes under its rarest host token, never "com".
  // ("/banner/" would be a regular expression, which gives no token.)
  Build({"||ads.example.com^", "||cdn.example.com^", "/banner/x", "/banner/", "*"},
        ListOptimization::kOff);
  const NetworkFilterList& list = blocker_->filters();
  EXPECT_TRUE(list.BucketForTesting(token_hash("com")).empty());
  EXPECT_EQ(list.BucketForTesting(token_hash("ads")).size(), 1u);
  EXPECT_EQ(list.BucketForTesting(token_hash("banner")).size(), 1u);
  EXPECT_EQ(list.BucketForTesting(0).size(), 2u);  // "*" and the expression
  // Two domains and no pattern token: one bucket per domain.
  Build({"$script,domain=a.example|b.example"});
  EXPECT_EQ(blocker_->filters().BucketForTesting(seahash("a.example")).size(), 1u);
  EXPECT_EQ(blocker_->filters().BucketForTesting(seahash("b.example")).size(), 1u);
  EXPECT_TRUE(Check("https://x.test/", "script", MatchedRule::kNo, ForceCheckExceptions::kNo,
                    "sub.a.example")
                  .hit);
  EXPECT_FALSE(Check("https://x.test/", "script", MatchedRule::kNo, ForceCheckExceptions::kNo,
                     "c.example")
                   .hit);
  // Identical lines collapse into one filter.
  Build({"/dup/x", "/dup/x"}, ListOptimization::kOff);
  EXPECT_EQ(blocker_->filters().BucketForTesting(token_hash("dup")).size(), 1u);
}

TEST_F(NetworkBlockerTest, OptimisationMergesPlainFiltersOfOneMask) {
  const char* lines[] = {"/ad/banner1", "/ad/banner2", "/ad/banner3"};
  Build({"/ad/banner1", "/ad/banner2", "/ad/banner3", "/ad/x$domain=d.example|e.example"},
        ListOptimization::kOn);
  std::vector<const NetworkFilter*> bucket =
      blocker_->filters().BucketForTesting(token_hash("ad"));
  ASSERT_EQ(bucket.size(), 2u);
  uint64_t lowest = seahash(lines[0]);
  for (const char* line : lines) lowest = std::min(lowest, seahash(line));
  const NetworkFilter* merged = bucket[0]->filter.kind == FilterPattern::Kind::kAnyOf
                                    ? bucket[0]
                                    : bucket[1];
  EXPECT_EQ(merged->filter.kind, FilterPattern::Kind::kAnyOf);
  EXPECT_EQ(merged->filter.texts.size(), 3u);
  EXPECT_EQ(merged->id, lowest);
  EXPECT_NE(merged->raw_line()->find(" <+> "), std::string::npos);
  EXPECT_TRUE(Check("https://x.example/ad/banner2").hit);
  EXPECT_FALSE(Check("https://x.example/ad/banner4").hit);

  Build({"/ad/banner1", "/ad/banner2", "/ad/banner3"}, ListOptimization::kOff);
  bucket = blocker_->filters().BucketForTesting(token_hash("ad"));
  ASSERT_EQ(bucket.size(), 3u);
  EXPECT_LT(bucket[0]->id, bucket[1]->id);
  EXPECT_LT(bucket[1]->id, bucket[2]->id);
}

// A text that is the source host's last label and a token of the URL: the
// source host's hash and the token's key differ (two hash families), and a
// filter is found and excepted alike through either.
TEST_F(NetworkBlockerTest, TheSourceHostsLastLabelAsAUrlToken) {
  Build({"/example/x.js", "@@/example/x.js$domain=example", "/other/y.js$domain=example"});
  for (const char* source : {"page.example", "example", "page.other"}) {
    SCOPED_TRACE(source);
    const MatchOutcome outcome = Check("https://cdn.test/example/x.js", "script",
                                       MatchedRule::kNo, ForceCheckExceptions::kNo, source);
    EXPECT_TRUE(outcome.filter_text());
    EXPECT_EQ(outcome.hit, std::string_view(source) == "page.other");
    EXPECT_FALSE(Check("https://cdn.test/x.js", "script", MatchedRule::kNo,
                       ForceCheckExceptions::kNo, source)
                     .filter_text());
    EXPECT_EQ(Check("https://cdn.test/other/y.js", "script", MatchedRule::kNo,
                    ForceCheckExceptions::kNo, source)
                  .hit,
              std::string_view(source) != "page.other");
  }
}

TEST_F(NetworkBlockerTest, SourceHostBucketsComeFirst) {
  Build({"/x.js$domain=page.example", "/x.js"}, ListOptimization::kOff);
  MatchOutcome outcome = Check("https://cdn.test/x.js");
  EXPECT_EQ(outcome.filter_text(), std::string("/x.js$domain=page.example"));
}


// A small list is searched only by the request's keys it may hold, in the
// order of all keys (source host first): by domain and by token, with more
// such keys than the blocker notes one by one, and beside keys of the other
// small lists.
TEST_F(NetworkBlockerTest, SmallListsAreSearchedByTheKeysTheyMayHoldInOrder) {
  Build({"/x.js$important", "/x.js$important,domain=page.example"}, ListOptimization::kOff);
  EXPECT_EQ(Check("https://cdn.test/x.js").filter_text(),
            std::string("/x.js$important,domain=page.example"));
  // Exceptions too: by the source's domain, by a token, and by none (the
  // fallback bucket).
  Build({"/x.js", "@@/x.js$domain=page.example", "@@/y/x.js", "/z.js", "@@*$domain=z.example"});
  EXPECT_TRUE(Check("https://cdn.test/x.js").exception_text());
  EXPECT_FALSE(Check("https://cdn.test/x.js", "script", MatchedRule::kNo,
                     ForceCheckExceptions::kNo, "other.example")
                   .exception_text());
  EXPECT_TRUE(Check("https://cdn.test/y/x.js", "script", MatchedRule::kNo,
                    ForceCheckExceptions::kNo, "other.example")
                  .exception_text());
  EXPECT_TRUE(Check("https://cdn.test/z.js", "script", MatchedRule::kNo,
                    ForceCheckExceptions::kNo, "z.example")
                  .exception_text());

  std::vector<std::string> lines;
  std::string path;
  for (int i = 0; i < 20; ++i) {
    lines.push_back("/k" + std::to_string(i) + "/y.css$important");
    path += "k" + std::to_string(i) + "/";
  }
  lines.push_back("/k19/x.js$important");
  lines.push_back("/tagkey/$tag=t");
  std::vector<NetworkFilter> filters;
  for (const std::string& line : lines) {
    NetworkFilterResult result = parse_network_filter(line, LineRetention::kKeep);
    ASSERT_TRUE(result.ok()) << line;
    filters.push_back(std::move(result.filter()));
  }
  blocker_ = std::make_unique<NetworkBlocker>(std::move(filters), ListOptimization::kOn);
  blocker_->SetEnabledTags({"t"});
  const MatchOutcome last = Check("https://a.example/" + path + "x.js");
  EXPECT_TRUE(last.hit && last.important_hit);
  EXPECT_FALSE(Check("https://a.example/" + path + "x.png").hit);
  // The tagged list's key among the importants' keys.
  EXPECT_TRUE(Check("https://a.example/k1/k2/tagkey/k3/x.png").hit);
  EXPECT_FALSE(Check("https://a.example/k1/k2/k3/x.png").hit);
}

}  // namespace
}  // namespace adblock
