// Documents in legacy encodings, loaded by the browser's main job through
// the real launcher: one page frames each case from a loopback server of
// another site, whose response carries the case's bytes with its
// Content-Type (a charset or none); through the network service and the
// frame's loader into the renderer, each document finds its encoding (a
// byte order mark, the Content-Type's charset, a <meta> near its start,
// else windows-1252) and posts what it became back to the server. Its
// characterSet, charset, inputEncoding and body text equal jsdom's for the
// same bytes and Content-Type.
#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/process/process.h"
#include "base/test/required_tool.h"
#include "base/test/test_data_util.h"
#include "base/values.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "renderer/test/jsdom_reference.h"

namespace {

namespace fs = std::filesystem;

enum class Unit { kByte, kUtf16Le, kUtf16Be };

struct EncodingCase {
  const char* what;
  std::string bytes;
  const char* content_type;
  Unit unit = Unit::kByte;  // how the reporter added at its end is written
};

std::string Widened(std::u16string_view text, Unit unit) {
  std::string out;
  for (char16_t c : text) {
    const char low = static_cast<char>(c & 0xff), high = static_cast<char>(c >> 8);
    if (unit == Unit::kUtf16Le) {
      out += {low, high};
    } else {
      out += {high, low};
    }
  }
  return out;
}

const std::vector<EncodingCase>& Cases() {
  static const auto* const cases = new std::vector<EncodingCase>{
      {"nothing declared", "<!doctype html><p>caf\xe9 \x80\x9f", "text/html"},
      {"the Content-Type's charset", "<p>\xc1\xc2\xd0", "text/html; charset=koi8-r"},
      {"the Content-Type's charset, quoted, over a meta",
       "<meta charset=koi8-r><p>\xc1\xb1", "text/html; charset=\"ISO-8859-2\""},
      {"meta charset", "<head><meta charset=\"windows-1251\"></head><p>\xc0\xff", "text/html"},
      {"meta http-equiv", "<meta http-equiv=Content-Type content=\"text/html; charset=koi8-u\">"
                          "<p>\xa4\xa6",
       "text/html"},
      {"a meta in a comment is not seen", "<!-- <meta charset=koi8-r> --><p>\xc1", "text/html"},
      {"a UTF-8 BOM over the Content-Type", "\xef\xbb\xbf<p>\xc3\xa9\xe2\x82\xac",
       "text/html; charset=windows-1252"},
      {"a UTF-16LE BOM", "\xff\xfe" + Widened(u"<p>h\u00e9llo \u4e16\u754c", Unit::kUtf16Le),
       "text/html", Unit::kUtf16Le},
      {"a UTF-16BE BOM", "\xfe\xff" + Widened(u"<p>\u0416\u00e9", Unit::kUtf16Be), "text/html",
       Unit::kUtf16Be},
      {"UTF-8 with ill-formed bytes", "<p>a\xff" "b\xe2\x82", "text/html; charset=utf-8"},
      {"Shift_JIS", "<meta charset=shift_jis><p>\x82\xa0\x88\x9f", "text/html"},
      {"EUC-KR", "<p>\xb0\xa1\xc7\xd1", "text/html; charset=euc-kr"},
      {"GBK", "<meta charset=gbk><p>\xc4\xe3\xba\xc3", "text/html"},
  };
  return *cases;
}

// Added at the end of each case's document, in its own encoding: once the
// document has loaded, it posts its encoding's names and its body's text
// (the reporter takes itself out first).
std::u16string Reporter(size_t index) {
  const std::string script =
      "<script>(() => {"
      "  const scripts = document.getElementsByTagName('script');"
      "  scripts[scripts.length - 1].remove();"
      "  addEventListener('load', () => {"
      "    const xhr = new XMLHttpRequest();"
      "    xhr.open('POST', '/report?case=" + std::to_string(index) + "');"
      "    xhr.send(JSON.stringify({characterSet: document.characterSet, charset: document.charset,"
      "                             inputEncoding: document.inputEncoding,"
      "                             text: document.body.textContent}));"
      "  });"
      "})();</script>";
  return std::u16string(script.begin(), script.end());
}

// Where the srcdoc frame's report is kept, and the report of the KOI8-R
// document whose scripts and style sheets say nothing, or say otherwise.
constexpr size_t kSrcdocCase = 1000;
constexpr size_t kSubresourcesCase = 1001;

// /sub/<file>: the subresources of that document, with their Content-Types.
const std::map<std::string, std::pair<std::string, std::string>>& Subresources() {
  static const auto* const files = new std::map<std::string, std::pair<std::string, std::string>>{
      {"/sub/page", {"<meta charset=koi8-r><link rel=stylesheet href=plain.css>"
                     "<link rel=stylesheet href=declared.css><script src=plain.js></script>"
                     "<script src=served.js></script><script src=illformed.js></script>"
                     "<script>addEventListener('load', () => {"
                     "  const xhr = new XMLHttpRequest();"
                     "  xhr.open('POST', '/report?case=1001');"
                     "  xhr.send(JSON.stringify([window.plain, window.served,"
                     "    document.styleSheets[0].cssRules[0].style.content,"
                     "    document.styleSheets[1].cssRules[0].style.content, window.illformed]));"
                     "});</script>",
                     "text/html"}},
      {"/sub/plain.js", {"window.plain = '\xc1\xc2';", "text/javascript"}},
      {"/sub/served.js", {"window.served = '\xc3\xa9';", "text/javascript; charset=utf-8"}},
      // (Its stray bytes are U+FFFD each; the script runs all the same.)
      {"/sub/illformed.js",
       {"window.illformed = 'a\xff" "b\xe2\x82';", "text/javascript; charset=utf-8"}},
      {"/sub/plain.css", {"p { content: \"\xc1\"; }", "text/css"}},
      {"/sub/declared.css", {"@charset \"windows-1251\"; p { content: \"\xc0\"; }", "text/css"}},
  };
  return *files;
}

// The loopback sites: /top frames every case from case.test; /case/<n> is
// a case's bytes and reporter with its Content-Type; POST /report keeps
// what a case sent.
class EncodingSite {
 public:
  EncodingSite() {
    server_.RegisterRequestHandler(
        base::BindRepeating(&EncodingSite::Handle, base::Unretained(this)));
  }
  bool Start() { return server_.Start(); }
  std::string TopURL() const {
    return "http://site.test:" + std::to_string(server_.port()) + "/top";
  }
  std::optional<std::string> Report(size_t index) {
    std::lock_guard<std::mutex> hold(lock_);
    auto it = reports_.find(index);
    return it == reports_.end() ? std::nullopt : std::optional<std::string>(it->second);
  }

 private:
  std::unique_ptr<net::test_server::HttpResponse> Handle(
      const net::test_server::HttpRequest& request) {
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    const std::string& url = request.relative_url;
    if (url.starts_with("/report?case=") && request.method == net::test_server::METHOD_POST) {
      std::lock_guard<std::mutex> hold(lock_);
      reports_[std::stoul(url.substr(std::string_view("/report?case=").size()))] =
          request.content;
      response->set_code(net::HTTP_NO_CONTENT);
      return response;
    }
    if (url == "/top") {
      std::string frames;
      for (size_t i = 0; i < Cases().size(); ++i) {
        frames += "<iframe src=\"http://case.test:" + std::to_string(server_.port()) + "/case/" +
                  std::to_string(i) + "\"></iframe>";
      }
      // And a srcdoc document, which is the browser's text already (its
      // bytes UTF-8, whatever they would sniff as).
      frames +=
          "<iframe id=srcdoc srcdoc=\"<p>caf\u00e9 \u20ac\"></iframe><script>"
          "addEventListener('load', () => {"
          "  const d = document.getElementById('srcdoc').contentDocument;"
          "  const xhr = new XMLHttpRequest();"
          "  xhr.open('POST', '/report?case=" + std::to_string(kSrcdocCase) + "');"
          "  xhr.send(JSON.stringify({characterSet: d.characterSet, text: d.body.textContent}));"
          "});</script><iframe src=\"http://case.test:" + std::to_string(server_.port()) +
          "/sub/page\"></iframe>";
      response->set_content_type("text/html; charset=utf-8");
      response->set_content("<!doctype html><body>" + frames);
      return response;
    }
    if (auto file = Subresources().find(url); file != Subresources().end()) {
      response->set_content(file->second.first);
      response->set_content_type(file->second.second);
      return response;
    }
    if (url.starts_with("/case/")) {
      const size_t index = std::stoul(url.substr(6));
      if (index < Cases().size()) {
        const EncodingCase& c = Cases()[index];
        const std::u16string reporter = Reporter(index);
        response->set_content_type(c.content_type);
        response->set_content(c.bytes + (c.unit == Unit::kByte
                                             ? std::string(reporter.begin(), reporter.end())
                                             : Widened(reporter, c.unit)));
        return response;
      }
    }
    response->set_code(net::HTTP_NOT_FOUND);
    return response;
  }

  net::test_server::EmbeddedTestServer server_;
  std::mutex lock_;
  std::map<size_t, std::string> reports_;
};

TEST(DocumentEncodingMainJobTest, EachDocumentIsDecodedAsInJsdom) {
  if (!base::PathExists(content::ReferencePackages().Append("jsdom"))) {
    GTEST_SKIP() << "the reference packages are not installed (npm ci in "
                    "platform/renderer/test/js; the test command does it)";
  }
  std::vector<std::pair<std::string, std::string>> documents;
  for (const EncodingCase& c : Cases()) {
    documents.emplace_back(c.bytes, c.content_type);
  }
  std::optional<std::vector<content::JsdomDecoding>> jsdom = content::DecodeInJsdom(documents);
  if (!jsdom) {
    SKIP_OR_FAIL_WITHOUT_TOOL("node or jsdom is missing (npm ci in platform/renderer/test/js)");
  }
  const fs::path launcher = fs::canonical(base::test::BuildRoot()) /
                            "Talvex Browser.app/Contents/MacOS/Talvex Browser";
  ASSERT_TRUE(fs::exists(launcher)) << launcher;
  char pattern[] = "/tmp/talvex_document_encoding_test_XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(pattern));
  const fs::path scratch = fs::canonical(pattern);
  fs::create_directories(scratch / "home");
  EncodingSite site;
  ASSERT_TRUE(site.Start());
  base::LaunchOptions options;
  // The browser keeps per-user state in the user's Library folder: a home
  // of its own keeps the machine's user untouched.
  options.environment["HOME"] = (scratch / "home").string();
  std::optional<base::AppOutput> output = base::GetAppOutputWithTimeout(
      {launcher.string(), "--user-data-dir=" + (scratch / "ud").string(), "--headless",
       "--host-resolver-rules=MAP site.test 127.0.0.1, MAP case.test 127.0.0.1",
       "--page-settle-ms=2000", site.TopURL()},
      options, base::Seconds(120), 4u << 20);
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  ASSERT_TRUE(output) << "the main job did not finish";
  ASSERT_EQ(output->exit_code, 0) << output->output;
  for (size_t i = 0; i < Cases().size(); ++i) {
    SCOPED_TRACE(Cases()[i].what);
    const std::optional<std::string> report = site.Report(i);
    ASSERT_TRUE(report) << "the case sent no report\n" << output->output;
    std::optional<base::Value::Dict> ours = base::JSONReader::ReadDict(*report);
    ASSERT_TRUE(ours) << *report;
    const content::JsdomDecoding& expected = (*jsdom)[i];
    EXPECT_EQ(*ours->FindString("characterSet"), expected.character_set);
    EXPECT_EQ(*ours->FindString("charset"), expected.charset);
    EXPECT_EQ(*ours->FindString("inputEncoding"), expected.input_encoding);
    EXPECT_EQ(*ours->FindString("text"), expected.text);
  }
  // The frame's own document of srcdoc is read as the UTF-8 it is.
  const std::optional<std::string> srcdoc = site.Report(kSrcdocCase);
  ASSERT_TRUE(srcdoc) << "the srcdoc frame sent no report\n" << output->output;
  std::optional<base::Value::Dict> ours = base::JSONReader::ReadDict(*srcdoc);
  ASSERT_TRUE(ours) << *srcdoc;
  EXPECT_EQ(*ours->FindString("characterSet"), "UTF-8");
  EXPECT_EQ(*ours->FindString("text"), "caf\u00e9 \u20ac");
  // A KOI8-R document's scripts and style sheets: in its encoding where
  // they say nothing, in the served charset or the @charset rule's where
  // they say one; a UTF-8 script's ill-formed bytes are U+FFFD.
  const std::optional<std::string> subresources = site.Report(kSubresourcesCase);
  ASSERT_TRUE(subresources) << "the subresources' document sent no report\n" << output->output;
  std::optional<base::Value> read = base::JSONReader::Read(*subresources);
  ASSERT_TRUE(read && read->is_list()) << *subresources;
  base::Value::List expected;
  for (const char* value :
       {"\u0430\u0431", "\u00e9", "\"\u0430\"", "\"\u0410\"", "a\ufffdb\ufffd"}) {
    expected.Append(value);
  }
  EXPECT_EQ(read->GetList(), expected);
}

}  // namespace
