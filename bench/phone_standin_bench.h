#pragma once

#include "print_bench_data.h"

#include "model/firm.h"
#include "network/deploy_config.h"
#include "network/http_utils.h"
#include "support/standin_server.h"
#include "util/device_utils.h"
#include "util/env.h"

// A phone-layout program against the local stand-in of the API: a deployment key, the firm's
// number formats, a logged-in firm and the client pointed at the stand-in, which keeps no record of
// its requests. The caller registers the answers and deletes the stand-in at the end.
inline StandinServer *startPhoneStandin()
{
    DeployConfig config;
    config.signKey = config.aesKey = config.aesIv = QStringLiteral("0123456789abcdef");
    DeployConfig::install(config);
    setUpPrintSession();
    DeviceUtils::setDesktopForTest(false);
    ENV::desktopMode = false;
    FirmData data;
    data.firmName = QStringLiteral("测试商行");
    data.userName = QStringLiteral("张三");
    Firm::data = data;

    auto *server = new StandinServer;
    if (!server->start())
        qFatal("the stand-in server did not start");
    server->setPathPrefix(QStringLiteral("globle_zone/v1/"));
    HttpUtils::instance().setBaseUrl(server->root(QStringLiteral("globle_zone/v1/")));
    server->setRecording(false);
    return server;
}
