/*
 * Feeds the provider request readers literal JSON and compares what they extract, or checks that
 * they refuse it. Tests of params wrap a params text in one fixed envelope through a shared
 * helper, while the envelope tests write whole requests by hand. Loops over several shapes name
 * the current one with SCOPED_TRACE, so a new shape is usually one more row. Typed data is JSON
 * text carried inside JSON, so those tests escape their document before wrapping it.
 */
#include "components/talvex_wallet/browser/eth_request_params.h"

#include <string>

#include "base/json/json_writer.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

// The text is pasted in as it stands, so it must bring its own brackets and quotes. A slip there
// makes the request unreadable, and an EXPECT_FALSE would then pass for the wrong reason.
std::string Request(const std::string& params) {
  return R"({"id": 1, "jsonrpc": "2.0", "method": "m", "params": )" + params + "}";
}

TEST(EthRequestParamsTest, TheEnvelopeGainsItsVersionAndAnId) {
  std::optional<std::string> completed = CompleteJsonRpcEnvelope(R"({"method": "eth_chainId"})");
  ASSERT_TRUE(completed);
  base::Value id;
  std::string method;
  // The null pointer skips the check of params; this request has none, and asking for them would
  // fail the call.
  ASSERT_TRUE(JsonRpcRequestInfoFromJson(*completed, &id, &method, nullptr));
  EXPECT_EQ(id, base::Value("1"));
  EXPECT_EQ(method, "eth_chainId");
  ASSERT_TRUE(JsonRpcRequestInfoFromJson(*CompleteJsonRpcEnvelope(R"({"id": 7, "method": "x"})"),
                                         &id, &method, nullptr));
  // An id already present keeps its value and its kind, here an integer.
  EXPECT_EQ(id, base::Value(7));
  EXPECT_FALSE(CompleteJsonRpcEnvelope("[1]"));
  EXPECT_FALSE(CompleteJsonRpcEnvelope("not json"));
}

// Each member is checked only when asked for.
TEST(EthRequestParamsTest, RequestInfoReadsWhatIsAskedFor) {
  // ask_method and ask_params choose which out pointers are passed; the id is asked for in every
  // row. The first two rows hold the same request: a method of 5 fails when the method is wanted
  // and does no harm when it is not.
  struct Case {
    const char* request;
    bool ask_method;
    bool ask_params;
    bool ok;
    const char* id;  // the id as JSON
    const char* params;
  } cases[] = {
      {R"({"method": 5, "id": "a"})", true, false, false, nullptr, nullptr},
      {R"({"method": 5, "id": "a"})", false, false, true, R"("a")", nullptr},
      {R"({"method": "m"})", true, false, true, "null", nullptr},
      {R"({"method": "m", "params": {"a": 1}})", true, true, false, nullptr, nullptr},
      {R"({"method": "m", "params": [1, {"b": "c"}]})", true, true, true, "null",
       R"([1,{"b":"c"}])"},
      {R"({"method": "m", "params": [], "id": [2]})", false, true, true, "[2]", "[]"},
      {R"([{"method": "m"}])", false, false, false, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    // Starts as a text so that a row without an id proves the reader overwrites it: an absent id
    // must come back as a none Value, which is written as null.
    base::Value id("untouched");
    std::string method;
    std::string params;
    EXPECT_EQ(JsonRpcRequestInfoFromJson(c.request, &id, c.ask_method ? &method : nullptr,
                                         c.ask_params ? &params : nullptr),
              c.ok);
    if (c.ok) {
      std::string id_json;
      ASSERT_TRUE(base::JSONWriter::Write(id, &id_json));
      EXPECT_EQ(id_json, c.id);
      if (c.params) {
        EXPECT_EQ(params, c.params);
      }
    }
  }
}

TEST(EthRequestParamsTest, PersonalSignFindsItsMessageAndAddress) {
  const std::string address = "0xf39fd6e51aad88f6f4ce6ab8827279cfffb92266";
  // The rows pin down how a message becomes hex. Prefixed hex stays, bare deadbeef gains its 0x,
  // and hello turns into its bytes 68 65 6c 6c 6f. A lone 0x has no digits and counts as plain
  // text, bytes 30 and 78, while an empty message becomes a bare 0x. In the second row the address
  // comes first and both members are still told apart.
  struct Case {
    std::string params;
    std::string message;
  } cases[] = {
      {R"(["0xdeadbeef", ")" + address + R"("])", "0xdeadbeef"},
      {R"([")" + address + R"(", "hello"])", "0x68656c6c6f"},
      {R"(["deadbeef", ")" + address + R"("])", "0xdeadbeef"},
      {R"(["0x", ")" + address + R"("])", "0x3078"},
      {R"(["", ")" + address + R"("])", "0x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    std::optional<SignParams> params = PersonalSignParamsFromJson(Request(c.params));
    ASSERT_TRUE(params);
    EXPECT_EQ(params->message, c.message);
    EXPECT_EQ(params->address, address);
  }
  EXPECT_FALSE(PersonalSignParamsFromJson(Request(R"(["0x01"])")));
  EXPECT_FALSE(PersonalSignParamsFromJson(Request(R"([1, 2])")));
}

TEST(EthRequestParamsTest, ATransactionObjectTakesTextsOnly) {
  std::optional<EthTransactionParams> tx = EthTransactionParamsFromJson(Request(
      R"([{"from": "0xf39fd6e51aad88f6f4ce6ab8827279cfffb92266", "to": "0x70997970c51812dc3a010c7d01b50e0d17dc79c8",
           "value": "0x1", "data": "0x123", "nonce": "0x5"}])"));
  ASSERT_TRUE(tx);
  EXPECT_EQ(tx->from, "0xf39fd6e51aad88f6f4ce6ab8827279cfffb92266");
  // An odd number of digits is read as if a zero led it: 0x123 gives the bytes 01 and 23.
  EXPECT_EQ(tx->tx_data->base_data->data, (std::vector<uint8_t>{0x01, 0x23}));
  // The page's nonce is never used.
  EXPECT_EQ(tx->tx_data->base_data->nonce, "");
  // gas may be left out, but a number in its place fails the whole request and is not skipped.
  EXPECT_FALSE(EthTransactionParamsFromJson(Request(R"([{"from": "0x1", "gas": 21000}])")));
  EXPECT_FALSE(EthTransactionParamsFromJson(Request(R"([{"from": "0x1", "data": "123"}])")));
  EXPECT_FALSE(EthTransactionParamsFromJson(Request(R"([{"to": "0x1"}])")));
  // A second entry is refused even when it is empty, since the params must hold exactly one
  // object.
  EXPECT_FALSE(EthTransactionParamsFromJson(Request(R"([{"from": "0x1"}, {}])")));
}

TEST(EthRequestParamsTest, ChainsPermissionsAndRawTransactions) {
  EXPECT_EQ(SwitchChainParamsFromJson(Request(R"([{"chainId": "0xAA36A7"}])")), "0xaa36a7");
  // The decimal spelling of the same chain is refused, and so is a JSON number.
  EXPECT_FALSE(SwitchChainParamsFromJson(Request(R"([{"chainId": "11155111"}])")));
  EXPECT_FALSE(SwitchChainParamsFromJson(Request(R"([{"chainId": 1}])")));
  // The permission is the member's name; its value plays no part in the result.
  EXPECT_EQ(RequestPermissionsParamsFromJson(Request(R"([{"eth_accounts": {}}])")),
            std::vector<std::string>{"eth_accounts"});
  EXPECT_FALSE(RequestPermissionsParamsFromJson(Request(R"([[]])")));
  EXPECT_EQ(RawTransactionParamsFromJson(Request(R"(["0x02f8"])")), "0x02f8");
  EXPECT_FALSE(RawTransactionParamsFromJson(Request(R"(["0x02", "0x03"])")));
}

TEST(EthRequestParamsTest, TypedDataNeedsAllFourParts) {
  const std::string typed = R"({"types": {"EIP712Domain": [{"name": "name", "type": "string"}],
      "T": [{"name": "a", "type": "uint8"}]}, "primaryType": "T", "domain": {"name": "d"},
      "message": {"a": 1, "b": 2}})";
  // The typed data travels as a JSON string, so its quotes need a backslash, and the line breaks
  // of the raw literal must go because a JSON string cannot hold a bare one. The document has no
  // backslashes of its own, so nothing else needs escaping.
  std::string escaped;
  for (char c : typed) {
    if (c == '"') {
      escaped += '\\';
    }
    if (c != '\n') {
      escaped += c;
    }
  }
  std::optional<TypedDataParams> params = TypedDataParamsFromJson(
      Request(R"(["0xf39fd6e51aad88f6f4ce6ab8827279cfffb92266", ")" + escaped + R"("])"),
      EthSignTypedDataHelper::Version::kV4);
  ASSERT_TRUE(params);
  // T does not declare "b", so it is dropped from the message given back.
  EXPECT_EQ(params->message_json, R"({"a":1})");
  EXPECT_EQ(params->domain_hash.size(), 32u);
  EXPECT_FALSE(TypedDataParamsFromJson(
      Request(R"(["0xf39fd6e51aad88f6f4ce6ab8827279cfffb92266", "{}"])"),
      EthSignTypedDataHelper::Version::kV4));
}

// A CoW Protocol order is recognised by its type's hash (the one the
// protocol's settlement contract publishes) and shown as a swap; the same
// message with a number where a text belongs, or another type, is not.
TEST(EthRequestParamsTest, ACowSwapOrderIsRecognisedByItsTypeHash) {
  EXPECT_EQ(EthSignTypedDataHelper::CowSwapOrderTypeHash(),
            "D5A25BA2E97094AD7D83DC28A6572DA797D6B3E7FC6663BD93EFB789FC17E489");
  // Builds a request whose message type has the order's twelve fields under the name `primary`.
  // `valid_to` is pasted in as JSON, so the caller makes it a text or a number by adding quotes or
  // leaving them out.
  auto typed = [](const std::string& primary, const std::string& valid_to) {
    const std::string order_type =
        R"([{"name":"sellToken","type":"address"},{"name":"buyToken","type":"address"},)"
        R"({"name":"receiver","type":"address"},{"name":"sellAmount","type":"uint256"},)"
        R"({"name":"buyAmount","type":"uint256"},{"name":"validTo","type":"uint32"},)"
        R"({"name":"appData","type":"bytes32"},{"name":"feeAmount","type":"uint256"},)"
        R"({"name":"kind","type":"string"},{"name":"partiallyFillable","type":"bool"},)"
        R"({"name":"sellTokenBalance","type":"string"},{"name":"buyTokenBalance","type":"string"}])";
    const std::string json =
        R"({"types":{"EIP712Domain":[{"name":"name","type":"string"}],")" + primary + R"(":)" +
        order_type + R"(},"primaryType":")" + primary +
        R"(","domain":{"name":"Gnosis Protocol"},"message":{)"
        R"("sellToken":"0x6b175474e89094c44da98b954eedeac495271d0f",)"
        R"("buyToken":"0xc02aaa39b223fe8d0a0e5c4f27ead9083c756cc2",)"
        R"("receiver":"0xf39fd6e51aad88f6f4ce6ab8827279cfffb92266","sellAmount":"1000",)"
        R"("buyAmount":"2","validTo":)" + valid_to + R"(,)"
        R"("appData":"0x0000000000000000000000000000000000000000000000000000000000000000",)"
        R"("feeAmount":"1","kind":"sell","partiallyFillable":false,)"
        R"("sellTokenBalance":"erc20","buyTokenBalance":"erc20"}})";
    std::string escaped;
    for (char c : json) {
      if (c == '"') {
        escaped += '\\';
      }
      escaped += c;
    }
    return Request(R"(["0xf39fd6e51aad88f6f4ce6ab8827279cfffb92266", ")" + escaped + R"("])");
  };
  std::optional<TypedDataParams> order =
      TypedDataParamsFromJson(typed("Order", R"("1700000000")"), EthSignTypedDataHelper::Version::kV4);
  ASSERT_TRUE(order);
  ASSERT_TRUE(order->meta && order->meta->is_cow_swap_order());
  const zelko_wallet::mojom::CowSwapOrder& swap = *order->meta->get_cow_swap_order();
  EXPECT_EQ(swap.sell_token, "0x6b175474e89094c44da98b954eedeac495271d0f");
  EXPECT_EQ(swap.buy_token, "0xc02aaa39b223fe8d0a0e5c4f27ead9083c756cc2");
  EXPECT_EQ(swap.sell_amount, "1000");
  EXPECT_EQ(swap.buy_amount, "2");
  EXPECT_EQ(swap.receiver, "0xf39fd6e51aad88f6f4ce6ab8827279cfffb92266");
  EXPECT_EQ(swap.valid_to, "1700000000");

  // A number is a valid uint32 and hashes without trouble, so the params still come back. Only
  // `meta` is null, because MakeCowSwapOrderMeta wants validTo as a text.
  std::optional<TypedDataParams> numeric =
      TypedDataParamsFromJson(typed("Order", "1700000000"), EthSignTypedDataHelper::Version::kV4);
  ASSERT_TRUE(numeric);
  EXPECT_FALSE(numeric->meta);
  // The fields match, but the type's name is part of the hashed text, so this type hash differs
  // from the order's.
  std::optional<TypedDataParams> other =
      TypedDataParamsFromJson(typed("Swap", R"("1700000000")"), EthSignTypedDataHelper::Version::kV4);
  ASSERT_TRUE(other);
  EXPECT_FALSE(other->meta);
}

// The readers of subscriptions, decryption payloads and watched tokens on
// the shapes a page may send; what the end-to-end tests do not reach.
TEST(EthRequestParamsTest, SubscriptionsPayloadsAndTokensTakeOnlyTheirShapes) {
  std::string kind;
  std::optional<base::Value::Dict> filter;
  // A marker member, there to show whether the next call touched the filter.
  filter.emplace().Set("kept", true);
  // A kind alone leaves the caller's filter as it was.
  ASSERT_TRUE(SubscribeParamsFromJson(Request(R"(["newHeads"])"), &kind, &filter));
  EXPECT_EQ(kind, "newHeads");
  ASSERT_TRUE(filter);
  EXPECT_EQ(filter->FindBool("kept"), true);
  ASSERT_TRUE(SubscribeParamsFromJson(Request(R"(["logs", {"address": "0x01"}])"), &kind, &filter));
  EXPECT_EQ(filter->FindString("address") ? *filter->FindString("address") : "", "0x01");
  // In turn: no kind, a kind that is not a text, a filter that is a list, and one entry too many.
  for (const char* bad : {R"([])", R"([1])", R"(["logs", []])", R"(["a", {}, {}])"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(SubscribeParamsFromJson(Request(bad), &kind, &filter));
  }

  // The decrypt payload: strict base64 in each of its three byte members.
  base::Value::Dict payload;
  // The byte members hold three bytes each and are accepted, so this reader leaves key and nonce
  // lengths to its caller.
  payload.Set("version", "x25519-xsalsa20-poly1305");
  payload.Set("nonce", "AAEC");
  payload.Set("ephemPublicKey", "AwQF");
  payload.Set("ciphertext", "BgcI");
  std::optional<DecryptPayload> read = EthDecryptPayloadFromValue(base::Value(payload.Clone()));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->nonce, (std::vector<uint8_t>{0, 1, 2}));
  EXPECT_EQ(read->ciphertext, (std::vector<uint8_t>{6, 7, 8}));
  // Breaks one member at a time on a fresh clone, so a refusal can come from that member alone.
  for (const char* member : {"nonce", "ephemPublicKey", "ciphertext"}) {
    SCOPED_TRACE(member);
    base::Value::Dict spaced = payload.Clone();
    // A forgiving base64 decoder would skip the space; the strict one has to refuse it.
    spaced.Set(member, "AA EC");
    EXPECT_FALSE(EthDecryptPayloadFromValue(base::Value(std::move(spaced))));
    base::Value::Dict missing = payload.Clone();
    missing.Remove(member);
    EXPECT_FALSE(EthDecryptPayloadFromValue(base::Value(std::move(missing))));
  }
  EXPECT_FALSE(EthDecryptPayloadFromValue(base::Value("not an object")));

  // Tokens: the edges of decimals, and which images become the logo.
  struct Case {
    // The tail of the token's options object, pasted in after the address and symbol. Decimals may
    // be a number or a text, where "+7" passes and " 6" fails on its leading space. An unusable
    // image does not cost the page its token: the javascript and ftp rows are accepted with an
    // empty logo. One row uses the raw-string delimiter x because its text holds a parenthesis
    // followed by a quote, which would end a plain raw string.
    std::string options;
    bool accepted;
    std::string logo;
  } tokens[] = {
      {R"("decimals": 0)", true, ""},
      {R"("decimals": "+7")", true, ""},
      {R"("decimals": 36, "image": "data:image/png;base64,AAAA")", true,
       "data:image/png;base64,AAAA"},
      {R"x("decimals": 6, "image": "javascript:alert(1)")x", true, ""},
      {R"("decimals": 6, "image": "ftp://tokens.test/a.png")", true, ""},
      {R"("decimals": 6, "image": "https://tokens.test/a b.png")", true,
       "https://tokens.test/a%20b.png"},
      {R"("decimals": " 6")", false, ""},
  };
  for (const Case& c : tokens) {
    SCOPED_TRACE(c.options);
    std::string error;
    zelko_wallet::mojom::BlockchainTokenPtr token = WatchAssetParamsFromJson(
        Request(R"([{"type": "ERC20", "options": {"address":)"
                R"( "0x5fbdb2315678afecb367f032d93f642f64180aa3", "symbol": "T", )" +
                c.options + "}}]"),
        "0xAB", &error);
    EXPECT_EQ(!!token, c.accepted) << error;
    if (token) {
      EXPECT_EQ(token->logo, c.logo);
      // The chain id was passed in as 0xAB and is stored in lower case.
      EXPECT_EQ(token->chain_id, "0xab");
      EXPECT_EQ(token->spl_token_program, zelko_wallet::mojom::SPLTokenProgram::kUnsupported);
    }
  }
  std::string error;
  EXPECT_FALSE(WatchAssetParamsFromJson("not json", "0x1", &error));
  EXPECT_EQ(error, "params parameter is required");
}

}  // namespace
}  // namespace talvex_wallet
