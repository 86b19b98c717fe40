// The DNSLink resolver against a loopback DNS server through a browser
// context's own network context.
#include "browser/ipfs/ipfs_host_resolver.h"

#include <optional>
#include <string>

#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "net/test/loopback_dns_server.h"
#include "services/network/network_context.h"

namespace ipfs {
namespace {

// What a lookup's callback delivered. `ran` separates an answer without a value from no answer at
// all, since both leave dnslink empty.
struct Answer {
  std::string host;
  std::optional<std::string> dnslink;
  bool ran = false;
};

// Runs a resolver against a DNS server of its own, so the query counts and the kept host start
// afresh in each test. Resolve only starts a lookup, while ResolveAndWait also spins a loop until
// the answer is in.
class IpfsHostResolverTest : public testing::Test {
 protected:
  void SetUp() override {
    // The server has to be up before its address is handed to the network context below.
    ASSERT_TRUE(dns_.Start());
    context_.GetDefaultStoragePartition()->GetNetworkContext()->SetDnsServer(dns_.address());
  }

  // Starts a lookup of `host`; the answer lands in `answer`.
  void Resolve(const std::string& host, Answer* answer, base::OnceClosure done = {}) {
    // The callback writes through a raw pointer, so `answer` must stay alive until the callback
    // has run or the resolver has dropped it.
    resolver_.Resolve(
        net::HostPortPair(host, 443), {}, network::mojom::DnsQueryType::TXT,
        base::BindOnce(
            [](Answer* answer, base::OnceClosure done, const std::string& host,
               const std::optional<std::string>& dnslink) {
              answer->host = host;
              answer->dnslink = dnslink;
              answer->ran = true;
              if (done) std::move(done).Run();
            },
            answer, std::move(done)));
  }
  Answer ResolveAndWait(const std::string& host) {
    Answer answer;
    base::RunLoop loop;
    Resolve(host, &answer, loop.QuitClosure());
    // A kept host is answered inside Resolve, which leaves nothing to wait for. Otherwise the
    // callback quits the loop.
    if (!answer.ran) loop.Run();
    return answer;
  }

  // Members are destroyed in reverse order: resolver_ goes before context_, which it holds as a
  // raw pointer, and the task environment outlasts them all.
  base::test::TaskEnvironment task_environment_;
  net::test_server::LoopbackDnsServer dns_;
  content::TestBrowserContext context_;
  IpfsHostResolver resolver_{&context_, "_dnslink."};
};

// The value is the piece after the last '=': "dnslink=/ipns/a=b" splits into "dnslink", "/ipns/a"
// and "b", giving "b". "dnslink=" splits into two pieces, the second empty, so its value is an
// empty string and not nullopt. "dnslink" alone is a single piece and does not count as a record.
TEST(FindDnsLinkValueTest, TheFirstExactDnsLinkRecordGivesItsLastPiece) {
  struct Case {
    std::vector<std::string> records;
    std::optional<std::string> value;
  } cases[] = {
      {{"v=spf1 -all", "dnslink=/ipfs/bafyfirst", "dnslink=/ipfs/second"},
       "/ipfs/bafyfirst"},
      {{"dnslink=/ipns/a=b"}, "b"},
      {{"dnslink="}, ""},
      {{"DNSLink=/ipfs/x"}, std::nullopt},
      {{" dnslink=/ipfs/x"}, std::nullopt},
      {{"dnslink"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records.empty() ? "(none)" : c.records[0]);
    EXPECT_EQ(c.value, FindDnsLinkValue(c.records));
  }
}

TEST_F(IpfsHostResolverTest, AHostsDnsLinkRecordIsFoundAndKept) {
  dns_.SetTxtRecords("_dnslink.site.test", {"v=spf1 -all", "dnslink=/ipfs/bafyexample"});
  Answer answer = ResolveAndWait("site.test");
  EXPECT_EQ("site.test", answer.host);
  EXPECT_EQ("/ipfs/bafyexample", answer.dnslink);
  EXPECT_EQ("site.test", resolver_.host());
  // Asked again: answered at once, without a lookup.
  Answer again;
  Resolve("site.test", &again);
  EXPECT_TRUE(again.ran);
  EXPECT_EQ("/ipfs/bafyexample", again.dnslink);
  // A count of one after two requests shows that the second answer came from the resolver's kept
  // value and not from DNS.
  EXPECT_EQ(1, dns_.QueryCount("_dnslink.site.test"));
}

TEST_F(IpfsHostResolverTest, AFailedLookupAnswersTheHostWithoutAValue) {
  Answer answer = ResolveAndWait("nowhere.test");
  EXPECT_EQ("nowhere.test", answer.host);
  EXPECT_FALSE(answer.dnslink);
  // This name does have a TXT record, but not a DNSLink one, so the answer without a value comes
  // from OnTextResults rather than from a failed lookup.
  dns_.SetTxtRecords("_dnslink.other.test", {"v=spf1 -all"});
  EXPECT_FALSE(ResolveAndWait("other.test").dnslink);
}

TEST_F(IpfsHostResolverTest, ANewHostAbandonsTheLookupInFlight) {
  dns_.SetUnanswered("_dnslink.slow.test");
  dns_.SetTxtRecords("_dnslink.fast.test", {"dnslink=/ipfs/bafyfast"});
  Answer slow;
  Resolve("slow.test", &slow);
  // While the first lookup runs, the same host answers at once, empty.
  Answer early;
  // The resolver already holds slow.test as its host, so it runs this callback at once with the
  // value it reset when the lookup began. The first callback stays pending.
  Resolve("slow.test", &early);
  EXPECT_TRUE(early.ran);
  EXPECT_FALSE(early.dnslink);
  // Asking for fast.test resets the receiver and overwrites the pending callback, which destroys
  // the one for slow.test without running it.
  Answer fast = ResolveAndWait("fast.test");
  EXPECT_EQ("/ipfs/bafyfast", fast.dnslink);
  // The abandoned lookup times out in the network service; nothing reaches
  // its callback.
  base::RunLoop wait;
  // A callback that must not come gives no event to wait for, so the test lets a fixed delay pass
  // with the loop running. `slow` is still in scope, so a late write would be seen below.
  task_environment_.GetMainThreadTaskRunner()->PostDelayedTask(FROM_HERE, wait.QuitClosure(),
                                                               base::Seconds(3));
  wait.Run();
  EXPECT_FALSE(slow.ran);
}

TEST(IpfsHostResolverWithoutNetworkTest, TheCallerIsAnsweredAtOnceAndTheHostIsNotKept) {
  base::test::TaskEnvironment task_environment;
  // No browser context, hence no network context to ask.
  IpfsHostResolver resolver(nullptr, "_dnslink.");
  // The second round starts from whatever state the first one left in the resolver.
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    Answer answer;
    resolver.Resolve(net::HostPortPair("site.test", 443), {}, network::mojom::DnsQueryType::TXT,
                     base::BindOnce(
                         [](Answer* answer, const std::string& host,
                            const std::optional<std::string>& dnslink) {
                           answer->host = host;
                           answer->dnslink = dnslink;
                           answer->ran = true;
                         },
                         &answer));
    // The callback ran inside Resolve, so no run loop is needed.
    EXPECT_TRUE(answer.ran);
    // The resolver clears its own host before it runs the callback, yet the callback still gets
    // the name, from a copy taken beforehand.
    EXPECT_EQ("site.test", answer.host);
    EXPECT_FALSE(answer.dnslink);
    // Not kept: the next request for the host tries again.
    EXPECT_EQ("", resolver.host());
  }
}

TEST_F(IpfsHostResolverTest, AnEmptyCallbackStartsNothing) {
  // Resolve returns on an empty callback before it stores the host, so an empty host() shows that
  // it never got as far as a lookup.
  resolver_.Resolve(net::HostPortPair("site.test", 443), {}, network::mojom::DnsQueryType::TXT,
                    {});
  EXPECT_EQ("", resolver_.host());
}

}  // namespace
}  // namespace ipfs
