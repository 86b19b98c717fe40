/*
 * Checks that codes keep their numbers and names, and that sample codes fall into the right error
 * classes.
 */
#include "net/base/net_errors.h"

#include "gtest/gtest.h"

namespace net {
namespace {

TEST(NetErrorsTest, CodesHaveNames) {
  EXPECT_EQ(-12, ERR_INSUFFICIENT_RESOURCES);
  EXPECT_EQ(-7, ERR_TIMED_OUT);
  EXPECT_EQ("net::OK", ErrorToString(OK));
  EXPECT_EQ("net::ERR_INSUFFICIENT_RESOURCES", ErrorToString(ERR_INSUFFICIENT_RESOURCES));
  EXPECT_EQ("ERR_TIMED_OUT", ErrorToShortString(-7));
  EXPECT_EQ("ERR_HTTP_RESPONSE_CODE_FAILURE", ErrorToShortString(-379));
  // Values outside the list, negative or positive, leave the switch and get the fallback name.
  EXPECT_EQ("net::<unknown>", ErrorToString(-99999));
  EXPECT_EQ("<unknown>", ErrorToShortString(5));
}

TEST(NetErrorsTest, Classification) {
  EXPECT_TRUE(IsCertificateError(ERR_CERT_DATE_INVALID));
  // ERR_CERT_END bounds the range and is not itself a certificate error.
  EXPECT_FALSE(IsCertificateError(ERR_CERT_END));
  EXPECT_FALSE(IsCertificateError(ERR_TIMED_OUT));
  EXPECT_TRUE(IsRequestRetriableError(ERR_NETWORK_CHANGED));
  EXPECT_FALSE(IsRequestRetriableError(ERR_NAME_NOT_RESOLVED));
}

}  // namespace
}  // namespace net
