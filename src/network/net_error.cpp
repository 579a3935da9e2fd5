/*
 * Turns a transport failure into the code and message to report. A failure kind with its own code
 * decides alone; otherwise the wrapped cause picks the code. The message then comes from a table
 * that is built on first use and shared by later lookups.
 */
#include "network/net_error.h"

#include <QHash>

namespace {

// Messages are fixed when the table is first used, as the failures of one run read alike.
const QHash<int, NetError> &errorMap()
{
    static const QHash<int, NetError> map = [] {
        QHash<int, NetError> m;
        auto add = [&m](int code, const char *text) { m.insert(code, NetError{code, QString::fromUtf8(text)}); };
        add(-1000, "网络异常，请检查你的网络！");
        add(-1001, "数据解析错误！");
        add(-1002, "网络异常或服务器访问失败！");
        add(-1003, "服务器维护或网络不通，请稍后重试！");
        add(-1004, "连接超时！请返回重试");
        add(-1005, "请求超时！请返回重试");
        add(-1006, "响应超时！");
        add(-1007, "取消请求");
        add(-9999, "未知异常");
        return m;
    }();
    return map;
}

// Consulted only when errorCode gives 0. BadCertificate with Cause::None, for example, ends at
// -9999.
int causeCode(HttpFailure::Cause cause)
{
    switch (cause) {
    case HttpFailure::Cause::Format:
        return -1001;
    case HttpFailure::Cause::Protocol:
        return -1003;
    case HttpFailure::Cause::Socket:
        return -1002;
    case HttpFailure::Cause::Other:
    case HttpFailure::Cause::None:
        break;
    }
    return -9999;
}

} // namespace

namespace ExceptionHandle {

int errorCode(HttpFailure::Kind kind)
{
    switch (kind) {
    case HttpFailure::Kind::ConnectTimeout:
        return -1004;
    case HttpFailure::Kind::SendTimeout:
        return -1005;
    case HttpFailure::Kind::ReceiveTimeout:
        return -1006;
    case HttpFailure::Kind::Cancelled:
        return -1007;
    case HttpFailure::Kind::ConnectionError:
        return -1003;
    case HttpFailure::Kind::BadCertificate:
    case HttpFailure::Kind::BadResponse:
    case HttpFailure::Kind::Unknown:
        break;
    }
    // 0 can mean "no code" because every code in the table is negative.
    return 0;
}

NetError errorFor(int code)
{
    const auto &m = errorMap();
    auto it = m.constFind(code);
    // The -9999 row must stay in the table: without it value() would give a default NetError,
    // whose message is empty.
    return it != m.constEnd() ? *it : m.value(-9999);
}

NetError handleException(const HttpFailure &failure)
{
    const int code = errorCode(failure.kind);
    // ConnectionError wrapping Socket reports -1003, not -1002, since the kind goes first.
    return errorFor(code != 0 ? code : causeCode(failure.cause));
}

} // namespace ExceptionHandle
