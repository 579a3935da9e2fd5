#pragma once

#include "support/standin_server.h"

#include <QString>

// The stand-in's own check of a request signature, written apart from the client's signer: it
// takes the query as it arrived and each top-level body value as the raw text that was sent
// (a null value counts as two double quotes), sorts the parts by UTF-16 code units, appends
// the constant and compares the upper-case MD5 with the request's "sign".
namespace SignatureCheck {

// The signature the request should carry.
QString expected(const StandinServer::Request &request, const QString &constant);
bool matches(const StandinServer::Request &request, const QString &constant);

// A gate for StandinServer::setGate that refuses a request with a missing or wrong signature
// with HTTP 403 and {"retCode": -403, "msg": "sign error"}.
std::function<std::optional<StandinServer::Reply>(const StandinServer::Request &)> gate(const QString &constant);

} // namespace SignatureCheck
