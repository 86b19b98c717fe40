// Every interface of zelko_shields.mojom against arbitrary messages: what a
// compromised renderer or panel page could send.
#include <cstddef>
#include <cstdint>

#include "components/talvex_shields/core/common/zelko_shields.mojom.h"
#include "mojo/public/cpp/test_support/interface_fuzzing.h"

// Gives the same bytes to eight interfaces in turn, so a single corpus serves them all: a seed
// written for DataHandler is also tried as a message of the other seven. A new interface is
// covered only once it has its own line here.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace m = zelko_shields::mojom;
  mojo::test::FuzzInterfaceMessage<m::ZelkoShieldsHost>(data, size);
  mojo::test::FuzzInterfaceMessage<m::ZelkoShields>(data, size);
  mojo::test::FuzzInterfaceMessage<m::PanelHandlerFactory>(data, size);
  mojo::test::FuzzInterfaceMessage<m::PanelHandler>(data, size);
  mojo::test::FuzzInterfaceMessage<m::DataHandler>(data, size);
  mojo::test::FuzzInterfaceMessage<m::UIHandler>(data, size);
  mojo::test::FuzzInterfaceMessage<m::CookieListOptInPageHandlerFactory>(data, size);
  mojo::test::FuzzInterfaceMessage<m::CookieListOptInPageHandler>(data, size);
  return 0;
}
