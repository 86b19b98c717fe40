// Every interface of zelko_wallet.mojom against arbitrary messages: what a
// compromised renderer, wallet page or utility process could send.
#include <cstddef>
#include <cstdint>

#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "components/talvex_wallet/common/zelko_wallet_utils.mojom.h"
#include "mojo/public/cpp/test_support/interface_fuzzing.h"

// The comma fold calls the interface fuzzer once per type argument, left to right, and hands each
// call the same bytes, so one input is tried as a message for each listed interface.
template <typename... Interfaces>
void FuzzAll(const uint8_t* data, size_t size) {
  (mojo::test::FuzzInterfaceMessage<Interfaces>(data, size), ...);
}

// Returning 0 is what libFuzzer expects of a normal run; a finding shows up as a crash or
// sanitizer report instead.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace m = zelko_wallet::mojom;
  // The list is kept by hand. An interface added to the module gets no coverage from this target
  // until its name is added here.
  FuzzAll<m::EventsListener, m::SolanaEventsListener, m::EthereumProvider, m::SolanaProvider,
          m::ZelkoWalletPinServiceObserver, m::WalletPinService, m::WalletAutoPinServiceObserver,
          m::WalletAutoPinService, m::PanelHandlerFactory, m::PageHandlerFactory,
          m::PanelHandler, m::PageHandler, m::WalletHandler, m::Page, m::KeyringServiceObserver,
          m::KeyringService, m::BlockchainRegistry, m::AssetRatioService, m::SwapService,
          m::IpfsService, m::JsonRpcServiceObserver, m::JsonRpcService,
          m::BitcoinWalletService, m::ZCashWalletService, m::TxServiceObserver, m::TxService,
          m::EthTxManagerProxy, m::SolanaTxManagerProxy, m::FilTxManagerProxy,
          m::ZelkoWalletServiceObserver, m::ZelkoWalletServiceTokenObserver,
          m::ZelkoWalletService, m::ZelkoWalletP3A, m::SimulationService, m::ZCashDecoder,
          m::ZelkoWalletUtilsService>(data, size);
  return 0;
}
