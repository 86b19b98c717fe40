/*
 * Checks the body builders, the header builder and the payload reader through their public
 * functions. Bodies are compared as whole strings, so a change in spacing, member order or number
 * format fails a test. The header cases mostly feed bodies made by the builders into
 * MakeCommonJsonRpcHeaders, which ties the two halves together.
 */
#include "components/talvex_wallet/browser/json_rpc_requests.h"

#include <cmath>

#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

TEST(JsonRpcRequestsTest, BodiesAreCompactWithMembersInKeyOrder) {
  struct Case {
    std::string body;
    const char* expected;
  };
  EthCallObject call_with_all;
  call_with_all.from = "0xf";
  call_with_all.to = "0xt";
  call_with_all.gas = "0x1";
  call_with_all.gas_price = "0x2";
  call_with_all.value = "0x3";
  call_with_all.data = "0xd";
  // `to` stays empty here, which pins that it is still written, as "to":"", when the other empty
  // members are dropped.
  EthCallObject no_to;
  no_to.data = "0xd";
  base::Value::Dict filter;
  filter.Set("fromBlock", "0x0");
  // The rows also pin number and list forms: whole percentiles are written as 20.0, and an empty
  // chain list as [] instead of being left out.
  const Case cases[] = {
      {MakeEthChainIdRequest(), R"({"id":1,"jsonrpc":"2.0","method":"eth_chainId","params":[]})"},
      {MakeEthBlockNumberRequest(),
       R"({"id":1,"jsonrpc":"2.0","method":"eth_blockNumber","params":[]})"},
      {MakeJsonRpcRequest("eth_getBalance", "0xa", "latest"),
       R"({"id":1,"jsonrpc":"2.0","method":"eth_getBalance","params":["0xa","latest"]})"},
      {MakeEthCallRequest("0xt", "0xd"),
       R"({"id":1,"jsonrpc":"2.0","method":"eth_call","params":[{"data":"0xd","to":"0xt"},"latest"]})"},
      {MakeEthCallRequest(call_with_all, "0x10"),
       R"({"id":1,"jsonrpc":"2.0","method":"eth_call","params":[{"data":"0xd","from":"0xf","gas":"0x1","gasPrice":"0x2","to":"0xt","value":"0x3"},"0x10"]})"},
      {MakeEthEstimateGasRequest(no_to),
       R"({"id":1,"jsonrpc":"2.0","method":"eth_estimateGas","params":[{"data":"0xd","to":""}]})"},
      {MakeEthFeeHistoryRequest("0x28", "latest", {20, 50, 80}),
       R"({"id":1,"jsonrpc":"2.0","method":"eth_feeHistory","params":["0x28","latest",[20.0,50.0,80.0]]})"},
      {MakeEthFeeHistoryRequest("0x1", "latest", {std::nan("")}),
       R"({"id":1,"jsonrpc":"2.0","method":"eth_feeHistory","params":["0x1","latest",[0.0]]})"},
      {MakeEthGetBlockByNumberRequest("0x1b4", false),
       R"({"id":1,"jsonrpc":"2.0","method":"eth_getBlockByNumber","params":["0x1b4",false]})"},
      {MakeEthGetLogsRequest(filter.Clone()),
       R"({"id":1,"jsonrpc":"2.0","method":"eth_getLogs","params":[{"fromBlock":"0x0"}]})"},
      {MakeAnkrGetAccountBalanceRequest("0xw", {}),
       R"({"id":1,"jsonrpc":"2.0","method":"ankr_getAccountBalance","params":{"blockchains":[],"nativeFirst":true,"walletAddress":"0xw"}})"},
  };
  for (const Case& c : cases) {
    // Adds the expected body to a failure message, which tells the table rows apart.
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(c.body, c.expected);
  }
}

TEST(JsonRpcRequestsTest, HeadersNameTheMethodAndCarryTheKeyOnlyToTheWalletProxies) {
  const GURL proxy("https://mainnet.wallet.talvex-services.com/");
  const GURL node("http://127.0.0.1:8545/");
  // Begins with a proxy-like name, but the host really ends in another domain, so a prefix match
  // would wrongly accept it.
  const GURL lookalike("https://wallet.talvex-services.com.evil.test/");
  // Ends in the right characters but not at a label boundary: a suffix match without the leading
  // dot would accept it.
  const GURL suffix_only("https://notwallet.talvex-services.com/");
  // The key never travels in the clear, even to the proxy's own name.
  const GURL plain_http("http://mainnet.wallet.talvex-services.com/");

  auto block_number = MakeCommonJsonRpcHeaders(MakeEthBlockNumberRequest(), proxy);
  EXPECT_TRUE(block_number.contains("x-zelko-key"));
  EXPECT_EQ(block_number["X-Eth-Method"], "eth_blockNumber");
  EXPECT_EQ(block_number["X-Eth-Block"], "true");

  for (const GURL& other : {node, lookalike, suffix_only, plain_http}) {
    SCOPED_TRACE(other.spec());
    EXPECT_FALSE(MakeCommonJsonRpcHeaders(MakeEthBlockNumberRequest(), other)
                     .contains("x-zelko-key"));
  }

  auto get_block =
      MakeCommonJsonRpcHeaders(MakeEthGetBlockByNumberRequest("latest", false), node);
  // The method headers do not depend on the URL, so a plain node gets them too. The params
  // ["latest",false] arrive without brackets and quotes.
  EXPECT_EQ(get_block["X-eth-get-block"], "latest,false");
  EXPECT_FALSE(get_block.contains("X-Eth-Block"));

  // A method or block text that would split the header lines is not sent.
  auto broken = MakeCommonJsonRpcHeaders(
      R"({"id":1,"jsonrpc":"2.0","method":"eth_call\r\nX: y","params":[]})", node);
  // Inside the raw literal, \r\n are JSON escapes. The reader turns them into a real CR and LF, so
  // the method is refused as a header value.
  EXPECT_FALSE(broken.contains("X-Eth-Method"));
  auto broken_block = MakeCommonJsonRpcHeaders(
      MakeEthGetBlockByNumberRequest("latest\nX: y", false), node);
  // The writer escapes the line break inside the params text.
  EXPECT_EQ(broken_block["X-eth-get-block"].find('\n'), std::string::npos);
  // Each header value is checked on its own, so odd block text does not hold back the method
  // header.
  EXPECT_EQ(broken_block["X-Eth-Method"], "eth_getBlockByNumber");

  // Not a request: no method headers, and still no key off the proxies.
  EXPECT_TRUE(MakeCommonJsonRpcHeaders("not json", node).empty());
  // The balance request has dictionary params, so no request info is read and the key is the only
  // header left.
  EXPECT_EQ(MakeCommonJsonRpcHeaders(MakeAnkrGetAccountBalanceRequest("0x", {}), proxy).size(),
            1u);
}

TEST(JsonRpcRequestsTest, RequestInfoNeedsAStringMethodAndAListOfParams) {
  // The id may be text as well as a number, and the space after the comma disappears when the
  // params are rewritten.
  auto info = GetEthJsonRequestInfo(R"({"id":"a","method":"m","params":[1, "x"]})");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->id, base::Value("a"));
  EXPECT_EQ(info->method, "m");
  EXPECT_EQ(info->params_json, R"([1,"x"])");
  EXPECT_TRUE(GetEthJsonRequestInfo(R"({"method":"m","params":[]})")->id.is_none());
  // In order: a root that is no dictionary, a method that is no string, params that are no list,
  // params absent, and text that does not parse.
  for (const char* bad : {"[]", R"({"method":1,"params":[]})", R"({"method":"m","params":{}})",
                          R"({"method":"m"})", "{"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(GetEthJsonRequestInfo(bad));
  }
}

}  // namespace
}  // namespace talvex_wallet
