#include "components/talvex_shields/engine/tokenizer.h"

#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "components/talvex_shields/engine/request.h"
#include "components/talvex_shields/engine/seahash.h"
#include "components/talvex_shields/engine/token_hash.h"

namespace adblock {
namespace {

std::vector<uint64_t> Hashes(std::initializer_list<const char*> words) {
  std::vector<uint64_t> hashes;
  for (const char* word : words) hashes.push_back(token_hash(word));
  return hashes;
}

// Host and domain keys are SeaHash values, not token keys.
std::vector<uint64_t> HostHashes(std::initializer_list<const char*> hosts) {
  std::vector<uint64_t> hashes;
  for (const char* host : hosts) hashes.push_back(seahash(host));
  return hashes;
}

std::vector<uint64_t> Tokens(std::string_view text, SkipFirstToken first = SkipFirstToken::kNo,
                             SkipLastToken last = SkipLastToken::kNo) {
  std::vector<uint64_t> tokens;
  tokenize_text(text, first, last, &tokens);
  return tokens;
}

TEST(TokenizerTest, Tokens) {
  EXPECT_EQ(Tokens("https://ads.example.com/banner.js"),
            Hashes({"https", "ads", "example", "com", "banner", "js"}));
  EXPECT_TRUE(Tokens("a/b").empty());
  EXPECT_EQ(Tokens("%20ad"), Hashes({"%20ad"}));
  EXPECT_TRUE(Tokens("ad*banner").empty());
  EXPECT_TRUE(Tokens("*ad*").empty());
  EXPECT_EQ(Tokens("x*ad/banner"), Hashes({"banner"}));
  EXPECT_EQ(Tokens("ads.example", SkipFirstToken::kYes), Hashes({"example"}));
  EXPECT_EQ(Tokens("ads.example", SkipFirstToken::kNo, SkipLastToken::kYes), Hashes({"ads"}));
  // A single token survives skip-first: only skip-last drops it.
  EXPECT_EQ(Tokens("ads", SkipFirstToken::kYes), Hashes({"ads"}));
  EXPECT_TRUE(Tokens("ads", SkipFirstToken::kNo, SkipLastToken::kYes).empty());
  // Non-ASCII letters are token characters; punctuation is not.
  EXPECT_EQ(Tokens("b\xC3\xBC" "cher\xE2\x80\x94x1"), Hashes({"b\xC3\xBC" "cher", "x1"}));
}

TEST(TokenizerTest, CapAt127) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "ab/";
  EXPECT_EQ(Tokens(text).size(), kMaxTokens);
  std::vector<uint64_t> full(kMaxTokens, 1);
  tokenize_text("more tokens", SkipFirstToken::kNo, SkipLastToken::kNo, &full);
  EXPECT_EQ(full.size(), kMaxTokens);
  std::vector<uint64_t> url;
  url_tokens(text, &url);
  EXPECT_EQ(url.size(), kTokenBufferCapacity);
  EXPECT_EQ(url.back(), 0u);
}

TEST(TokenizerTest, UrlTokensOfLowercasedUrl) {
  Request request = request_new("HTTPS://A.COM", "a.com", "", "script", Party::kFirst);
  std::vector<uint64_t> tokens;
  url_tokens(request.url_lower, &tokens);
  std::vector<uint64_t> expected = Hashes({"https", "com"});
  expected.push_back(0);
  EXPECT_EQ(tokens, expected);
  EXPECT_EQ(std::vector<uint64_t>(request.UrlTokens().begin(), request.UrlTokens().end()),
            expected);
}

// A record drops the tokens beside a "*" wherever the pass that lowercased
// its URL came across it: in the sixteen-byte blocks, the block over the
// last bytes, a word or a tail byte, and past the first 64 bytes.
TEST(TokenizerTest, RecordTokensBesideAStarAreDropped) {
  const std::string long_path = "/" + std::string(70, 'q') + "/";
  const std::string urls[] = {
      "ab*cd",
      "ab/cd*",
      "HTTP://A.COM/X*Y",
      "https://a.com/ads*x/banner",
      "https://a.com/" + long_path + "ads*" + long_path + "*js",
      "https://a.com/" + long_path + "ads/none" + long_path + "js",
  };
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    Request request = request_new(url, "a.com", "", "script", Party::kFirst);
    std::vector<uint64_t> expected = Tokens(ascii_lowercase(url));
    expected.push_back(0);
    EXPECT_EQ(std::vector<uint64_t>(request.UrlTokens().begin(), request.UrlTokens().end()),
              expected);
  }
}

// A request URL's tokens are the text's tokens and the fallback key, for
// every shape of URL: stars beside tokens, one-byte runs, "%" runs, bytes
// that are not ASCII anywhere, and more tokens than fit.
TEST(TokenizerTest, UrlTokensAreTheTextsTokensAndTheFallback) {
  std::string crowded;
  for (int i = 0; i < 200; ++i) crowded += "ab/";
  const std::string cases[] = {
      "",
      "a",
      "https://ads.example.com/banner.js?x=1&yy=22#frag",
      "*ads*/x*y/zz*/*ww",
      "https://a.b.c/d/%20ad%2/%%/",
      "ad",
      "/ad/",
      "https://b\xC3\xBC" "cher.example/x1",
      "https://example.com/caf\xC3\xA9",
      "\xE2\x80\x94lead",
      "https://x.example/\xff\xfe/tail",
      crowded,
      crowded + "\xC3\xA9",
  };
  for (const std::string& url : cases) {
    SCOPED_TRACE(url);
    std::vector<uint64_t> expected = Tokens(url);
    expected.push_back(0);
    std::vector<uint64_t> tokens = {7, 8};  // cleared first
    url_tokens(url, &tokens);
    EXPECT_EQ(tokens, expected);
  }
}

// The URL path reads its bytes in blocks: runs that cross a block edge,
// bytes that are not ASCII in any position (on an edge too), stars beside
// runs and lists that fill up must all give the text's tokens. Texts from
// a fixed-seed generator over the bytes that matter.
TEST(TokenizerTest, UrlTokensAcrossBlockEdgesAreTheTextsTokens) {
  const std::string alphabet[] = {"a", "z", "0", "9", "%", "*", ".", "/", "-", "Q",
                                  "@", "[", "`", "{", ":", "\xC3\xA9", "\xff"};
  std::mt19937 generator(24);
  for (int round = 0; round < 3000; ++round) {
    const size_t length = generator() % 300;
    // Mostly token bytes, so that long runs and full lists occur.
    const int token_share = static_cast<int>(generator() % 100);
    const bool ascii_only = generator() % 2 == 0;
    std::string url;
    while (url.size() < length) {
      if (static_cast<int>(generator() % 100) < token_share) {
        url.push_back("abz09%"[generator() % 6]);
      } else {
        const std::string& piece = alphabet[generator() % (ascii_only ? 15 : 17)];
        url += piece;
      }
    }
    // The URL's tokens are taken from its lowercased form, as a request
    // record holds it ("Q" stands for the letters that lowercasing moves).
    url = ascii_lowercase(url);
    SCOPED_TRACE(url);
    std::vector<uint64_t> expected = Tokens(url);
    expected.push_back(0);
    std::vector<uint64_t> tokens;
    url_tokens(url, &tokens);
    ASSERT_EQ(tokens, expected);
  }
}

// Every type text the engine knows gives its type, exactly as written;
// texts one byte off, cut short or longer give kOther.
TEST(RequestTest, EveryTypeTextAndItsNearMisses) {
  const struct {
    const char* text;
    RequestType type;
  } kTexts[] = {
      {"xhr", RequestType::kXmlHttpRequest},      {"xmlhttprequest", RequestType::kXmlHttpRequest},
      {"font", RequestType::kFont},               {"ping", RequestType::kPing},
      {"beacon", RequestType::kPing},             {"image", RequestType::kImage},
      {"imageset", RequestType::kImage},          {"media", RequestType::kMedia},
      {"object", RequestType::kObject},           {"object_subrequest", RequestType::kObject},
      {"script", RequestType::kScript},           {"document", RequestType::kDocument},
      {"main_frame", RequestType::kDocument},     {"sub_frame", RequestType::kSubdocument},
      {"subdocument", RequestType::kSubdocument}, {"websocket", RequestType::kWebsocket},
      {"csp_report", RequestType::kCspReport},    {"stylesheet", RequestType::kStylesheet},
  };
  for (const auto& [text, type] : kTexts) {
    const std::string known(text);
    EXPECT_EQ(request_type_from_text(known), type) << known;
    std::string off = known;
    off.back() = static_cast<char>(off.back() ^ 0x20);
    EXPECT_EQ(request_type_from_text(off), RequestType::kOther) << off;
    EXPECT_EQ(request_type_from_text(known.substr(0, known.size() - 1)), RequestType::kOther)
        << known;
    EXPECT_EQ(request_type_from_text(known + "s"), RequestType::kOther) << known;
  }
  EXPECT_EQ(request_type_from_text(std::string(40, 'x')), RequestType::kOther);
}

TEST(RequestTest, SchemesTypesAndSourceHashes) {
  struct Case {
    const char* url;
    const char* type;
    RequestType expected_type;
    bool http, https, supported;
  } cases[] = {
      {"http://a.com/", "image", RequestType::kImage, true, false, true},
      {"https://a.com/", "imageset", RequestType::kImage, false, true, true},
      {"a.com/x", "script", RequestType::kScript, false, true, true},
      {"wss://x.com/s", "script", RequestType::kWebsocket, false, false, true},
      {"ws://x.com/s", "xhr", RequestType::kWebsocket, false, false, true},
      {"ftp://x.com/", "other", RequestType::kOther, false, false, false},
      {"data:text/plain,x", "image", RequestType::kImage, false, false, false},
      {"HTTP://a.com/", "image", RequestType::kImage, false, false, false},
      {"https://a/", "SCRIPT", RequestType::kOther, false, true, true},
      {"https://a/", "", RequestType::kOther, false, true, true},
      {"https://a/", "main_frame", RequestType::kDocument, false, true, true},
      {"https://a/", "sub_frame", RequestType::kSubdocument, false, true, true},
      {"https://a/", "beacon", RequestType::kPing, false, true, true},
      {"https://a/", "csp_report", RequestType::kCspReport, false, true, true},
      {"https://a/", "object_subrequest", RequestType::kObject, false, true, true},
      {"https://a/", "xmlhttprequest", RequestType::kXmlHttpRequest, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url + std::string(" ") + c.type);
    Request request = request_new(c.url, "a", "", c.type, Party::kThird);
    EXPECT_EQ(request.type, c.expected_type);
    EXPECT_EQ(request.scheme_http, c.http);
    EXPECT_EQ(request.scheme_https, c.https);
    EXPECT_EQ(request.supported, c.supported);
    EXPECT_TRUE(request.third_party);
    EXPECT_FALSE(request.has_source_host_hashes);
  }

  Request request = request_new("https://x/", "x", "a.b.example.com", "image", Party::kFirst);
  EXPECT_TRUE(request.has_source_host_hashes);
  EXPECT_EQ(request.source_host_hashes,
            HostHashes({"a.b.example.com", "b.example.com", "example.com", "com"}));
  EXPECT_EQ(request_new("x", "x", "example", "", Party::kFirst).source_host_hashes,
            HostHashes({"example"}));
  EXPECT_EQ(request_new("x", "x", "example.", "", Party::kFirst).source_host_hashes,
            HostHashes({"example."}));
}

// A record filled again and again keeps what depends on the host or the
// source host alone while they stay the same; every answer must still be
// that of a fresh record, whichever of the texts changed.
TEST(RequestTest, ARecycledRecordAnswersAsAFreshOne) {
  struct Step {
    const char* url;
    const char* host;
    const char* source_host;
  };
  const Step steps[] = {
      {"https://ads.example.com/a.js", "ads.example.com", "www.site.example"},
      {"https://ads.example.com/b.js", "ads.example.com", "www.site.example"},
      {"https://cdn.other.example/B.JS", "cdn.other.example", "www.site.example"},
      {"https://cdn.other.example/c", "cdn.other.example", "news.example"},
      {"https://x.example/\xC3\xA9", "x.example", ""},
      {"https://x.example/d", "x.example", "news.example"},
      {"https://ads.example.com/e", "ads.example.com", ""},
      // The same host, no longer in the URL.
      {"https://192.0.2.1/e", "ads.example.com", ""},
      {"https://ads.example.com/e", "", ""},
      {"https://ads.example.com/"
       "a1/b2/c3/d4/e5/f6/g7/h8/i9/j10/k11/l12/m13/n14/o15/p16/q17/r18/s19/t20/u21/v22/w23/"
       "x24/y25/z26/a27/b28/c29/d30/e31/f32/g33/h34/i35/j36/k37/l38/m39/n40/o41/p42/q43/r44/"
       "s45/t46/u47/v48/w49/x50/y51/z52/a53/b54/c55/d56/e57/f58/g59/h60/i61/j62/k63/l64/m65/"
       "n66/o67/p68/q69/r70/s71/t72/u73/v74/w75/x76/y77/z78/a79/b80/c81/d82/e83/f84/g85/h86/"
       "i87/j88/k89/l90/m91/n92/o93/p94/q95/r96/s97/t98/u99/v100/w101/x102/y103/z104/a105/"
       "b106/c107/d108/e109/f110/g111/h112/i113/j114/k115/l116/m117/n118/o119/p120/q121/"
       "r122/s123/t124/u125/v126/w127/x128/y129/z130",
       "ads.example.com", ""},
      {"https://x.example/d", "x.example", "news.example"},
      {"https://x.example/\xC3\xA9/ads/B/banner", "x.example", "news.example"},
  };
  const char* host_runs[] = {"ads", "ads.example", "example.com", "com", "cdn.other.example",
                             "other", "x.example", "x", "site.example"};
  Request recycled;
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.url) + " " + step.host + " " + step.source_host);
    request_init(&recycled, step.url, step.host, step.source_host, "script", Party::kThird);
    const Request fresh =
        request_new(step.url, step.host, step.source_host, "script", Party::kThird);
    EXPECT_EQ(recycled.url, fresh.url);
    EXPECT_EQ(recycled.url.view(), step.url);
    EXPECT_EQ(recycled.url_lower.view(), fresh.url_lower.view());
    EXPECT_EQ(recycled.url_is_ascii, fresh.url_is_ascii);
    EXPECT_EQ(std::vector<uint64_t>(recycled.UrlTokens().begin(), recycled.UrlTokens().end()),
              std::vector<uint64_t>(fresh.UrlTokens().begin(), fresh.UrlTokens().end()));
    EXPECT_EQ(recycled.host, fresh.host);
    EXPECT_EQ(recycled.has_source_host_hashes, fresh.has_source_host_hashes);
    EXPECT_EQ(recycled.source_host_hashes, fresh.source_host_hashes);
    for (const char* run : host_runs) {
      if (std::string_view(run).size() < 2) continue;  // no test for such a name
      const uint64_t test = *host_test_word(run, *pack_byte_pairs(run));
      EXPECT_EQ(recycled.HostMayHold(test), fresh.HostMayHold(test)) << run;
    }
  }
}

// A recycled record keeps its host and source host while the next request
// has the same ones: a host that differs in any one byte, at any length,
// must still be seen as a new one.
TEST(RequestTest, ARecycledRecordSeesAnyChangedByteOfItsHosts) {
  Request recycled;
  for (size_t length = 0; length <= 40; ++length) {
    std::string host;
    for (size_t i = 0; i < length; ++i) host.push_back(i % 5 == 4 ? '.' : 'a' + i % 26);
    for (size_t at = 0; at < length; ++at) {
      std::string changed = host;
      changed[at] = changed[at] == 'z' ? 'y' : 'z';
      for (const auto& [first, second] : {std::pair(host, changed), std::pair(changed, host)}) {
        for (const std::string& text : {first, second}) {
          request_init(&recycled, "https://a.example/x", text, text, "script", Party::kThird);
        }
        const Request fresh = request_new("https://a.example/x", second, second, "script",
                                          Party::kThird);
        ASSERT_EQ(recycled.host, second) << length << " " << at;
        ASSERT_EQ(recycled.source_host_hashes, fresh.source_host_hashes) << length << " " << at;
      }
    }
  }
}

// The byte-pair set only ever rules texts out: every piece of the
// lowercased URL, whatever its bytes, must pass, and so must its packed
// pairs; a text with a pair the URL lacks is refused.
TEST(RequestTest, TheBytePairSetPassesEveryPieceOfTheUrl) {
  std::string every_byte = "https://x.example/";
  for (int c = 1; c < 256; ++c) every_byte.push_back(static_cast<char>(c));
  for (const std::string& url :
       {std::string("https://ads.example.com/banner/468x60.gif?id=7&ref=Top"),
        std::string("ws://a"), every_byte}) {
    const Request request = request_new(url, "x.example", "", "image", Party::kThird);
    const std::string_view lower = request.url_lower;
    for (size_t begin = 0; begin < lower.size(); ++begin) {
      for (size_t length = 1; begin + length <= lower.size(); length += 1 + length / 4) {
        const std::string_view piece = std::string_view(lower).substr(begin, length);
        ASSERT_TRUE(request.MayContain(piece)) << begin << "+" << length;
        if (const std::optional<uint64_t> pairs = pack_byte_pairs(piece)) {
          ASSERT_TRUE(request.MayContainPairs(*pairs)) << begin << "+" << length;
        }
      }
    }
  }
  const Request plain = request_new("https://a.example/aaaa", "a.example", "", "image",
                                    Party::kThird);
  EXPECT_FALSE(plain.MayContain("zq"));
  EXPECT_FALSE(plain.MayContain("banner"));
}

// The set holds exactly the URL's own pairs, and the host's when the URL
// does not show the host, for URLs of every length about the 16-pair blocks
// it is made in: each of those pairs passes, and a pair passes only if its
// slot is one of theirs (the zero padding after the URL adds none: a pair
// ending in a zero byte is tested too).
TEST(RequestTest, TheBytePairSetHoldsTheUrlsPairsAndNoOthers) {
  const std::string_view bytes = "ab:/.c%d-e0f_g~h1i?j=k&l2m#n3o+p;q!r*s(t)u4v,w5x@y6z7";
  const std::string alphabet = std::string(bytes) + std::string(1, '\0');
  for (size_t length = 0; length <= 70; ++length) {
    std::string url;
    for (size_t i = 0; i < length; ++i) url.push_back(bytes[(i * 5 + length) % bytes.size()]);
    // A host the URL shows (the URL's first bytes), or one it does not.
    const std::string host = length % 2 ? url.substr(0, length / 2) : "h0st";
    SCOPED_TRACE(url + " " + host);
    const Request request = request_new(url, host, "", "image", Party::kThird);
    ASSERT_EQ(std::string_view(request.url_lower), url);
    std::vector<bool> slot_of_a_pair(kBytePairSlots, false);
    const bool host_in_url = url.find(host) != std::string::npos;
    for (const std::string& text : {url, host_in_url ? std::string() : host}) {
      for (size_t i = 0; i + 1 < text.size(); ++i) {
        slot_of_a_pair[byte_pair_slot(text[i], text[i + 1])] = true;
      }
    }
    for (const char first : alphabet) {
      for (const char second : alphabet) {
        const char pair[] = {first, second};
        ASSERT_EQ(request.MayContain({pair, 2}), slot_of_a_pair[byte_pair_slot(first, second)])
            << static_cast<int>(first) << " " << static_cast<int>(second);
      }
    }
  }
}

// A recycled record's pair set is its own URL's alone: every pair of bytes
// the URLs are made of, and every piece of the URL before, gets the answer
// a fresh record gives, for URLs of every length about the 16-byte blocks
// and over enough URLs for the set's slots to be cleared and reused. Only
// the first URL has "@@", so a slot left from it shows.
TEST(RequestTest, ARecycledPairSetHoldsNoPairOfAnEarlierUrl) {
  const std::string_view pieces = "qzjx-vw_k~7$Q?#%/=";
  const std::string alphabet = std::string(pieces) + "ahtps:.exml@";
  Request recycled;
  std::string previous;
  for (int round = 0; round < 700; ++round) {
    std::string url = round == 0       ? "https://h.example/@@"
                      : round % 4 == 0 ? "a:"
                                       : "https://h.example/";
    for (int i = 0; i < round % 41; ++i) {
      url.push_back(pieces[(round * 7 + i * i) % pieces.size()]);
    }
    SCOPED_TRACE(url);
    request_init(&recycled, url, "h.example", "", "image", Party::kThird);
    const Request fresh = request_new(url, "h.example", "", "image", Party::kThird);
    for (const char first : alphabet) {
      for (const char second : alphabet) {
        const char pair[] = {first, second};
        ASSERT_EQ(recycled.MayContain({pair, 2}), fresh.MayContain({pair, 2}))
            << std::string_view(pair, 2);
      }
    }
    for (size_t begin = 0; begin + 2 <= previous.size(); ++begin) {
      const std::string_view piece = std::string_view(previous).substr(begin, 2 + begin % 3);
      ASSERT_EQ(recycled.MayContain(piece), fresh.MayContain(piece)) << piece;
    }
    previous = fresh.url_lower;
  }
}

// A host-anchored filter is tested on the byte pairs of its host name,
// which lies in the request's host when the filter matches: every piece of
// the host must pass, whether or not the host is a piece of the URL (a
// caller may give a host the URL does not show), and names with pairs in
// neither fail.
TEST(RequestTest, EveryPieceOfTheHostPassesTheHostTest) {
  auto test_of = [](std::string_view name) { return *host_test_word(name, *pack_byte_pairs(name)); };
  const char* const kHosts[] = {"a.b.c.d", "connect.satl.example.com", "example", "x..y",
                                "1.2.3.4.5.6.7.8.9.10.11.12", "a.b.c.d.e.f.g.h.i.j.k.l.m", "ab"};
  for (const char* host : kHosts) {
    const std::string text(host);
    for (const std::string& url :
         {std::string("https://x/"), "https://" + text + "/", "http://" + text + ":8080/",
          "wss://a.example/" + text, "https://user@" + text + "/", "https://" + text + "x/",
          "https://192.0.2.1/" + text.substr(0, text.size() - 1),
          "https://" + text.substr(0, text.size() - 1) + "_/"}) {
      const Request request = request_new(url, host, "", "image", Party::kThird);
      for (size_t begin = 0; begin + 2 <= text.size(); ++begin) {
        for (size_t end = begin + 2; end <= text.size(); ++end) {
          const std::string piece = text.substr(begin, end - begin);
          EXPECT_TRUE(request.HostMayHold(test_of(piece))) << url << " " << host << " " << piece;
        }
      }
    }
  }
  for (const char* url : {"https://x/", "https://ads.example.com/", "https://192.0.2.1/"}) {
    const Request request = request_new(url, "ads.example.com", "", "image", Party::kThird);
    for (const char* name : {"tracker.example", "zz", "ads.example.net", "cdn.ads.example.com"}) {
      EXPECT_FALSE(request.HostMayHold(test_of(name))) << url << " " << name;
    }
  }
}

// A name is tested on pairs at five places: first, a quarter, the middle,
// three quarters and last. A name that differs from every piece of the
// host at one of them alone is ruled out.
TEST(RequestTest, HostTestWordsHoldPairsAtFivePlaces) {
  const Request request =
      request_new("https://ads.example.com/", "ads.example.com", "", "image", Party::kThird);
  const std::string name = "abcdefghijklmnopq";  // 16 pairs
  const uint64_t word = *host_test_word(name, *pack_byte_pairs(name));
  std::vector<uint32_t> slots;
  for (int i = 0; i < Request::kHostTestPairs; ++i) slots.push_back((word >> (12 * i)) & 0xFFF);
  const std::vector<uint32_t> expected = {byte_pair_slot('a', 'b'), byte_pair_slot('h', 'i'),
                                          byte_pair_slot('p', 'q'), byte_pair_slot('d', 'e'),
                                          byte_pair_slot('m', 'n')};
  EXPECT_EQ(slots, expected);
  // Each of the five places alone rules a name out: a name whose pairs are
  // the host's but at one place.
  const std::string host_like = "ads.example.com";
  for (const size_t place : {size_t{0}, size_t{3}, size_t{6}, size_t{10}, size_t{13}}) {
    std::string changed = host_like;
    changed[place] = 'Z';
    changed[place + 1] = 'Z';
    EXPECT_FALSE(request.HostMayHold(*host_test_word(changed, *pack_byte_pairs(changed))))
        << changed;
  }
  EXPECT_TRUE(request.HostMayHold(*host_test_word(host_like, *pack_byte_pairs(host_like))));
  EXPECT_FALSE(host_test_word("x", 0).has_value());
}

}  // namespace
}  // namespace adblock
