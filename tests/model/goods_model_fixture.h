#pragma once

#include "model/firm.h"
#include "services/cos_fixture.h"
#include "support/default_goods_setup.h"
#include "support/scripted_ui_seam.h"
#include "util/firm_config_scope.h"
#include "util/prefs.h"
#include "util/qstring_print.h"

#include <QTest>
#include <QUrlQuery>

#include <optional>

// A successful answer carrying data.
inline Json okAnswer(Json data = Json::object())
{
    return Json{{"retCode", 0}, {"msg", "ok"}, {"data", std::move(data)}};
}

// The real client against the stand-in (API and object store), a scripted UI seam and a
// logged-in firm with one default unit, class and price levels.
class GoodsModelFixture : public CosFixture
{
protected:
    void SetUp() override
    {
        CosFixture::SetUp();
        ui.emplace();
        Prefs::getInstance().remove(QStringLiteral("goodsListQuery"));

        Firm::data = FirmData{};
        Firm::data.modifyGoods = true;
        Firm::data.tradeId = 7;
        FirmDataConfig cfg;
        cfg.defaultPriceLevelId = 1;
        cfg.colorTypeName = QStringLiteral("颜色");
        cfg.sizeTypeName = QStringLiteral("尺码");
        cfg.openSn = false;
        cfg.openBatch = false;
        Firm::config = cfg;
        setSessionConfig(twoDecimalsIsoDates());

        setDefaultGoodsUnitAndClass();

        Firm::priceLevelList = {level(1, "S"), level(3, "P")};
        Firm::attrTypeList = {};
    }

    void TearDown() override
    {
        ui.reset();
        setSessionConfig(std::nullopt);
        Firm::data = FirmData{};
        Firm::config.reset();
        Firm::defaultUnit.reset();
        Firm::defaultGoodsClass.reset();
        Firm::priceLevelList = {};
        Firm::attrTypeList = {};
        Prefs::getInstance().remove(QStringLiteral("goodsListQuery"));
        CosFixture::TearDown();
    }

    static PriceLevelData level(qint64 id, const char *type)
    {
        PriceLevelData l;
        l.id = id;
        l.type = QString::fromLatin1(type);
        l.name = QStringLiteral("L%1").arg(id);
        return l;
    }

    // The query a request sent, in order, without the signing keys; every value as its text.
    static Json queryOf(const StandinServer::Request &r)
    {
        Json out = Json::object();
        for (const auto &[key, value] : r.queryItems)
            if (key != QLatin1String("timestamp") && key != QLatin1String("sign"))
                out[key.toStdString()] = value.toStdString();
        return out;
    }

    // The API requests, "METHOD path", without the object store's traffic.
    QStringList apiOrder() const
    {
        QStringList out;
        for (const QString &line : order())
            if (!line.endsWith(QLatin1String(" cos")) && !line.contains(QLatin1String("other/cos/")))
                out << line;
        return out;
    }

    StandinServer::Request only(const QString &path) const
    {
        const auto list = server.requestsTo(path);
        EXPECT_EQ(list.size(), 1) << path.toStdString();
        return list.isEmpty() ? StandinServer::Request{} : list.first();
    }

    QStringList toastTexts() const
    {
        QStringList out;
        for (const auto &t : ui->toasts)
            out << t.message;
        return out;
    }

    std::optional<ScriptedUiSeam> ui;
};
