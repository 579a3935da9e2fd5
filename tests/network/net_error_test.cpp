/*
 * Checks how a failed HTTP request turns into the code and message of a NetError. The
 * parameterized cases go through ExceptionHandle::handleException, while the last test asks
 * errorFor directly for a code.
 */
#include "network/net_error.h"

#include <gtest/gtest.h>

struct MapCase
{
    const char *name;
    HttpFailure::Kind kind;
    HttpFailure::Cause cause;
    int code;
    const char *msg;
};

// gtest finds this overload by argument-dependent lookup and prints the row's name instead of its
// raw bytes.
void PrintTo(const MapCase &c, std::ostream *os)
{
    *os << c.name;
}

class NetErrorMap : public ::testing::TestWithParam<MapCase>
{
};

TEST_P(NetErrorMap, GivesTheTableRow)
{
    const MapCase &c = GetParam();
    // The last two members stay empty, so kind and cause alone must decide the result.
    const NetError e = ExceptionHandle::handleException(HttpFailure{c.kind, c.cause, {}, {}});
    EXPECT_EQ(e.code, c.code);
    EXPECT_EQ(e.msg, QString::fromUtf8(c.msg));
}

using K = HttpFailure::Kind;
using C = HttpFailure::Cause;
// Under Unknown the cause decides: Socket gives -1002 there, while ConnectionError with the same
// cause gives -1003.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetErrorMap,
    ::testing::Values(
        MapCase{"ConnectTimeout", K::ConnectTimeout, C::None, -1004, "连接超时！请返回重试"},
        MapCase{"SendTimeout", K::SendTimeout, C::None, -1005, "请求超时！请返回重试"},
        MapCase{"ReceiveTimeout", K::ReceiveTimeout, C::None, -1006, "响应超时！"},
        MapCase{"Cancelled", K::Cancelled, C::None, -1007, "取消请求"},
        MapCase{"ConnectionError", K::ConnectionError, C::Socket, -1003, "服务器维护或网络不通，请稍后重试！"},
        MapCase{"UnknownWrappingSocket", K::Unknown, C::Socket, -1002, "网络异常或服务器访问失败！"},
        MapCase{"UnknownWrappingFormat", K::Unknown, C::Format, -1001, "数据解析错误！"},
        MapCase{"UnknownWrappingProtocol", K::Unknown, C::Protocol, -1003, "服务器维护或网络不通，请稍后重试！"},
        MapCase{"UnknownWrappingNothing", K::Unknown, C::None, -9999, "未知异常"},
        MapCase{"BadResponse", K::BadResponse, C::None, -9999, "未知异常"},
        MapCase{"BadCertificate", K::BadCertificate, C::Other, -9999, "未知异常"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NetErrorTest, UnlistedCodeFallsBackToUnknown)
{
    // -1000 has its own message though no case above yields it; -42 has no row and becomes -9999.
    EXPECT_EQ(ExceptionHandle::errorFor(-1000).msg, QString::fromUtf8("网络异常，请检查你的网络！"));
    EXPECT_EQ(ExceptionHandle::errorFor(-42).code, -9999);
}
