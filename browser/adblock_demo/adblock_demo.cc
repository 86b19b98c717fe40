/*
 * Sends a page's subresource requests through the ad-block request chain and prints one verdict
 * for each. RunAdBlockDemo() starts a loopback server, hands the filter list text to an
 * AdBlockService and installs a delegate through which the hooks reach it. The page itself is
 * loaded directly; FindSubresources() then picks URLs out of its markup, and Load() fetches them
 * one at a time through the proxying factory. Verdicts combine the net error, the redirect flag
 * and the paths the server recorded, a set shared with the server's thread under a mutex.
 */
#include "browser/adblock_demo/adblock_demo.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>
#include <utility>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/task/thread_pool.h"
#include "base/test/task_environment.h"
#include "browser/net/talvex_ad_block_tp_network_delegate_helper.h"
#include "browser/net/zelko_proxying_url_loader_factory.h"
#include "browser/net/zelko_request_handler.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "net/base/net_errors.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/network_url_loader_factory.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "url/origin.h"

namespace talvex_demo {

// Nine tags here name a subresource, and the unit test expects that total, so adding or removing
// one changes its result. Attribute values have to stay in double quotes, the only form
// FindSubresources() reads.
const char kDemoPage[] = R"(<!doctype html>
<html><head><title>Talvex ad-block demo</title>
<link rel="stylesheet" href="http://www.talvex-demo.test:{PORT}/style.css">
<script src="http://www.talvex-demo.test:{PORT}/app.js"></script>
<script src="http://cdn.ad-network.test:{PORT}/ads/custom_ads.js"></script>
<script src="http://stats.visitor-metrics.test:{PORT}/analytics-collector?visit=1"></script>
</head><body>
<h1>News of the day</h1>
<img src="http://www.talvex-demo.test:{PORT}/photo.png">
<img src="http://ads.banner-exchange.test:{PORT}/ads/banners/leaderboard.gif">
<img src="http://pixel.audience-count.test:{PORT}/pixel.gif?event=pageview">
<iframe src="http://frames.ad-network.test:{PORT}/ads/300.html"></iframe>
<script src="http://widgets.comments.test:{PORT}/embed.js"></script>
</body></html>
)";

namespace {

// Used in the error message only; the command in PackagedLists() spells the name out again, so the
// two change together.
constexpr char kPackage[] = "webext-ublock-origin-firefox";

// `resource_type` is the number sent with the request and given to the rule lookup; `kind` is just
// the label printed in the report.
struct Subresource {
  GURL url;
  int resource_type;
  std::string kind;
};

// The paths of EasyList and EasyPrivacy as the Debian package lists them.
std::vector<base::FilePath> PackagedLists() {
  std::vector<base::FilePath> found;
  // With the package absent, dpkg's complaint is dropped and the output is empty, so the result is
  // an empty vector rather than an error.
  FILE* pipe = popen("dpkg -L webext-ublock-origin-firefox 2>/dev/null", "r");
  if (!pipe) {
    return found;
  }
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
    out.append(buffer, n);
  }
  pclose(pipe);
  // The leading slash makes the whole file name match: "/x/easylist.txt" is taken,
  // "/x/myeasylist.txt" is not. The first hit for a name wins, and a name with no hit is left out,
  // so the result holds zero to two paths.
  for (const char* name : {"/easylist.txt", "/easyprivacy.txt"}) {
    size_t start = 0;
    while (start < out.size()) {
      size_t end = out.find('\n', start);
      // A last line without a newline runs to the end of the output; `start` then becomes size + 1
      // and the loop ends.
      if (end == std::string::npos) end = out.size();
      std::string_view line(out.data() + start, end - start);
      if (line.ends_with(name)) {
        found.emplace_back(std::string(line));
        break;
      }
      start = end + 1;
    }
  }
  return found;
}

// Subresources named by src="..." or href="..." attributes, with the
// resource type their tag implies.
std::vector<Subresource> FindSubresources(const std::string& page, const GURL& base) {
  std::vector<Subresource> found;
  size_t pos = 0;
  while ((pos = page.find('<', pos)) != std::string::npos) {
    const size_t end = page.find('>', pos);
    // An unclosed tag ends the scan, keeping what was found before it.
    if (end == std::string::npos) break;
    std::string_view tag(page.data() + pos + 1, end - pos - 1);
    pos = end;
    struct {
      std::string_view prefix, attribute, kind;
      int type;
    } kinds[] = {{"script", "src=\"", "script", 3},
                 {"img", "src=\"", "image", 4},
                 {"link", "href=\"", "stylesheet", 2},
                 {"iframe", "src=\"", "sub_frame", 1}};
    // Matching is case-sensitive and by prefix. Closing tags begin with "/" and so match no entry,
    // and a tag without the quoted attribute, such as an inline script, adds nothing.
    for (const auto& k : kinds) {
      if (!tag.starts_with(k.prefix)) continue;
      const size_t a = tag.find(k.attribute);
      if (a == std::string_view::npos) continue;
      // For the tag text img src="/p.png" the attribute is found at 4 and is 5 characters long, so
      // the value starts at 9 and runs to the next quote.
      const size_t value_start = a + k.attribute.size();
      const size_t value_end = tag.find('"', value_start);
      if (value_end == std::string_view::npos) continue;
      // Relative values are resolved against the page's URL; absolute ones keep their own host.
      GURL url = base.Resolve(tag.substr(value_start, value_end - value_start));
      if (url.is_valid()) {
        found.push_back(Subresource{url, k.type, std::string(k.kind)});
      }
      break;
    }
  }
  return found;
}

// Gives the request hooks the demo's service and nothing more: no CNAME resolver and no
// uncloaking, so requests are judged by the host name in their URL. Block reports are dropped
// because the verdict is read from the load result. The service is not owned and has to outlive
// the delegate.
class DemoDelegate : public zelko::AdBlockHookDelegate {
 public:
  explicit DemoDelegate(talvex_shields::AdBlockService* service) : service_(service) {}
  talvex_shields::AdBlockService* GetAdBlockService() override { return service_; }
  zelko::CnameResolver* GetCnameResolver(const zelko::ZelkoRequestInfo&) override {
    return nullptr;
  }
  bool MayUncloak(const zelko::ZelkoRequestInfo&) override { return false; }
  void ReportBlockedResource(const GURL&, int) override {}

 private:
  talvex_shields::AdBlockService* service_;
};

// `body` stays unset when the download yields none, and `redirected` is set by the first redirect
// and never cleared.
struct LoadResult {
  int net_error = net::OK;
  std::optional<std::string> body;
  bool redirected = false;
};

// Turns an asynchronous download into a blocking call by spinning a nested run loop until the body
// callback quits it. The callbacks hold raw pointers to the local `result`, which works because
// the function does not return before that point.
LoadResult Load(network::mojom::URLLoaderFactory* factory, const GURL& url, int resource_type,
                const std::optional<url::Origin>& initiator) {
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = url;
  request->resource_type = resource_type;
  request->request_initiator = initiator;
  auto loader = network::SimpleURLLoader::Create(std::move(request), TRAFFIC_ANNOTATION_FOR_TESTS);
  // An HTTP error status such as 404 still delivers its body and counts as net::OK, so only
  // network-level failures and blocks show up as errors.
  loader->SetAllowHttpErrorResults(true);
  LoadResult result;
  loader->SetOnRedirectCallback(base::BindRepeating(
      [](LoadResult* result, const GURL&, const net::RedirectInfo&,
         const network::mojom::URLResponseHead&) { result->redirected = true; },
      &result));
  base::RunLoop run_loop;
  loader->DownloadToString(factory,
                           base::BindOnce(
                               [](LoadResult* result, base::OnceClosure quit,
                                  std::optional<std::string> body) {
                                 result->body = std::move(body);
                                 std::move(quit).Run();
                               },
                               &result, run_loop.QuitClosure()),
                           8 << 20);
  // The download above is capped at 8 << 20 bytes, that is 8388608 or 8 MiB. The net error is read
  // only after the loop ends, when the load has finished.
  run_loop.Run();
  result.net_error = loader->NetError();
  return result;
}

// Fixed answers for any URL: shields on, with ads and referrers not allowed, so no stored site
// setting can change a verdict.
class SettingsOn : public zelko::ShieldsSiteSettingsReader {
 public:
  bool GetShieldsEnabled(const GURL&) const override { return true; }
  bool AreAdsAllowed(const GURL&) const override { return false; }
  bool IsCosmeticFilteringBlocking(const GURL&) const override { return false; }
  bool AreReferrersAllowed(const GURL&) const override { return false; }
};

}  // namespace

// One recognised argument is enough to ask for the demo. Unknown arguments are ignored, and when
// several URLs are given the last one wins.
std::optional<AdBlockDemoOptions> AdBlockDemoOptionsFromArgs(
    const std::vector<std::string>& args) {
  AdBlockDemoOptions options;
  bool wanted = false;
  for (const std::string& arg : args) {
    if (arg == "--adblock-demo") {
      wanted = true;
    } else if (arg.starts_with("--filter-list=")) {
      // Cuts off the 14-character prefix: "--filter-list=/tmp/a.txt" leaves "/tmp/a.txt".
      options.filter_lists.emplace_back(arg.substr(std::string_view("--filter-list=").size()));
      wanted = true;
    } else if (!arg.starts_with("-") && GURL(arg).is_valid()) {
      options.url = arg;
      wanted = true;
    }
  }
  if (!wanted) {
    return std::nullopt;
  }
  return options;
}

// Returns 1 when a list, the server or the page fails. Once the page has loaded it returns 0, even
// if single subresources fail; those appear as "failed" rows.
int RunAdBlockDemo(const AdBlockDemoOptions& options, std::ostream& out) {
  base::test::TaskEnvironment task_environment;

  std::vector<base::FilePath> lists = options.filter_lists;
  if (lists.empty()) {
    lists = PackagedLists();
    if (lists.empty()) {
      out << "EasyList and EasyPrivacy not found: install " << kPackage
          << " or pass --filter-list=<path>\n";
      return 1;
    }
  }
  std::string list_text;
  for (const base::FilePath& path : lists) {
    std::string text;
    if (!base::ReadFileToString(path, &text)) {
      out << "cannot read filter list " << path.value() << "\n";
      return 1;
    }
    list_text += text;
    // Keeps the last rule of one list from running into the first line of the next when a file
    // lacks a final newline.
    list_text += "\n";
    out << "filter list: " << path.value() << "\n";
  }

  // The page's server records which paths really reached it.
  std::mutex seen_lock;
  std::set<std::string> seen;
  // The handler is registered before the server has a port, so it shares this cell and reads the
  // number when a request arrives.
  auto port = std::make_shared<std::atomic<uint16_t>>(0);
  // Declared after the lock and the set so that it is destroyed first; its handler holds raw
  // pointers to both.
  net::test_server::EmbeddedTestServer server;
  server.RegisterRequestHandler(base::BindRepeating(
      [](std::mutex* lock, std::set<std::string>* seen,
         std::shared_ptr<std::atomic<uint16_t>> port,
         const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        {
          std::lock_guard<std::mutex> hold(*lock);
          seen->insert(request.relative_url);
        }
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        if (request.relative_url == "/") {
          std::string page = kDemoPage;
          const std::string port_text = std::to_string(port->load());
          // Replaces the six characters of "{PORT}" until none is left; the digits put in cannot
          // form a new placeholder, so the loop ends.
          for (size_t at; (at = page.find("{PORT}")) != std::string::npos;) {
            page.replace(at, 6, port_text);
          }
          response->set_content_type("text/html");
          response->set_content(page);
        } else {
          response->set_content_type("text/plain");
          response->set_content("content of " + request.relative_url);
        }
        return response;
      },
      &seen_lock, &seen, port));
  if (!server.Start()) {
    out << "cannot start the demo server\n";
    return 1;
  }
  // Known once the server runs; no request arrives before.
  port->store(server.port());

  talvex_shields::AdBlockService service(
      base::ThreadPool::CreateSequencedTaskRunner({base::MayBlock()}));
  service.set_keep_filter_texts_for_debugging(true);
  service.SetFilterListText(true, list_text);
  // Runs out any work queued by the calls above before the first request is made.
  task_environment.RunUntilIdle();
  DemoDelegate delegate(&service);
  // The hook delegate is a global pointer to a local object, so each return from here on has to
  // reset it to null first.
  zelko::SetAdBlockHookDelegate(&delegate);

  const GURL page_url =
      options.url ? GURL(*options.url) : server.GetURL("www.talvex-demo.test", "/");
  network::NetworkURLLoaderFactory::Options network_options;
  // The page's host is mapped to loopback whatever its name is, and this applies to a URL given by
  // the user too.
  network_options.host_resolver_rules[page_url.host()] = "127.0.0.1";
  auto page_network = network::NetworkURLLoaderFactory::Create(network_options);
  // The page goes through the plain network factory, not the proxy, so the filter lists do not
  // apply to it.
  LoadResult page = Load(page_network.get(), page_url, 0, std::nullopt);
  if (page.net_error != net::OK || !page.body) {
    out << "cannot load " << page_url.spec() << ": " << net::ErrorToString(page.net_error)
        << "\n";
    zelko::SetAdBlockHookDelegate(nullptr);
    return 1;
  }
  out << "page: " << page_url.spec() << "\n";

  std::vector<Subresource> subresources = FindSubresources(*page.body, page_url);
  for (const Subresource& s : subresources) {
    // These hosts are known only after the page is parsed, which is why a second factory is
    // created with the extended rules.
    network_options.host_resolver_rules[s.url.host()] = "127.0.0.1";
  }
  auto network = network::NetworkURLLoaderFactory::Create(network_options);
  zelko::ZelkoRequestHandler handler;
  handler.BuildHookChains();
  SettingsOn settings;
  zelko::RequestContextSources sources;
  sources.shields_settings = &settings;
  // Answers with the page's URL for any frame, so every subresource is judged as part of that
  // page.
  sources.tab_url_for_frame =
      base::BindRepeating([](GURL tab, int) { return tab; }, page_url);
  auto proxy = base::MakeRefCounted<zelko::ZelkoProxyingURLLoaderFactory>(
      &handler, nullptr, 1, network, base::MakeRefCounted<zelko::RequestNumberCounter>(),
      sources);

  const url::Origin page_origin = url::Origin::Create(page_url);
  int blocked = 0;
  for (const Subresource& s : subresources) {
    LoadResult result = Load(proxy.get(), s.url, s.resource_type, page_origin);
    bool reached;
    {
      std::lock_guard<std::mutex> hold(seen_lock);
      // Entries are path plus query, such as "/pixel.gif?event=pageview", without the host; two
      // hosts serving the same path would share one entry.
      reached = seen.count(s.url.PathForRequest()) > 0;
    }
    std::optional<std::string> rule;
    base::RunLoop rule_loop;
    // The rule is looked up on the service's own task runner, separately from the load and
    // whatever the verdict was. Waiting for the reply keeps `service` and `rule` alive for the raw
    // pointers bound here.
    service.task_runner()->PostTaskAndReplyWithResult(
        FROM_HERE,
        base::BindOnce(&talvex_shields::AdBlockService::DecidingRuleForDebugging,
                       base::Unretained(&service), s.url, s.resource_type, page_url.host()),
        base::BindOnce(
            [](std::optional<std::string>* out, base::OnceClosure quit,
               std::optional<std::string> rule) {
              *out = std::move(rule);
              std::move(quit).Run();
            },
            &rule, rule_loop.QuitClosure()));
    rule_loop.Run();

    std::string verdict;
    if (result.net_error == net::ERR_BLOCKED_BY_CLIENT) {
      verdict = "blocked";
      ++blocked;
    } else if (result.redirected || (result.net_error == net::OK && !reached)) {
      verdict = "redirected";
      // Redirected requests add to the same counter, so the closing "blocked" total covers both
      // verdicts.
      ++blocked;
    } else if (result.net_error == net::OK) {
      verdict = "allowed";
    } else {
      verdict = "failed (" + net::ErrorToString(result.net_error) + ")";
    }
    out << verdict << "\t" << s.kind << "\t" << s.url.spec();
    if (rule) {
      out << "\trule: " << *rule;
    }
    out << "\n";
  }
  out << "blocked " << blocked << " of " << subresources.size() << " requests\n";
  zelko::SetAdBlockHookDelegate(nullptr);
  return 0;
}

}  // namespace talvex_demo
