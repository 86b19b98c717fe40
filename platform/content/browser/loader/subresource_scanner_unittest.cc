/*
 * Runs the scanner over whole documents and compares the complete list it returns. One table pairs
 * small snippets of markup with the references expected from each, all against the same page URL.
 * A second test generates a page with more images than the limit, to pin down where collecting
 * stops.
 */
#include "content/browser/loader/subresource_scanner.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace content {
namespace {

using Refs = std::vector<SubresourceReference>;

// Equality covers the URL and the type, so a right address found under the wrong type still fails
// its case.
SubresourceReference Ref(const char* url, ResourceType type) {
  return SubresourceReference{GURL(url), type};
}

TEST(SubresourceScannerTest, FindsWhatADocumentLoads) {
  // The page sits in /dir/ so that the forms of reference resolve differently: "s.css" becomes
  // /dir/s.css, "/a.js" drops the directory, and "//cdn.test/i.png" keeps only the scheme.
  const GURL page("http://site.test/dir/page.html");
  struct Case {
    const char* name;
    // A std::string, not a C string, because one case starts with a NUL byte and is built with an
    // explicit length; as a C string it would be read as empty.
    std::string html;
    Refs expected;
  } cases[] = {
      {"elements in document order, relative URLs resolved",
       R"html(<html><head><link rel="stylesheet" href="s.css"><script src="/a.js"></script></head>
          <body><img src="//cdn.test/i.png"><iframe src="f.html"></iframe>
          <video src="m.mp4"></video><object data="o.swf"></object></body></html>)html",
       {Ref("http://site.test/dir/s.css", ResourceType::kStylesheet),
        Ref("http://site.test/a.js", ResourceType::kScript),
        Ref("http://cdn.test/i.png", ResourceType::kImage),
        Ref("http://site.test/dir/f.html", ResourceType::kSubFrame),
        Ref("http://site.test/dir/m.mp4", ResourceType::kMedia),
        Ref("http://site.test/dir/o.swf", ResourceType::kObject)}},
      {"link relations that load nothing are skipped",
       R"html(<link rel="canonical" href="/c"><link rel="alternate" href="/x">
          <link rel="icon" href="/favicon.ico"><link rel="preload" href="/p.woff">)html",
       {Ref("http://site.test/favicon.ico", ResourceType::kFavicon),
        Ref("http://site.test/p.woff", ResourceType::kSubResource)}},
      {"the first base element resolves what follows it",
       R"html(<base href="http://other.test/root/"><base href="http://third.test/">
          <img src="x.png">)html",
       {Ref("http://other.test/root/x.png", ResourceType::kImage)}},
      {"fetch and XMLHttpRequest literals of inline scripts",
       R"html(<script>fetch("/api/one"); var x = new XMLHttpRequest();
          x.open('POST' , "https://api.test/two"); fetch(`/t/${id}`); fetch(url);
          fetch("/esc\"aped");</script>)html",
       {Ref("http://site.test/api/one", ResourceType::kXhr),
        Ref("https://api.test/two", ResourceType::kXhr)}},
      {"non-http schemes, empty and fragment-only parts",
       R"html(<img src="data:image/gif;base64,R0lGOD"><script src="javascript:alert(1)"></script>
          <img src=""><img src="ftp://f.test/x"><img src="/y.png#frag">)html",
       {Ref("http://site.test/y.png", ResourceType::kImage)}},
      {"broken markup is read as a browser would recover it",
       R"html(<IMG SRC=/up.png><p><script src="/s.js"<img src='/q.png'>)html",
       {Ref("http://site.test/up.png", ResourceType::kImage),
        Ref("http://site.test/s.js", ResourceType::kScript)}},
      {"not markup at all", std::string("\0\xff\xfe garbage", 12), {}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    // Whole vectors are compared, so a missing, extra or reordered reference fails, and the case
    // name tells which one.
    EXPECT_EQ(c.expected, FindSubresourceReferences(c.html, page)) << c.name;
  }
}

TEST(SubresourceScannerTest, ADocumentNamesAtMostTheLimit) {
  std::string html;
  // With a limit of 512 this writes 522 images, /0.png to /521.png.
  for (size_t i = 0; i < kMaxSubresourceReferences + 10; ++i) {
    html += "<img src=\"/" + std::to_string(i) + ".png\">";
  }
  Refs found = FindSubresourceReferences(html, GURL("http://site.test/"));
  // The size is asserted first, since front() on an empty vector is undefined. Finding 0.png in
  // front shows that the earliest references are kept.
  ASSERT_EQ(kMaxSubresourceReferences, found.size());
  EXPECT_EQ(GURL("http://site.test/0.png"), found.front().url);
}

}  // namespace
}  // namespace content
