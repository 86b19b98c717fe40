/*
 * Runs lookups against a loopback DNS server and, for stray replies, against a hand-made UDP
 * socket. The cases cover the records returned, the error for each kind of failure, the server
 * addresses that are refused, and replies that must be passed over.
 */
#include "services/network/dns_txt_lookup.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "gtest/gtest.h"
#include "net/base/net_errors.h"
#include "net/test/loopback_dns_server.h"

namespace network {
namespace {

class DnsTxtLookupTest : public testing::Test {
 protected:
  // Sets up three kinds of name: one with two records, one that exists without TXT records, and
  // one the server stays silent about. A name not listed here serves as the missing one.
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    server_.SetTxtRecords("_dnslink.site.test", {"v=spf1 -all", "dnslink=/ipfs/bafyexample"});
    server_.SetTxtRecords("plain.test", {});
    server_.SetUnanswered("_dnslink.silent.test");
  }
  net::test_server::LoopbackDnsServer server_;
};

TEST_F(DnsTxtLookupTest, TheServersRecordsComeBackInOrder) {
  // The mixed-case name finds the record stored in lower case, and the reply is still accepted as
  // matching the question.
  net::dns::TxtAnswer answer = LookUpTxtRecords(server_.address(), "_dnslink.SITE.test");
  EXPECT_EQ(net::OK, answer.net_error);
  EXPECT_EQ((std::vector<std::string>{"v=spf1 -all", "dnslink=/ipfs/bafyexample"}),
            answer.records);
  EXPECT_EQ(1, server_.QueryCount("_dnslink.site.test"));
}

// A name without TXT records gives the same error as an unknown name. The silent name gets 200 ms
// in place of the two-second default to keep the test short, and "a..b" fails on its empty label
// before anything is sent.
TEST_F(DnsTxtLookupTest, MissingNamesRecordsAndServersAreErrors) {
  EXPECT_EQ(net::ERR_NAME_NOT_RESOLVED,
            LookUpTxtRecords(server_.address(), "_dnslink.nowhere.test").net_error);
  EXPECT_EQ(net::ERR_NAME_NOT_RESOLVED, LookUpTxtRecords(server_.address(), "plain.test").net_error);
  EXPECT_EQ(net::ERR_DNS_TIMED_OUT,
            LookUpTxtRecords(server_.address(), "_dnslink.silent.test", base::Milliseconds(200))
                .net_error);
  EXPECT_EQ(net::ERR_INVALID_ARGUMENT, LookUpTxtRecords(server_.address(), "a..b").net_error);
}

TEST_F(DnsTxtLookupTest, OnlyLoopbackServersAreAsked) {
  for (const char* server : {"10.0.0.1:53", "8.8.8.8:53", "localhost:53", "127.0.0.1", "127.0.0.1:0",
                             "127.0.0.1:70000", "[::1]:53", ""}) {
    SCOPED_TRACE(server);
    EXPECT_EQ(net::ERR_ADDRESS_INVALID, LookUpTxtRecords(server, "_dnslink.site.test").net_error);
  }
  EXPECT_EQ(0, server_.QueryCount("_dnslink.site.test"));
}

TEST_F(DnsTxtLookupTest, AStrayDatagramIsNotTakenForTheAnswer) {
  // A server that first sends garbage, then a reply with another id, then
  // nothing: the lookup waits for its own answer and times out.
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is still zero here, so the kernel picks a free one; getsockname below reads it back
  // for the lookup's server text.
  ASSERT_EQ(0, bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
  socklen_t length = sizeof(address);
  ASSERT_EQ(0, getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length));
  // Answers from a second thread because the lookup blocks this one. recvfrom waits for the query,
  // which also supplies the address to reply to.
  std::thread answerer([fd] {
    uint8_t buffer[512];
    sockaddr_in from{};
    socklen_t from_length = sizeof(from);
    const ssize_t received =
        recvfrom(fd, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &from_length);
    if (received <= 0) return;
    std::optional<net::dns::DnsQuestion> question =
        net::dns::ParseQuery(std::span<const uint8_t>(buffer, static_cast<size_t>(received)));
    if (!question) return;
    // Three bytes cannot even hold the 12-byte DNS header.
    const uint8_t garbage[] = {1, 2, 3};
    sendto(fd, garbage, sizeof(garbage), 0, reinterpret_cast<sockaddr*>(&from), from_length);
    net::dns::DnsQuestion other = *question;
    // Flipping the lowest bit gives an id that is sure to differ, for example 0x1234 becomes
    // 0x1235. The rest of the question is kept, so the id is what marks this reply as foreign.
    other.id ^= 1;
    std::vector<uint8_t> wrong = net::dns::BuildTxtResponse(other, {"dnslink=/ipfs/forged"}, true);
    sendto(fd, wrong.data(), wrong.size(), 0, reinterpret_cast<sockaddr*>(&from), from_length);
  });
  net::dns::TxtAnswer answer = LookUpTxtRecords(
      "127.0.0.1:" + std::to_string(ntohs(address.sin_port)), "a.test", base::Milliseconds(300));
  // The thread uses `fd`, so it has to finish before the descriptor is closed.
  answerer.join();
  close(fd);
  EXPECT_EQ(net::ERR_DNS_TIMED_OUT, answer.net_error);
  EXPECT_TRUE(answer.records.empty());
}

}  // namespace
}  // namespace network
