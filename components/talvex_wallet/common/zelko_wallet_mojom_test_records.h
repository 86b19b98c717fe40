// Populated instances of the wallet's records for the interface tests: every
// string non-empty, every optional present, every array non-empty, so that a
// lost or misplaced field shows up when a copy is compared.
#ifndef COMPONENTS_TALVEX_WALLET_COMMON_ZELKO_WALLET_MOJOM_TEST_RECORDS_H_
#define COMPONENTS_TALVEX_WALLET_COMMON_ZELKO_WALLET_MOJOM_TEST_RECORDS_H_

#include <string>
#include <utility>
#include <vector>

#include "base/time/time.h"
#include "base/values.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"
#include "components/talvex_wallet/common/zelko_wallet_utils.mojom.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace zelko_wallet::mojom::test {

// Gives a braced byte list a concrete vector type, so a call site can write Bytes({1, 2}) in the
// middle of a longer argument list. The elements are copied into the vector, so nothing refers to
// the temporary list afterwards.
inline std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> bytes) {
  return std::vector<uint8_t>(bytes);
}

inline NftAttributePtr MakeNftAttribute() { return NftAttribute::New("Eyes", "Laser"); }

// Ten arguments, most of them plain strings, go in by position, so each string is different: two
// fields that traded places would make the copy compare unequal. The short x1, x2 and x3 serve
// just that purpose.
inline NftMetadataPtr MakeNftMetadata() {
  // StructPtr can be moved but not copied, and a vector's initializer list copies its elements.
  // The array is therefore built with push_back and then moved into New, the pattern the other
  // makers with arrays of records follow too.
  std::vector<NftAttributePtr> attributes;
  attributes.push_back(MakeNftAttribute());
  // A second, different attribute makes the order of the array matter: a reader that reversed it
  // or read one element twice would be caught.
  attributes.push_back(NftAttribute::New("Hat", "None"));
  return NftMetadata::New("Punk #1", "A punk", "https://img.test/1.png", "x1",
                          "https://punks.test/1", std::move(attributes), "#ffffff", "x2", "x3",
                          "Punks");
}

// The three strings differ in form (hex number, address, decimal), so an exchange of two of them
// shows in the comparison.
inline NftIdentifierPtr MakeNftIdentifier() {
  return NftIdentifier::New("0x1", "0xabcdef0000000000000000000000000000000001", "42");
}

// Four distinct byte values, so a shifted or reversed copy of the byte array does not compare
// equal.
inline SolanaSignaturePtr MakeSolanaSignature() {
  return SolanaSignature::New(Bytes({1, 2, 3, 4}), "9xQeWvG816bUx9EPjHmaT23yvVM2ZWbrrpZb9PusVFin");
}

inline SolanaSignTransactionParamPtr MakeSolanaSignTransactionParam() {
  std::vector<SolanaSignaturePtr> signatures;
  signatures.push_back(MakeSolanaSignature());
  // This entry passes no signature bytes while the one above has four, so the optional array
  // crosses both present and absent within one record.
  signatures.push_back(SolanaSignature::New(std::nullopt, "BrG44HdsEhzapvs8bEqzvkq4egwevS3fRE6ze2ENo6S8"));
  return SolanaSignTransactionParam::New("3Bxs4Bc3VYuGVB19", std::move(signatures));
}

// Also nested in MakeTokenPinStatus, so the error is tested both as a record of its own and behind
// a pointer in another record.
inline PinErrorPtr MakePinError() {
  return PinError::New(WalletPinServiceErrorCode::kErrPinningFailed, "Pinning failed");
}

inline TokenPinStatusPtr MakeTokenPinStatus() {
  // The time is 13300000000 seconds after the Windows epoch. That makes it different from
  // base::Time(), which is the null time, so a lost time field is noticed.
  return TokenPinStatus::New(TokenPinStatusCode::kStatusPinningFailed, MakePinError(),
                             base::Time::FromDeltaSinceWindowsEpoch(base::Seconds(13300000000)));
}

// The record is created with defaults and then filled by field name, because its map is easiest to
// write through operator[], which inserts the key on first use.
inline TokenPinOverviewPtr MakeTokenPinOverview() {
  TokenPinOverviewPtr overview = TokenPinOverview::New();
  overview->local = MakeTokenPinStatus();
  overview->remotes["nft.storage"] = MakeTokenPinStatus();
  // The second remote has a null error and the null time, in contrast to the first, so the map
  // carries one value with a nested error and one without.
  overview->remotes["pinata"] = TokenPinStatus::New(TokenPinStatusCode::kStatusPinned, nullptr,
                                                    base::Time());
  return overview;
}

// The instant differs from the one in MakeTokenPinStatus by 50000000 seconds. The price is text,
// so it is compared character by character and no rounding can creep in.
inline AssetTimePricePtr MakeAssetTimePrice() {
  return AssetTimePrice::New(base::Time::FromDeltaSinceWindowsEpoch(base::Seconds(13250000000)),
                             "1834.52");
}

inline AssetPricePtr MakeAssetPrice() { return AssetPrice::New("eth", "usd", "1834.52", "-1.3"); }

// The numbers are copied and not recomputed on the way, so exact comparison is right even for a
// value like -0.44 that binary floating point cannot hold exactly. The negative values check that
// signs survive.
inline CoinMarketPtr MakeCoinMarket() {
  return CoinMarket::New("bitcoin", "btc", "Bitcoin", "https://img.test/btc.png", 5.2e11, 1,
                         27000.5, -120.25, -0.44, 1.1e10);
}

// ScanAndMarketRecordsMatchTheirPlacement looks for 7 and 123456 next to each other in the
// serialized bytes, although they are the first and eighth arguments here. Changing either number
// means changing that test.
inline DappPtr MakeDapp() {
  return Dapp::New(7u, "Swapper", "Swaps tokens", "https://img.test/s.png", "https://swap.test",
                   std::vector<std::string>{"ethereum", "polygon"},
                   std::vector<std::string>{"defi"}, 123456u, 789u, 1.5e6, 2.5e7, "30d");
}

// The last string is made of the other fields: coin 60, keyring 0, kind 0 and the address, joined
// by underscores. It is written out by hand, so it has to be edited together with the fields it
// repeats.
inline AccountIdPtr MakeAccountId() {
  return AccountId::New(CoinType::kEth, KeyringId::kDefault, AccountKind::kDerived,
                        "0x2f015c60e0be116b1f0cd534704db9c92118fb6a", 0u,
                        "60_0_0_0x2f015c60e0be116b1f0cd534704db9c92118fb6a");
}

// The Bitcoin form of the same key: coin 0, keyring 4, kind 0, and then the account index 3 in the
// place where the Ethereum account has its address.
inline AccountIdPtr MakeBitcoinAccountId() {
  return AccountId::New(CoinType::kBtc, KeyringId::kBitcoin84, AccountKind::kDerived, "", 3u,
                        "0_4_0_3");
}

inline HardwareInfoPtr MakeHardwareInfo() {
  return HardwareInfo::New("m/44'/60'/0'/0/1", "Ledger", "device-1");
}

// The address here is the one from MakeAccountId with different letter case. The two strings are
// compared as bytes, so a reader that took one for the other would be caught.
inline AccountInfoPtr MakeAccountInfo() {
  return AccountInfo::New(MakeAccountId(), "0x2f015C60E0be116B1f0CD534704Db9c92118FB6A",
                          "Account 1", MakeHardwareInfo());
}

inline AllAccountsInfoPtr MakeAllAccountsInfo() {
  std::vector<AccountInfoPtr> accounts;
  accounts.push_back(MakeAccountInfo());
  // The second account passes null for its hardware details and uses the Bitcoin id, so the array
  // holds one entry with that nested record and one without.
  accounts.push_back(AccountInfo::New(MakeBitcoinAccountId(), "", "Bitcoin 1", nullptr));
  // A StructPtr owns its record, so one account cannot be shared by several fields.
  // MakeAccountInfo is called again for each of the three places.
  return AllAccountsInfo::New(std::move(accounts), MakeAccountInfo(), MakeAccountInfo(),
                              MakeAccountInfo());
}

// Path and names differ from those in MakeHardwareInfo, while the device id is the same, as for
// two accounts on one device.
inline HardwareWalletAccountPtr MakeHardwareWalletAccount() {
  return HardwareWalletAccount::New("0x1111111111111111111111111111111111111111",
                                    "m/44'/60'/1'/0/0", "Ledger 2", "Ledger", "device-1",
                                    CoinType::kEth, KeyringId::kDefault);
}

// The two numbers differ, so an exchange of the fields is visible.
inline BitcoinKeyIdPtr MakeBitcoinKeyId() { return BitcoinKeyId::New(1u, 17u); }

inline BitcoinAddressPtr MakeBitcoinAddress() {
  return BitcoinAddress::New("bc1qar0srrr7xfkvy5l643lydnw9re59gtzzwf5mdq", MakeBitcoinKeyId());
}

// The first address has key id (1, 17) and the second (1, 2). Because both text and key differ,
// swapping the two addresses makes the records unequal.
inline BitcoinAccountInfoPtr MakeBitcoinAccountInfo() {
  return BitcoinAccountInfo::New(MakeBitcoinAddress(),
                                 BitcoinAddress::New("bc1qchange", BitcoinKeyId::New(1u, 2u)));
}

// Three different numbers in three integer fields: 2, 0 and 5 cannot be permuted without changing
// the record.
inline ZCashKeyIdPtr MakeZCashKeyId() { return ZCashKeyId::New(2u, 0u, 5u); }

inline ZCashAddressPtr MakeZCashAddress() {
  return ZCashAddress::New("t1Hsc1LR8yKnbbe3twRp88p6vFfC5t7DLbs", MakeZCashKeyId());
}

// Works like MakeBitcoinAccountInfo: key id (2, 0, 5) for one address and (2, 1, 0) for the other
// keeps the two apart.
inline ZCashAccountInfoPtr MakeZCashAccountInfo() {
  return ZCashAccountInfo::New(MakeZCashAddress(),
                               ZCashAddress::New("t1change", ZCashKeyId::New(2u, 1u, 0u)));
}

inline WalletAddressEntryPtr MakeWalletAddressEntry() {
  return WalletAddressEntry::New("0x2f015c60e0be116b1f0cd534704db9c92118fb6a", 60);
}

// The record has many flags, which would be easy to confuse as positional arguments, so it starts
// from defaults and sets fields by name. What is not set here keeps its default, and MakeSplToken
// sets a different group of flags to cover more of them.
inline BlockchainTokenPtr MakeBlockchainToken() {
  BlockchainTokenPtr token = BlockchainToken::New();
  token->contract_address = "0x06012c8cf97bead5deae237070f9587f8e7a266d";
  token->name = "Kitties";
  token->logo = "kitties.png";
  token->is_erc721 = true;
  token->is_nft = true;
  token->symbol = "CK";
  token->decimals = 0;
  token->visible = true;
  token->token_id = "0x11";
  token->coingecko_id = "kitties";
  token->chain_id = "0x1";
  token->coin = CoinType::kEth;
  // Differs from the default, kUnknown, so a reader that skipped this field and left the default
  // would be found out.
  token->spl_token_program = SPLTokenProgram::kUnsupported;
  return token;
}

// The counterpart of MakeBlockchainToken: it leaves token_id unset, has non-zero decimals and
// turns on the spam and compressed flags that the other token leaves alone.
inline BlockchainTokenPtr MakeSplToken() {
  BlockchainTokenPtr token = BlockchainToken::New();
  token->contract_address = "EPjFWdd5AufqSSqeM2qN1xzybapC8G4wEGGkZwyTDt1v";
  token->name = "USD Coin";
  token->logo = "usdc.png";
  token->is_erc20 = false;
  token->is_spam = true;
  token->is_compressed = true;
  token->symbol = "USDC";
  token->decimals = 6;
  // A new token is visible by default, so false is the value that proves the flag was really
  // carried across.
  token->visible = false;
  token->coingecko_id = "usd-coin";
  token->chain_id = "0x65";
  token->coin = CoinType::kSol;
  token->spl_token_program = SPLTokenProgram::kToken2022;
  return token;
}

// Two endpoints with different URLs make the array's order count, and the integer in front of them
// is 1 so that it differs from a field left at zero.
inline NetworkInfoPtr MakeNetworkInfo() {
  return NetworkInfo::New(
      "0x89", "Polygon", std::vector<std::string>{"https://explorer.test"},
      std::vector<std::string>{"https://icon.test/p.png"}, 1,
      std::vector<GURL>{GURL("https://rpc1.test/"), GURL("https://rpc2.test/")}, "MATIC",
      "Polygon", 18, CoinType::kEth, std::vector<KeyringId>{KeyringId::kDefault}, true);
}

// Five different hex strings for five string fields, so no two can be exchanged unnoticed.
inline AllowanceInfoPtr MakeAllowanceInfo() {
  return AllowanceInfo::New("0xa0b8", "0x2f01", "0x7a25", "0xffff", "0x1");
}

inline ERC20BalanceResultPtr MakeERC20BalanceResult() {
  return ERC20BalanceResult::New("0xa0b8", "0x10");
}

inline SPLTokenAmountPtr MakeSPLTokenAmount() {
  return SPLTokenAmount::New("EPjFWdd5", "1000000", 6, "1");
}

// Carries a whole token next to four amounts in text form, which tests a nested record followed by
// further fields.
inline AnkrAssetBalancePtr MakeAnkrAssetBalance() {
  return AnkrAssetBalance::New(MakeBlockchainToken(), "1000", "0.001", "1.83", "1834.5");
}

// SolanaRecordsMatchTheirPlacement expects 2, 1 and 3 as consecutive bytes of this record when it
// is nested in the transaction data, so the values and their order are fixed by that test.
inline SolanaMessageHeaderPtr MakeSolanaMessageHeader() { return SolanaMessageHeader::New(2, 1, 3); }

// The number 9 is wrapped in a record of its own, so that a null pointer can mean absent, which no
// plain integer value could. Both flags are on; the placement test turns is_signer off to tell
// their bits apart.
inline SolanaAccountMetaPtr MakeSolanaAccountMeta() {
  return SolanaAccountMeta::New("3Bxs4Bc3", OptionalUint8::New(9), true, true);
}

inline SolanaInstructionParamPtr MakeSolanaInstructionParam() {
  return SolanaInstructionParam::New("lamports", "Lamports", "10000000",
                                     SolanaInstructionParamType::kUint64);
}

// Two accounts and two parameters of different types. The second parameter uses kUnknown, so the
// enumeration's fallback value travels along with a concrete type.
inline DecodedSolanaInstructionDataPtr MakeDecodedSolanaInstructionData() {
  std::vector<SolanaInstructionAccountParamPtr> accounts;
  accounts.push_back(SolanaInstructionAccountParam::New("from_account", "From Account"));
  accounts.push_back(SolanaInstructionAccountParam::New("to_account", "To Account"));
  std::vector<SolanaInstructionParamPtr> params;
  params.push_back(MakeSolanaInstructionParam());
  params.push_back(SolanaInstructionParam::New("owner", "Owner", "",
                                               SolanaInstructionParamType::kUnknown));
  return DecodedSolanaInstructionData::New(2u, std::move(accounts), std::move(params));
}

inline SolanaInstructionPtr MakeSolanaInstruction() {
  std::vector<SolanaAccountMetaPtr> metas;
  metas.push_back(MakeSolanaAccountMeta());
  // Null stands for an absent index here, next to an entry that has one, and the two flags differ
  // from each other.
  metas.push_back(SolanaAccountMeta::New("BrG44Hds", nullptr, false, true));
  return SolanaInstruction::New("11111111111111111111111111111111", std::move(metas),
                                Bytes({2, 0, 0, 0, 128, 150, 152, 0, 0, 0, 0, 0}),
                                MakeDecodedSolanaInstructionData());
}

// The byte arrays have two elements and one element, so both content and length tell them apart.
inline SolanaMessageAddressTableLookupPtr MakeSolanaMessageAddressTableLookup() {
  return SolanaMessageAddressTableLookup::New("4Nd1mBQt", Bytes({1, 3}), Bytes({0}));
}

// Retries and the preflight flag are wrapped in records, which lets null mean not set, as distinct
// from 0 or false. Here both wrappers are filled.
inline SolanaSendTransactionOptionsPtr MakeSolanaSendTransactionOptions() {
  return SolanaSendTransactionOptions::New(OptionalMaxRetries::New(5u), "confirmed",
                                           OptionalSkipPreflight::New(true));
}

// The widest Solana record: instructions, address lookups, header, send options and signing
// parameters all hang off it. SolanaRecordsMatchTheirPlacement reads back 3090, 10000000, 25 and
// the transaction type, so these values are tied to that test.
inline SolanaTxDataPtr MakeSolanaTxData() {
  std::vector<SolanaInstructionPtr> instructions;
  instructions.push_back(MakeSolanaInstruction());
  std::vector<SolanaMessageAddressTableLookupPtr> lookups;
  lookups.push_back(MakeSolanaMessageAddressTableLookup());
  return SolanaTxData::New("EkSnNWid2cvwEVnVx9aBqawnmiCNiDgp3gUdkDPTKN1N", 3090u, "3Bxs4Bc3",
                           "BrG44Hds", "EPjFWdd5", 10000000u, 25u,
                           TransactionType::kSolanaSplTokenTransfer, std::move(instructions),
                           SolanaMessageVersion::kV0, MakeSolanaMessageHeader(),
                           std::vector<std::string>{"3Bxs4Bc3", "BrG44Hds"}, std::move(lookups),
                           MakeSolanaSendTransactionOptions(), MakeSolanaSignTransactionParam());
}

// Quantities are hex text and not integers, so they are not limited to 64 bits and are compared as
// characters. For example 0x5208 is 21000 and 0xde0b6b3a7640000 is 10 to the power of 18.
inline TxDataPtr MakeTxData() {
  return TxData::New("0x1", "0x4a817c800", "0x5208", "0x3535353535353535353535353535353535353535",
                     "0xde0b6b3a7640000", Bytes({0xa9, 0x05, 0x9c, 0xbb}), true, "0xf86c");
}

// Seven string fields numbered 0x1 to 0x7 in argument order, so a misplaced value tells which
// field it came from.
inline GasEstimation1559Ptr MakeGasEstimation1559() {
  return GasEstimation1559::New("0x1", "0x2", "0x3", "0x4", "0x5", "0x6", "0x7");
}

// Wraps a complete MakeTxData record and adds its own fee strings and gas estimation, so the
// nesting is two levels deep inside a transaction.
inline TxData1559Ptr MakeTxData1559() {
  return TxData1559::New(MakeTxData(), "0x1", "0x77359400", "0x9502f9000",
                         MakeGasEstimation1559());
}

// Amounts are decimal text here, unlike the hex text of MakeTxData.
inline FilTxDataPtr MakeFilTxData() {
  return FilTxData::New("7", "100", "200", "2187060", "300", "f1abjxfbp274xpdqcpuaykwkfb43omjotacm2p3za", "10");
}

// The figures add up like a real transaction: 50000 comes in, 40000 and 9000 go out, and the
// remaining 1000 is the separate amount passed to New. The placement test reads 40000 and 1000
// back.
inline BtcTxDataPtr MakeBtcTxData() {
  std::vector<BtcTxInputPtr> inputs;
  inputs.push_back(BtcTxInput::New("bc1qin", "aa11", 1u, 50000u));
  std::vector<BtcTxOutputPtr> outputs;
  outputs.push_back(BtcTxOutput::New("bc1qout", 40000u));
  outputs.push_back(BtcTxOutput::New("bc1qchange", 9000u));
  return BtcTxData::New("bc1qout", 40000u, true, 1000u, std::move(inputs), std::move(outputs));
}

// Balanced like the Bitcoin record: 70000 in, 60000 out, and 10000 left over for the third
// argument.
inline ZecTxDataPtr MakeZecTxData() {
  std::vector<ZecTxInputPtr> inputs;
  inputs.push_back(ZecTxInput::New("t1in", 70000u));
  std::vector<ZecTxOutputPtr> outputs;
  outputs.push_back(ZecTxOutput::New("t1out", 60000u));
  return ZecTxData::New("t1out", 60000u, 10000u, std::move(inputs), std::move(outputs));
}

inline OriginInfoPtr MakeOriginInfo() {
  return OriginInfo::New("https://app.uniswap.org", "uniswap.org");
}

// Takes the union by value so that a test can move in the variant it wants. The default argument
// lets the record be made with no arguments, as the table of round trips does; the data is then a
// 1559 Ethereum transaction. The other fields do not follow the variant: the account id is the
// Ethereum one even around Zcash data.
inline TransactionInfoPtr MakeTransactionInfo(TxDataUnionPtr data = nullptr) {
  if (!data)
    data = TxDataUnion::NewEthTxData1559(MakeTxData1559());
  // The first time ends in 999 milliseconds, so cutting it to whole seconds would change it. The
  // three times differ, the last being zero, which keeps them from being exchanged unnoticed.
  return TransactionInfo::New(
      "tx-1", "0x2f015c60e0be116b1f0cd534704db9c92118fb6a", MakeAccountId(), "0xhash",
      std::move(data), TransactionStatus::kSubmitted, TransactionType::kErc20Transfer,
      std::vector<std::string>{"address", "uint256"}, std::vector<std::string>{"0x35", "0x1"},
      base::Milliseconds(1700000000999), base::Milliseconds(1700000001000), base::TimeDelta(),
      MakeOriginInfo(), "0x1", "0x3535", true);
}

inline AddChainRequestPtr MakeAddChainRequest() {
  return AddChainRequest::New(MakeOriginInfo(), MakeNetworkInfo());
}

// The first string is 64 equal letters. The sibling requests below use other letters, so a failure
// message shows which request the text came from.
inline SwitchChainRequestPtr MakeSwitchChainRequest() {
  return SwitchChainRequest::New(std::string(64, 'a'), MakeOriginInfo(), "0x89");
}

inline GetEncryptionPublicKeyRequestPtr MakeGetEncryptionPublicKeyRequest() {
  return GetEncryptionPublicKeyRequest::New(std::string(64, 'b'), MakeOriginInfo(),
                                            MakeAccountId());
}

inline DecryptRequestPtr MakeDecryptRequest() {
  return DecryptRequest::New(std::string(64, 'c'), MakeOriginInfo(), MakeAccountId(), "secret");
}

inline EthStandardSignDataPtr MakeEthStandardSignData() {
  return EthStandardSignData::New("Hello dapp");
}

inline CowSwapOrderPtr MakeCowSwapOrder() {
  return CowSwapOrder::New("0xsell", "1000", "0xbuy", "2000", "0xrecv", "1700000000");
}

// The JSON arguments are carried as opaque strings; their escaped quotes must arrive as they are.
// The last argument is a union, filled with the order from MakeCowSwapOrder.
inline EthSignTypedDataPtr MakeEthSignTypedData() {
  return EthSignTypedData::New("{\"a\":1}", "{\"name\":\"x\"}", "0xd0", "0xp0",
                               EthSignTypedDataMeta::NewCowSwapOrder(MakeCowSwapOrder()));
}

// The origin has the explicit port 8443, which has to survive along with scheme and host. The
// numbers 1 and 137 are read back at fixed offsets by RequestRecordsPackSmallFieldsIntoHoles. The
// timestamps are plain text and are not parsed.
inline SiweMessagePtr MakeSiweMessage() {
  return SiweMessage::New(url::Origin::Create(GURL("https://login.test:8443")), "0x2f01",
                          "Sign in", GURL("https://login.test/"), 1u, 137u, "nonce123",
                          "2023-01-01T00:00:00Z", "2023-01-02T00:00:00Z",
                          "2023-01-01T00:00:01Z", "req-1",
                          std::vector<GURL>{GURL("https://res.test/a")});
}

inline SolanaSignDataPtr MakeSolanaSignData() {
  return SolanaSignData::New("0x0102", Bytes({1, 2}));
}

// Same scheme as MakeTransactionInfo: pass a variant, or pass nothing and get the Siwe message.
// The placement test relies on that default when it expects tag 2, and on the id 3. The coin stays
// Ethereum for a Solana variant as well.
inline SignMessageRequestPtr MakeSignMessageRequest(SignDataUnionPtr data = nullptr) {
  if (!data)
    data = SignDataUnion::NewEthSiweData(MakeSiweMessage());
  return SignMessageRequest::New(MakeOriginInfo(), 3, MakeAccountId(), std::move(data),
                                 CoinType::kEth, "0x1");
}

inline SignMessageErrorPtr MakeSignMessageError() {
  return SignMessageError::New(std::string(64, 'D'), MakeOriginInfo(),
                               SignMessageErrorType::kChainIdMismatch, "Wrong chain", "137");
}

inline SignTransactionRequestPtr MakeSignTransactionRequest() {
  // The id is -1, so the test can see that a negative number keeps its full 32-bit pattern.
  return SignTransactionRequest::New(MakeOriginInfo(), -1, MakeAccountId(), "3Bxs4Bc3",
                                     TxDataUnion::NewSolanaTxData(MakeSolanaTxData()),
                                     ByteArrayStringUnion::NewBytes(Bytes({1, 2, 3})),
                                     CoinType::kSol, "0x65");
}

// Two transactions and two raw messages, one message for each union variant, so an array with
// mixed tags crosses the pipe.
inline SignAllTransactionsRequestPtr MakeSignAllTransactionsRequest() {
  std::vector<TxDataUnionPtr> datas;
  datas.push_back(TxDataUnion::NewSolanaTxData(MakeSolanaTxData()));
  // A record with nothing but defaults, next to the fully populated one above.
  datas.push_back(TxDataUnion::NewSolanaTxData(SolanaTxData::New()));
  std::vector<ByteArrayStringUnionPtr> messages;
  messages.push_back(ByteArrayStringUnion::NewBytes(Bytes({9})));
  messages.push_back(ByteArrayStringUnion::NewStr("text"));
  // A default-built record has a null message_header, so the second transaction gets a default
  // header through the union accessor. This has to happen after the push above and before datas is
  // moved into New below.
  datas[1]->get_solana_tx_data()->message_header = SolanaMessageHeader::New();
  return SignAllTransactionsRequest::New(MakeOriginInfo(), 4, MakeAccountId(), "3Bxs4Bc3",
                                         std::move(datas), std::move(messages), CoinType::kSol,
                                         "0x65");
}

inline AddSuggestTokenRequestPtr MakeAddSuggestTokenRequest() {
  return AddSuggestTokenRequest::New(MakeOriginInfo(), MakeSplToken());
}

// The amounts, addresses and percentage are text. The option is kOption2, so that it is not simply
// the first listed value.
inline SwapQuoteParamsPtr MakeSwapQuoteParams() {
  return SwapQuoteParams::New(MakeAccountId(), "0x1", "0xeeee", "1000", MakeAccountId(), "0x1",
                              "0xa0b8", "", "0.5", SwapQuoteOption::kOption2);
}

inline SwapFeesPtr MakeSwapFees() {
  return SwapFees::New("", "0", "0", "0", SwapDiscountCode::kCode1);
}

// Nearly all arguments are strings, several of them alike, so when fields are added their order
// has to be checked against the record's declaration: the compiler accepts two swapped strings.
inline ZeroExQuotePtr MakeZeroExQuote() {
  std::vector<ZeroExSourcePtr> sources;
  sources.push_back(ZeroExSource::New("Uniswap_V3", "1"));
  return ZeroExQuote::New("1916.27", "1935.43", "0xdef1", "0x415565b0", "0", "280000",
                          "280000", "15000000000", "0", "0", "0xa0b8", "0xeeee", "1000", "1",
                          "0xdef1", "1", "0.0005", "0.01", std::move(sources),
                          ZeroExFees::New(ZeroExFee::New("volume", "0xa0b8", "7", "on-chain")));
}

// Contains a nested validation error in an array, so the round trip covers both the outer reason
// and its detail entry.
inline ZeroExErrorPtr MakeZeroExError() {
  std::vector<ZeroExValidationErrorPtr> errors;
  errors.push_back(ZeroExValidationError::New("buyAmount", "1004", "INSUFFICIENT_ASSET_LIQUIDITY"));
  return ZeroExError::New("100", "Validation Failed", std::move(errors), true);
}

// The route step wraps a swap record and a percentage, giving a chain of quote, array, step and
// swap info. The quote is reused inside MakeJupiterTransactionParams.
inline JupiterQuotePtr MakeJupiterQuote() {
  std::vector<JupiterRouteStepPtr> plan;
  plan.push_back(JupiterRouteStep::New(
      JupiterSwapInfo::New("amm", "Orca", "So111", "EPjF", "1000", "990", "1", "So111"), "100"));
  return JupiterQuote::New("So111", "1000", "EPjF", "990", "985", "ExactIn", "50",
                           JupiterPlatformFee::New("2", "85"), "0.01", std::move(plan));
}

inline JupiterTransactionParamsPtr MakeJupiterTransactionParams() {
  return JupiterTransactionParams::New(MakeJupiterQuote(), "0x65", "3Bxs4Bc3");
}

inline JupiterErrorPtr MakeJupiterError() {
  return JupiterError::New("400", "Bad Request",
                           "No routes found for the input and output mints", true);
}

// The step type contains an optional array of its own kind. By default the maker calls itself once
// with false, which yields an outer step with one inner step and ends there: the inner call skips
// the block that would recurse.
inline LiFiStepPtr MakeLiFiStep(bool with_included = true) {
  std::vector<LiFiFeeCostPtr> fees;
  fees.push_back(LiFiFeeCost::New("LIFI Fixed Fee", "Fixed fee", "0.003", MakeBlockchainToken(),
                                  "3000", true));
  std::vector<LiFiGasCostPtr> gas;
  gas.push_back(LiFiGasCost::New("SEND", "0x1", "0x2", "0x3", MakeBlockchainToken()));
  // The last argument leaves the inner steps absent. For an outer step they are filled in below;
  // for an inner step they stay absent, so one record shows both states.
  LiFiStepPtr step = LiFiStep::New(
      "step-1", LiFiStepType::kCross, "hop", LiFiToolDetails::New("hop", "Hop", "hop.png"),
      LiFiAction::New(MakeBlockchainToken(), "1000", MakeSplToken(), "0.03", "0xfrom", "0xto",
                      "0x"),
      LiFiStepEstimate::New("hop", "1000", "990", "980", "0xapprove", "60", std::move(fees),
                            std::move(gas)),
      "zelko", std::nullopt);
  // This condition is what ends the recursion. Without it the maker would call itself without end.
  if (with_included) {
    std::vector<LiFiStepPtr> included;
    included.push_back(MakeLiFiStep(false));
    step->included_steps = std::move(included);
  }
  return step;
}

// Builds on the default MakeLiFiStep, so a route contains a step that itself contains a step, the
// deepest nesting of this family; MakeLiFiQuote adds one more level around it.
inline LiFiRoutePtr MakeLiFiRoute() {
  std::vector<LiFiStepPtr> steps;
  steps.push_back(MakeLiFiStep());
  return LiFiRoute::New("route-1", MakeBlockchainToken(), "1000", "0xfrom", MakeSplToken(), "990",
                        "980", "0xto", std::move(steps), LiFiInsurance::New("NOT_INSURABLE", "0"),
                        std::vector<std::string>{"CHEAPEST"});
}

inline LiFiQuotePtr MakeLiFiQuote() {
  std::vector<LiFiRoutePtr> routes;
  routes.push_back(MakeLiFiRoute());
  return LiFiQuote::New(std::move(routes));
}

inline LiFiEvmTransactionPtr MakeLiFiEvmTransaction() {
  return LiFiEvmTransaction::New("0xdata", "0xfrom", "0xto", "0x89", "0x0", "0x1", "0x2");
}

inline LiFiErrorPtr MakeLiFiError() { return LiFiError::New("No route", LiFiErrorCode::kCode1011); }

// Two different enumeration values in an array, so each element is checked and not just the first.
inline OnRampCurrencyPtr MakeOnRampCurrency() {
  return OnRampCurrency::New("EUR", "Euro",
                             std::vector<OnRampProvider>{OnRampProvider::kRamp,
                                                         OnRampProvider::kCoinbase});
}

inline BlowfishPricePtr MakeBlowfishPrice() {
  return BlowfishPrice::New(BlowfishAssetPriceSource::kCoingecko, "1680557741", "1.001");
}

inline BlowfishWarningPtr MakeBlowfishWarning() {
  return BlowfishWarning::New(BlowfishWarningSeverity::kCritical,
                              BlowfishWarningKind::kApprovalToEOA, "Approval to an account");
}

// Decimals 6 and the verified flag are read at fixed offsets by
// ScanAndMarketRecordsMatchTheirPlacement, which also expects the price at the end to be present.
inline BlowfishEVMAssetPtr MakeBlowfishEVMAsset() {
  return BlowfishEVMAsset::New("0xa0b8", "USDC", "USD Coin", 6, "1", "Circle", true,
                               std::vector<std::string>{"COINGECKO"}, "https://img.test/u.png",
                               MakeBlowfishPrice());
}

inline BlowfishEVMContractPtr MakeBlowfishEVMContract() {
  return BlowfishEVMContract::New("0xc0ff", BlowfishEVMAddressKind::kAccount);
}

inline BlowfishEVMAmountPtr MakeBlowfishEVMAmount() { return BlowfishEVMAmount::New("10", "0"); }

inline BlowfishEVMMetadataPtr MakeBlowfishEVMMetadata() {
  return BlowfishEVMMetadata::New("https://img.test/raw.png");
}

// One state change per variant of the EVM raw-data union, in tag order.
inline std::vector<BlowfishEVMStateChangeRawInfoDataUnionPtr> MakeEVMRawData() {
  // The order is part of the contract: MakeBlowfishEVMSimulationResults turns an element's
  // position into its kind, so a new variant belongs at the place of its tag and not simply at the
  // end.
  std::vector<BlowfishEVMStateChangeRawInfoDataUnionPtr> out;
  out.push_back(BlowfishEVMStateChangeRawInfoDataUnion::NewErc20TransferData(
      BlowfishERC20TransferData::New(MakeBlowfishEVMAmount(), MakeBlowfishEVMContract(),
                                     MakeBlowfishEVMAsset())));
  out.push_back(BlowfishEVMStateChangeRawInfoDataUnion::NewErc20ApprovalData(
      BlowfishERC20ApprovalData::New(MakeBlowfishEVMContract(), MakeBlowfishEVMContract(),
                                     MakeBlowfishEVMAmount(), MakeBlowfishEVMAsset())));
  out.push_back(BlowfishEVMStateChangeRawInfoDataUnion::NewNativeAssetTransferData(
      BlowfishNativeAssetTransferData::New(MakeBlowfishEVMAmount(), nullptr,
                                           MakeBlowfishEVMAsset())));
  out.push_back(BlowfishEVMStateChangeRawInfoDataUnion::NewErc721TransferData(
      BlowfishERC721TransferData::New(MakeBlowfishEVMAmount(), MakeBlowfishEVMContract(),
                                      MakeBlowfishEVMMetadata(), MakeBlowfishEVMAsset())));
  out.push_back(BlowfishEVMStateChangeRawInfoDataUnion::NewErc721ApprovalData(
      BlowfishERC721ApprovalData::New(MakeBlowfishEVMAmount(), MakeBlowfishEVMMetadata(),
                                      MakeBlowfishEVMContract(), MakeBlowfishEVMContract(),
                                      MakeBlowfishEVMAsset())));
  out.push_back(BlowfishEVMStateChangeRawInfoDataUnion::NewErc721ApprovalForAllData(
      BlowfishERC721ApprovalForAllData::New(MakeBlowfishEVMAmount(), MakeBlowfishEVMContract(),
                                            MakeBlowfishEVMContract(), MakeBlowfishEVMAsset())));
  out.push_back(BlowfishEVMStateChangeRawInfoDataUnion::NewErc1155TransferData(
      BlowfishERC1155TransferData::New(MakeBlowfishEVMAmount(), MakeBlowfishEVMMetadata(),
                                       MakeBlowfishEVMContract(), MakeBlowfishEVMAsset())));
  out.push_back(BlowfishEVMStateChangeRawInfoDataUnion::NewErc1155ApprovalForAllData(
      BlowfishERC1155ApprovalForAllData::New(MakeBlowfishEVMAmount(), MakeBlowfishEVMContract(),
                                             MakeBlowfishEVMContract(), MakeBlowfishEVMAsset())));
  return out;
}

// Wraps the eight unions of MakeEVMRawData into one state change each, so a single round trip of
// this record covers the whole union.
inline BlowfishEVMSimulationResultsPtr MakeBlowfishEVMSimulationResults() {
  std::vector<BlowfishWarningPtr> warnings;
  warnings.push_back(MakeBlowfishWarning());
  std::vector<BlowfishEVMStateChangePtr> changes;
  // Counts along with the loop and serves as both the label and the kind. Eight elements give 0 to
  // 7, which lies within the -1 to 8 that the enumeration test accepts for this kind.
  int32_t kind = 0;
  // The temporary vector lives until the loop ends, so its elements can be moved out one by one
  // through the reference.
  for (auto& data : MakeEVMRawData()) {
    changes.push_back(BlowfishEVMStateChange::New(
        "Change " + std::to_string(kind),
        BlowfishEVMStateChangeRawInfo::New(static_cast<BlowfishEVMRawInfoKind>(kind),
                                           std::move(data))));
    ++kind;
  }
  return BlowfishEVMSimulationResults::New(
      BlowfishSuggestedAction::kWarn,
      BlowfishEVMError::New(BlowfishEVMErrorKind::kSimulationFailed, "Failed"),
      std::move(warnings), std::move(changes));
}

inline BlowfishSolanaAssetPtr MakeBlowfishSolanaAsset() {
  return BlowfishSolanaAsset::New("SOL", "Solana", "So111", 9, "https://img.test/sol.png",
                                  MakeBlowfishPrice(),
                                  BlowfishMetaplexTokenStandard::kFungible);
}

// The amount is unsigned and the direction is a separate enumeration, so minus 500000000 is stored
// as kMinus and 500000000.
inline BlowfishSolanaDiffPtr MakeBlowfishSolanaDiff() {
  return BlowfishSolanaDiff::New(BlowfishDiffSign::kMinus, 500000000u);
}

// Solana counterpart of MakeEVMRawData, with four variants. Their order matters for the same
// reason: the position becomes the kind in the results record.
inline std::vector<BlowfishSolanaStateChangeRawInfoDataUnionPtr> MakeSolanaRawData() {
  std::vector<BlowfishSolanaStateChangeRawInfoDataUnionPtr> out;
  out.push_back(BlowfishSolanaStateChangeRawInfoDataUnion::NewSolTransferData(
      BlowfishSOLTransferData::New(MakeBlowfishSolanaAsset(), MakeBlowfishSolanaDiff())));
  out.push_back(BlowfishSolanaStateChangeRawInfoDataUnion::NewSplTransferData(
      BlowfishSPLTransferData::New(MakeBlowfishSolanaAsset(), MakeBlowfishSolanaDiff(),
                                   "BrG44Hds")));
  out.push_back(BlowfishSolanaStateChangeRawInfoDataUnion::NewSplApprovalData(
      BlowfishSPLApprovalData::New("Deleg8", MakeBlowfishSolanaAsset(),
                                   MakeBlowfishSolanaDiff())));
  // The two authority records have different texts, s1 and w1 against s2 and w2, so the pair
  // cannot be swapped unnoticed.
  out.push_back(BlowfishSolanaStateChangeRawInfoDataUnion::NewSolStakeAuthorityChangeData(
      BlowfishSOLStakeAuthorityChangeData::New(
          "Stake1", BlowfishSolanaStakeAuthorities::New("s1", "w1"),
          BlowfishSolanaStakeAuthorities::New("s2", "w2"), MakeBlowfishSolanaAsset(), 42u)));
  return out;
}

// Built like the EVM results, but New takes the warnings before the error here, while the EVM
// record takes the error first. Mind this when copying code between the two.
inline BlowfishSolanaSimulationResultsPtr MakeBlowfishSolanaSimulationResults() {
  std::vector<BlowfishWarningPtr> warnings;
  warnings.push_back(MakeBlowfishWarning());
  std::vector<BlowfishSolanaStateChangePtr> changes;
  // Runs from 0 to 3 for the four variants, inside the accepted range of -1 to 4 for this kind.
  int32_t kind = 0;
  for (auto& data : MakeSolanaRawData()) {
    changes.push_back(BlowfishSolanaStateChange::New(
        "Change " + std::to_string(kind), BlowfishSuggestedColor::kDebit,
        BlowfishSolanaStateChangeRawInfo::New(static_cast<BlowfishSolanaRawInfoKind>(kind),
                                              std::move(data))));
    ++kind;
  }
  return BlowfishSolanaSimulationResults::New(
      BlowfishSuggestedAction::kBlock, std::move(warnings),
      BlowfishSolanaError::New(BlowfishSolanaErrorKind::kTransactionWouldExceedTotalAccountDataLimit,
                               "Too much data"),
      std::move(changes));
}

inline AuthInfoStatusPtr MakeAuthInfoStatus() {
  return AuthInfoStatus::New(true, false, "user-key-1", true);
}

// True and false alternate, so two neighbouring flags that traded places would change the record.
inline WalletInfoPtr MakeWalletInfo() {
  return WalletInfo::New(true, false, true, false, true, false, true, false);
}

// The map adds up to the total: 50000 and 20000 make 70000. The third number is negative to check
// that its sign survives.
inline BitcoinBalancePtr MakeBitcoinBalance() {
  BitcoinBalancePtr balance = BitcoinBalance::New(70000u, 50000u, -5000, std::map<std::string, uint64_t>{});
  balance->balances["bc1qa"] = 50000u;
  balance->balances["bc1qb"] = 20000u;
  return balance;
}

// One address holds the whole total of 60000. If entries are added, the total is not recomputed
// and has to be adjusted by hand.
inline ZCashBalancePtr MakeZCashBalance() {
  ZCashBalancePtr balance = ZCashBalance::New();
  balance->total_balance = 60000u;
  balance->balances["t1a"] = 60000u;
  return balance;
}

}  // namespace zelko_wallet::mojom::test

#endif  // COMPONENTS_TALVEX_WALLET_COMMON_ZELKO_WALLET_MOJOM_TEST_RECORDS_H_
