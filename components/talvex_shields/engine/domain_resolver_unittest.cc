/*
 * Checks page-URL parsing with a simple resolver passed in by hand, then the process-wide
 * installation of a resolver. The parsing part runs a table of inputs against the expected host
 * and registrable-domain text, and does not depend on what is installed. The installation part
 * touches state that the whole process shares and that cannot be undone, so it accepts either
 * outcome of the first attempt and checks what must hold after it.
 */
#include "components/talvex_shields/engine/domain_resolver.h"

#include <gtest/gtest.h>

namespace adblock {
namespace {

// Takes the last two labels as the registrable domain.
class LastTwoLabels : public DomainResolver {
 public:
  DomainRange GetHostDomain(std::string_view host) const override {
    const size_t last = host.rfind('.');
    // Without a dot, or with its only dot in front, the host gets the empty range at its end:
    // "localhost" gives {9, 9}. Testing for 0 also keeps `last - 1` below from wrapping around.
    if (last == std::string_view::npos || last == 0) {
      return {static_cast<uint32_t>(host.size()), static_cast<uint32_t>(host.size())};
    }
    const size_t before = host.rfind('.', last - 1);
    // In "a.b.example.com" the last dot is at 11 and the one before it at 3, so the range is 4 to
    // 15. With a single dot the whole host is the domain.
    const uint32_t start = before == std::string_view::npos ? 0 : before + 1;
    return {start, static_cast<uint32_t>(host.size())};
  }
};

TEST(DomainResolverTest, ParsePageUrl) {
  LastTwoLabels resolver;
  const struct {
    const char* input;
    const char* host;   // nullptr: nothing
    const char* domain;
  } cases[] = {
      {"https://a.b.Example.COM/path?q#f", "a.b.example.com", "example.com"},
      {"  HTTP://user:pw@x.example:8080/p ", "x.example", "x.example"},
      {"https:\\\\x.example\\p", "x.example", "x.example"},
      {"https://b\xC3\xBC" "cher.de/", "xn--bcher-kva.de", "xn--bcher-kva.de"},
      {"http://0x7f.1/", "127.0.0.1", "0.1"},
      {"http://192.168.0.1/", "192.168.0.1", "0.1"},
      {"http://localhost/", "localhost", ""},
      {"custom://Host.X/p", "Host.X", "Host.X"},
      {"about:blank", "", ""},
      {"file:///etc/passwd", nullptr, nullptr},
      {"no scheme", nullptr, nullptr},
      {"1http://x/", nullptr, nullptr},
      {"https://", nullptr, nullptr},
      {"https://x.example:80a/", nullptr, nullptr},
      {"https://a b.example/", nullptr, nullptr},
      {"http://999.1.1.1/", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    std::optional<ParsedPageUrl> parsed = parse_page_url(c.input, &resolver);
    if (!c.host) {
      EXPECT_FALSE(parsed);
      continue;
    }
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->host(), c.host);
    EXPECT_EQ(parsed->domain_text(), c.domain);
  }
  // `url` holds the serialization, not the input: scheme and host come out in lower case.
  EXPECT_EQ(parse_page_url("HTTPS://X.example/a?b", &resolver)->url, "https://x.example/a?b");
}

TEST(DomainResolverTest, InstalledOnce) {
  auto first = std::make_unique<LastTwoLabels>();
  const DomainResolver* first_address = first.get();
  // Another test binary component may have installed one already; either
  // way a second installation hands its argument back.
  std::unique_ptr<DomainResolver> rest = install_domain_resolver(std::move(first));
  const DomainResolver* installed = installed_domain_resolver();
  ASSERT_TRUE(installed);
  if (!rest) {
    EXPECT_EQ(installed, first_address);
  }
  auto second = std::make_unique<LastTwoLabels>();
  const DomainResolver* second_address = second.get();
  std::unique_ptr<DomainResolver> back = install_domain_resolver(std::move(second));
  EXPECT_EQ(back.get(), second_address);
  EXPECT_EQ(installed_domain_resolver(), installed);
}

}  // namespace
}  // namespace adblock
