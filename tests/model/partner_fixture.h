#pragma once

#include "model/firm.h"
#include "services/cos_fixture.h"
#include "support/scripted_ui_seam.h"
#include "util/firm_config_scope.h"
#include "util/json.h"
#include "util/qstring_print.h"
#include "util/time_utils.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTest>

#include <optional>

// The partner models against the stand-in: a logged-in user who may change partners, a date
// format, two decimals for totals and discounts, two price levels, and scripted dialogs.
class PartnerFixture : public CosFixture
{
protected:
    void SetUp() override
    {
        CosFixture::SetUp();
        m_config.emplace(twoDecimalsIsoDates());
        TimeUtils::init();
        Firm::data = FirmData{};
        Firm::data.modifyTp = true;
        Firm::priceLevelList = {level(1, "零售价", "R"), level(2, "批发价", "S")};
        Firm::defaultPriceLevel = Firm::priceLevelList.first();
        ui.emplace();
    }

    void TearDown() override
    {
        ui.reset();
        Firm::data = FirmData{};
        Firm::priceLevelList.clear();
        Firm::defaultPriceLevel.reset();
        m_config.reset();
        CosFixture::TearDown();
    }

    static PriceLevelData level(qint64 id, const char *name, const char *type)
    {
        PriceLevelData p;
        p.firmId = 42;
        p.id = id;
        p.name = QString::fromUtf8(name);
        p.sys = false;
        p.type = QString::fromUtf8(type);
        return p;
    }

    // "METHOD path query body" of one request: the query as sent without the signing keys, the
    // body in the program's JSON form.
    static QString describe(const StandinServer::Request &r)
    {
        QStringList query;
        for (const auto &[k, v] : r.queryItems)
            if (k != QLatin1String("timestamp") && k != QLatin1String("sign"))
                query << k + '=' + v;
        QString out = r.method + ' ' + r.path;
        if (!query.isEmpty())
            out += ' ' + query.join('&');
        if (!r.body.isEmpty())
            out += ' ' + QString::fromStdString(writeJsonText(r.bodyJson()));
        return out;
    }

    // Every API request in arrival order, described.
    QStringList sent() const
    {
        QStringList out;
        for (const auto &r : server.requests())
            if (!r.path.startsWith(QLatin1String("cos/")))
                out << describe(r);
        return out;
    }

    // Waits for requests a call started without awaiting them.
    bool waitForRequests(qsizetype count)
    {
        return QTest::qWaitFor([&] { return server.requests().size() >= count; }, 5000);
    }

    static Json list(Json rows) { return ok(std::move(rows)); }

    std::optional<FirmConfigScope> m_config;
    std::optional<ScriptedUiSeam> ui;
};
