/*
 * Serves canned totals and paged bill history for the sales and purchase detail pages, and gives
 * tests the helpers to open, read and close them. The server handlers registered in SetUp read the
 * fixture's fields at each request, so a test can change sizes, counts or failures between
 * requests and the next answer follows. One side value picks the paths, the JSON keys and the bill
 * types together. Members of the base are reached through this-> or Base:: because the base is a
 * template parameter.
 */
#pragma once

#include "forms/bill/common/screen_fixture.h"
#include "model/firm.h"
#include "model/goods_total_model.h"
#include "pages/report/goods/goods_pur_info_page.h"
#include "pages/report/goods/goods_sale_info_page.h"
#include "pages/report/report_page_support.h"
#include "support/test_paths.h"
#include "widgets/text/super_rich_text.h"

#include <QLabel>
#include <QUrl>

// The sales and purchase detail of goods 5 on the phone against the stand-in. The totals answer
// (or fail) with tpCount partners and backCount return bills; the history answers
// historySizes[page - 1] bills per page, numbered on from the pages before, bill 1 a return.
// Base is the layout: PhoneScreenFixture, or BillScreenFixture for the desktop.
template <class Base> class GoodsInfoDetailFixtureOn : public Base
{
protected:
    using Side = GoodsInfoDetailPage::Side;

    static QString infoPath(Side side)
    {
        return side == Side::sale ? QStringLiteral("report/goods_sale/info") : QStringLiteral("report/goods_pur/info");
    }
    static QString historyPath(Side side)
    {
        return side == Side::sale ? QStringLiteral("report/goods_sale/history")
                                  : QStringLiteral("report/goods_pur/history");
    }

    // The line total is derived, so 4 at 8 gives 32.
    static Json skuLine(const char *spec, const char *colour, const char *size, double qty, double price)
    {
        return Json{{"spec_name", spec}, {"color_name", colour}, {"size_name", size},
                    {"qty", qty},        {"price", price},       {"total", qty * price}};
    }

    // The figures agree with each other: the lines' 4 + 1 + 7 make the quantity 12, 12 at 8.5 is
    // 102, and the 3 returned at 8.5 are 25.5. Returns are positive here, whereas bills() sends
    // them negative. Only the sales side carries a profit.
    Json totalsOf(Side side) const
    {
        const std::string p = side == Side::sale ? "sale" : "pur";
        Json d{{p + "_qty", 12},
               {"price", 8.5},
               {p + "_total", 102},
               {p + "_count", 5},
               {"back_qty", 3},
               {"back_total", 25.5},
               {"back_count", backCount},
               {"tp_count", tpCount},
               {"tp_first", "A"},
               {"detail", Json::array({skuLine("红", "", "L", 4, 8), skuLine("蓝", "深", "", 1, 9),
                                       skuLine("白", "", "", 7, 8.5)})}};
        if (side == Side::sale)
            d["profit"] = 40;
        return d;
    }

    Json bills(Side side, qint64 first, int count) const
    {
        const bool sale = side == Side::sale;
        Json list = Json::array();
        for (int i = 0; i < count; ++i) {
            const qint64 id = first + i;
            // The return is tied to id 1, not to the position in the page, so only a page that
            // starts at bill 1 contains it. Its type is 5 for sales and 2 for purchases; the other
            // bills are 4 and 1.
            const bool back = id == 1;
            Json row{{"id", id},
                     {"type_id", back ? (sale ? 5 : 2) : (sale ? 4 : 1)},
                     {"date", "2024-05-02 10:00:00"},
                     {"tp_id", 3},
                     {"tp_name", "客户甲"},
                     {"qty", back ? -3 : 2},
                     {"total", back ? -25.5 : 17}};
            if (sale) {
                row["profit"] = back ? -6 : 4;
                row["summary"] = "整箱";
            }
            list.push_back(std::move(row));
        }
        return list;
    }

    void SetUp() override
    {
        Base::SetUp();
        // Firm::data is shared by all tests in the process, so the right is set anew for each one.
        Firm::data.viewCostPrice = true;
        // These are the four types that bills() hands out, so each row finds its configuration.
        for (const auto &[type, name] :
             {std::pair{1, "进货"}, std::pair{2, "进货退货"}, std::pair{4, "销售"}, std::pair{5, "销售退货"}}) {
            BillConfigData config = Base::billConfig(type, QString::fromUtf8(name));
            config.typeName = QString::fromUtf8(name);
            Firm::billConfigList[type] = config;
        }
        for (const Side side : {Side::sale, Side::purchase}) {
            this->server.on("GET", infoPath(side), [this, side](const StandinServer::Request &) {
                // The failure is reported by retCode in the JSON body.
                if (failTotals)
                    return StandinServer::Reply::json(Json{{"retCode", 500}, {"msg", "服务器忙"}});
                return StandinServer::Reply::json(ReportPageSupport::okAnswer(totalsOf(side)));
            });
            this->server.on("GET", historyPath(side), [this, side](const StandinServer::Request &r) {
                const int page = ReportPageSupport::query(r, "page").toInt();
                StandinServer::Reply reply =
                    failHistory ? StandinServer::Reply::json(Json{{"retCode", 500}, {"msg", "服务器忙"}})
                                : StandinServer::Reply::json(ReportPageSupport::okAnswer(billsOfPage(side, page)));
                // The hold works once: the flag is cleared as soon as one history reply has taken
                // it, whichever side asked and even if that reply is a failure. Later replies go
                // out at once until a test sets it again.
                reply.held = holdNextHistory;
                holdNextHistory = false;
                return reply;
            });
        }
        model = std::make_shared<GoodsTotalModel>();
        model->drawerData->begDate = QDateTime(QDate(2024, 5, 1), QTime(0, 0));
        model->drawerData->endDate = QDateTime(QDate(2024, 5, 31), QTime(23, 59, 59));
    }

    void TearDown() override
    {
        // Replies still held are let go while the server and the base fixture are in place.
        this->server.releaseHeld();
        Base::TearDown();
    }

    // With historySizes {30, 2}, page 2 has 30 bills before it and answers ids 31 and 32. A page
    // past the end, or a missing page number that reads as 0, answers an empty list.
    Json billsOfPage(Side side, int page) const
    {
        const int count = page >= 1 && page <= historySizes.size() ? historySizes[page - 1] : 0;
        int before = 0;
        for (int p = 1; p < page && p <= historySizes.size(); ++p)
            before += historySizes[p - 1];
        return bills(side, before + 1, count);
    }

    // The model handed out is the fixture's own, not a copy, so a test can look at the same
    // drawerData the page was given. Without it the page gets a null model.
    GoodsInfoDetailArgs args(bool withModel = true) const
    {
        return {.goodsId = 5,
                .goodsCode = QStringLiteral("G-005"),
                .goodsName = QStringLiteral("保温杯"),
                .photo = QStringLiteral("goods/5.png"),
                .model = withModel ? model : nullptr};
    }

    // The screen on top of the layout's navigator.
    static QWidget *top() { return Routes::inst().navigatorKey()->top(); }

    // Opens the page of the side and waits for its first history page.
    GoodsInfoDetailPage *open(Side side, const GoodsInfoDetailArgs &given)
    {
        if (side == Side::sale)
            (void)Routes::inst().to<GoodsSaleInfoPage>(given);
        else
            (void)Routes::inst().to<GoodsPurInfoPage>(given);
        GoodsInfoDetailPage *page = nullptr;
        // The cast fails while another screen is on top, so page is set only once the new one has
        // arrived. It may be null after a failed wait, so check it before use.
        EXPECT_EVENTUALLY((page = qobject_cast<GoodsInfoDetailPage *>(top())) && !page->busy() &&
                          !this->server.requestsTo(historyPath(side)).isEmpty());
        return page;
    }
    GoodsInfoDetailPage *open(Side side) { return open(side, args()); }

    // Closes the page on top and waits until it has left.
    void close(QWidget *page)
    {
        Routes::inst().back();
        // The pointer is only compared, never followed, so it does not matter if the page has been
        // deleted by then.
        EXPECT_EVENTUALLY(top() != page);
    }

    QList<StandinServer::Request> historyAsked(Side side) const { return this->server.requestsTo(historyPath(side)); }

    // The text of the shown widget of the name under `under` (markers kept), or "<none>".
    static QString textOf(QWidget *under, const QString &name)
    {
        // A null parent is accepted, so the result of a failed lookup can be passed straight in.
        if (!under)
            return QStringLiteral("<none>");
        // Rich texts are searched before plain labels, so they win when both carry the name.
        // Visibility is judged relative to the given parent, so a parent that is itself hidden
        // does not rule out its children.
        for (auto *t : under->findChildren<SuperRichText *>(name))
            if (t->isVisibleTo(under))
                return t->text();
        for (auto *l : under->findChildren<QLabel *>(name))
            if (l->isVisibleTo(under))
                return l->text();
        return QStringLiteral("<none>");
    }

    // Unlike textOf, this reads rich texts only, skips plain labels and needs a parent that is not
    // null.
    static QStringList texts(QWidget *under, const QString &name)
    {
        QStringList out;
        for (auto *t : under->findChildren<SuperRichText *>(name))
            if (t->isVisibleTo(under))
                out << t->text();
        return out;
    }

    // Keeps a picture of the phone window among the test artefacts.
    void picture(const QString &name) const { ReportPageSupport::keepPicture(this->root(), name); }

    // Builds the expected form of a highlighted value, since textOf and texts keep the markers:
    // "+5" becomes "┋+5┋".
    static QString marked(const QString &value) { return QStringLiteral("┋") + value + QStringLiteral("┋"); }

    bool failTotals = false;
    bool failHistory = false;
    bool holdNextHistory = false;
    qint64 tpCount = 3;
    double backCount = 2;
    // Entry 0 is page 1. The default is a single page of three bills, the first of them the
    // return.
    QList<int> historySizes{3};
    // Created in SetUp, with a period of May 2024 that covers the date of the bills.
    std::shared_ptr<GoodsTotalModel> model;
};

using GoodsInfoDetailFixture = GoodsInfoDetailFixtureOn<PhoneScreenFixture>;
