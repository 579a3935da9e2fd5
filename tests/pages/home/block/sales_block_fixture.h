#pragma once

#include "forms/bill/common/screen_fixture.h"
#include "forms/home/home_widget_fixture.h"
#include "util/firm_config_scope.h"
#include "widgets/picture_test_support.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QVBoxLayout>

// The firm of the sales blocks' tests: whole quantities, amounts with two decimals after "¥".
inline FirmConfigValues salesBlockMoney()
{
    return FirmConfigValues{.decimalQty = 0, .decimalTotal = 2, .zeroPadding = true, .currency = QStringLiteral("¥")};
}

// What w shows once the pending paints are done, kept as name.png when ERP_SHOT_DIR is set.
inline void settledShot(QWidget *w, const QString &name)
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    saveShot(*w, name);
}

// The charts of block made still at their final frame, so that a picture shows them whole.
inline void stillCharts(QWidget *block)
{
    for (QChartView *view : block->findChildren<QChartView *>()) {
        view->chart()->setAnimationOptions(QChart::NoAnimation);
        const QSize size = view->size();
        view->resize(size + QSize(1, 1));
        view->resize(size);
    }
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// A block as the phone's home column holds it: at the top of a page, its own height.
inline QWidget *phoneColumn(QWidget *block)
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(block);
    column->addStretch(1);
    return page;
}

// The query a request carried, as "key=value" in the order sent, without the signature parts.
inline QStringList salesBlockQuery(const StandinServer::Request &r)
{
    QStringList items;
    for (const auto &[key, value] : r.queryItems)
        if (key != QLatin1String("timestamp") && key != QLatin1String("sign"))
            items << key + u'=' + value;
    return items;
}

// The query of the one request sent to path; empty (and a failure) when there was not exactly one.
inline QStringList salesBlockOnlyQuery(const StandinServer &server, const QString &path)
{
    const auto sent = server.requestsTo(path);
    EXPECT_EQ(sent.size(), 1) << path.toStdString();
    return sent.size() == 1 ? salesBlockQuery(sent.front()) : QStringList();
}

// A sales block on the desktop's work area, with stand-ins for the report forms the blocks open
// (each under a module of its name the user may open). The firm shows amounts with two decimals
// after "¥".
class SalesBlockFixture : public HomeWidgetFixture
{
protected:
    void SetUp() override
    {
        HomeWidgetFixture::SetUp();
        m_money = std::make_unique<FirmConfigScope>(salesBlockMoney());
        qint64 id = 950;
        for (const char *name : {"SaleTrendForm", "PerformanceForm"}) {
            const QString route = QString::fromLatin1(name);
            addModule(++id, route, route, std::nullopt);
            Routes::routesList.insert(QLatin1Char('/') + route, [this, route](QWidget *, const QVariant &arguments) {
                auto *form = new QLabel(route);
                form->setObjectName(route);
                built.append({route, arguments, form});
                return form;
            });
        }
    }

    void TearDown() override
    {
        m_money.reset();
        HomeWidgetFixture::TearDown();
    }

    // The block in the block column's width, shown and laid out.
    template <class B> B *showBlock(B *block, int width = 340)
    {
        block->setFixedWidth(width);
        place(block);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        return block;
    }

    // The page the navigator shows on top (the desktop opens the block's pages there too).
    static QWidget *topPage() { return Routes::inst().navigatorKey()->top(); }

    std::unique_ptr<FirmConfigScope> m_money;
};

// A block in the phone layout against the stand-in, for the firm of salesBlockMoney().
class PhoneBlockFixture : public PhoneScreenFixture
{
protected:
    void SetUp() override
    {
        PhoneScreenFixture::SetUp();
        m_money = std::make_unique<FirmConfigScope>(salesBlockMoney());
    }

    void TearDown() override
    {
        m_money.reset();
        PhoneScreenFixture::TearDown();
    }

    // A new block at the top of the phone's home column, shown and laid out.
    template <class Block> Block *showBlock()
    {
        auto *block = new Block;
        (void)PageRoutes::inst().removeUntil(phoneColumn(block));
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        return block;
    }

    std::unique_ptr<FirmConfigScope> m_money;
};
