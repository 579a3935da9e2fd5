#pragma once

#include "model/base_field.h"
#include "model/firm.h"
#include "network/http_fixture.h"
#include "support/scripted_ui_seam.h"
#include "util/language.h"
#include "util/session.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

// The real client against the stand-in, with the login state back at its initial values and
// scripted dialogs. `seam` records toasts and answers dialogs.
class ModelFixture : public HttpFixture
{
protected:
    void SetUp() override
    {
        HttpFixture::SetUp();
        resetFirm();
        seam = std::make_unique<ScriptedUiSeam>();
    }

    void TearDown() override
    {
        http().setRequestObserver({});
        seam.reset();
        resetFirm();
        // The holder's loaders wrote the session; other suites expect it not loaded.
        setSession(Session{});
        Language::hooks() = LanguageHooks{};
        HttpFixture::TearDown();
    }

    static void resetFirm()
    {
        Firm::data = FirmData{};
        Firm::config.reset();
        Firm::mallConfig.reset();
        Firm::receiptConfig.reset();
        Firm::billConfigList.clear();
        Firm::moduleList = ModuleMap();
        Firm::helpList.clear();
        Firm::warehouseList.clear();
        Firm::priceLevelList.clear();
        Firm::defaultPriceLevel.reset();
        Firm::attrTypeList.clear();
        Firm::tradeList.clear();
        Firm::blockList.clear();
        Firm::defaultCustomer.reset();
        Firm::defaultSupplier.reset();
        Firm::defaultWarehouse.reset();
        Firm::defaultOwner.reset();
        Firm::defaultUnit.reset();
        Firm::defaultGoodsClass.reset();
        BaseField::resetForTest();
    }

    // The query a request carried, as "key=value" in the order sent, without the signature parts.
    static QStringList queryOf(const StandinServer::Request &r)
    {
        QStringList items;
        for (const auto &[key, value] : r.queryItems) {
            if (key != QLatin1String("timestamp") && key != QLatin1String("sign"))
                items << key + u'=' + value;
        }
        return items;
    }

    // The single request sent to a path.
    StandinServer::Request onlyRequest(const QString &path)
    {
        const auto sent = server.requestsTo(path);
        EXPECT_EQ(sent.size(), 1) << path.toStdString();
        return sent.isEmpty() ? StandinServer::Request{} : sent.front();
    }

    // Lets loaders that were started without being awaited finish.
    void settle(int requestCount)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.requests().size() >= requestCount; }, 5000));
        // Their answers are handled once the replies have been read.
        for (int i = 0; i < 20; ++i)
            QTest::qWait(5);
    }

    QStringList toastTexts() const
    {
        QStringList texts;
        for (const auto &t : seam->toasts)
            texts << t.message;
        return texts;
    }

    std::unique_ptr<ScriptedUiSeam> seam;
};
