#include "app/demo_fixture.h"

#include "demo/demo_bills.h"
#include "forms/form_routes_list.h"
#include "entity/report/goods_jxc_list_entity.h"
#include "model/firm.h"
#include "model/goods_total_model.h"
#include "support/eventually.h"
#include "util/json_variant.h"
#include "widgets/grid/data_grid/manager/data_grid_state_manager.h"
#include "widgets/grid/form_grid.h"
#include "widgets/route/form_tab_controller.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>
#include <QTextItem>

namespace {

// A distinctive cost no seeded figure holds, and the price of a purchase price level. The level's
// name may show where its prices show masked.
const QString kCost = QStringLiteral("4321.98");
const QStringList kCostFigures{kCost, QStringLiteral("4,321.98"), QStringLiteral("3141.59"), QStringLiteral("3,141.59")};
const double kLevelPrice = 3141.59;

// Keeps every text painted on it: what a widget draws itself (charts, totals, grid cells) reaches
// the screen through here as it does through the window.
class TextRecorder : public QPaintDevice
{
public:
    explicit TextRecorder(QSize size) : m_size(size) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    QStringList texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 1;
        }
    }

private:
    struct Engine : QPaintEngine
    {
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
        void drawTextItem(const QPointF &, const QTextItem &item) override { texts << item.text(); }
        Type type() const override { return User; }
        QStringList texts;
    };
    QSize m_size;
    mutable Engine m_engine;
};

// The rows of an item view's model, with their children.
void modelTexts(const QAbstractItemModel *model, const QModelIndex &parent, QStringList &out)
{
    for (int r = 0; r < model->rowCount(parent); ++r)
        for (int c = 0; c < model->columnCount(parent); ++c) {
            const QModelIndex i = model->index(r, c, parent);
            out << model->data(i, Qt::DisplayRole).toString();
            if (c == 0 && model->hasChildren(i))
                modelTexts(model, i, out);
        }
}

// Every text the screen shows: what it paints, its fields' texts, the rows of its views and of
// its grids (those scrolled out of view included) with their column titles.
QStringList shownTexts(QWidget *screen)
{
    QStringList out;
    TextRecorder recorder(screen->size());
    screen->render(&recorder);
    out << recorder.texts();
    for (QWidget *w : screen->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(screen))
            continue;
        if (auto *l = qobject_cast<QLabel *>(w))
            out << l->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            out << b->text();
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            out << e->text() << e->placeholderText();
        else if (auto *t = qobject_cast<QTextEdit *>(w))
            out << t->toPlainText();
        else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
            out << p->toPlainText();
        else if (auto *box = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < box->count(); ++i)
                out << box->itemText(i);
        else if (auto *bar = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < bar->count(); ++i)
                out << bar->tabText(i);
        else if (auto *view = qobject_cast<QAbstractItemView *>(w); view && view->model())
            modelTexts(view->model(), view->rootIndex(), out);
        else if (auto *grid = qobject_cast<FormGrid *>(w); grid && grid->stateManager()) {
            const std::vector<DataColumnPtr> columns = grid->stateManager()->columnState().columns();
            for (const DataColumnPtr &c : columns)
                out << c->title;
            const std::vector<DataRowPtr> rows = grid->stateManager()->rowState().rows();
            for (int r = 0; r < int(rows.size()); ++r)
                for (const DataColumnPtr &c : columns) {
                    // A cell shows what its column's renderer makes of it, else its written value.
                    DataCell *cell = rows[r]->cellById(c->fieldId);
                    out << (c->renderer ? c->renderer({c.get(), r, rows[r].get(), cell}).text
                                        : c->formattedValueForDisplay(cell));
                }
        }
    }
    return out;
}

// The shown texts that carry the cost or the purchase level's name.
QStringList costTexts(const QStringList &texts)
{
    QStringList out;
    for (const QString &t : texts)
        for (const QString &figure : kCostFigures)
            if (t.contains(figure))
                out << t;
    out.removeDuplicates();
    return out;
}

// The rows shown by the screen's grids, -1 while it has none.
int gridRows(QWidget *screen)
{
    int rows = -1;
    for (FormGrid *grid : screen->findChildren<FormGrid *>())
        if (grid->isVisibleTo(screen) && grid->stateManager())
            rows = std::max(rows, int(grid->stateManager()->rowState().rows().size()));
    return rows;
}

// The screens that show prices, costs, profits or price levels, walked by a user with the cost
// right and without it, against the demo's admin answers, which carry every cost field in full.
class DemoCostWalkTest : public DemoFixture
{
protected:
    void SetUp() override
    {
        DemoFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(giveDistinctiveCosts());
    }

    // The first goods costs kCost: in its record, in its stock and in every bill line that keeps
    // its cost, and it holds kLevelPrice in a purchase level. Bought once more at kCost and sold
    // three times today, its purchase bill's total is kCost too.
    void giveDistinctiveCosts()
    {
        db().putRecord(QStringLiteral("price_level"), Json{{"firm_id", 1},
                                                           {"id", 4},
                                                           {"name", "进货底价"},
                                                           {"sys", false},
                                                           {"type", "P"},
                                                           {"track", false}});
        const std::optional<DemoBills::Saved> purchase = latestBill(1), sale = latestBill(4);
        ASSERT_TRUE(purchase && sale);
        std::optional<Json> record = db().record(QStringLiteral("goods"), kGoodsId);
        ASSERT_TRUE(record);
        Json goods = *record;
        goods["cost_price"] = kCost.toDouble();
        Json prices = goods.value("price", Json::array());
        for (const Json &p : goods.value("price", Json::array()))
            if (p.value("price_level_id", 0) == 1) {
                Json cost = p;
                cost["price_level_id"] = 4;
                cost["price"] = kLevelPrice;
                prices.push_back(cost);
            }
        goods["price"] = prices;
        db().putRecord(QStringLiteral("goods"), goods);
        db().exec(QStringLiteral("UPDATE stock SET cost = ? WHERE goods_id = ?"), {kCost.toDouble(), kGoodsId});
        for (DemoBills::Saved bill : DemoBills::savedBills(db())) {
            bool changed = false;
            for (Json &line : bill.doc["goods"])
                if (DemoBills::whole(line, "id") == kGoodsId)
                    for (Json &item : line["item_list"]) {
                        item["bill_cost_price"] = kCost.toDouble();
                        changed = true;
                    }
            if (changed)
                db().exec(QStringLiteral("UPDATE bill SET json = ? WHERE id = ?"),
                          {QString::fromStdString(bill.doc.dump()), bill.id});
        }
        ASSERT_NO_FATAL_FAILURE(m_purchaseId = saveOneLine(*purchase, goods, 1, kCost.toDouble()));
        // Sold three: the sale's cost amount is no distinctive figure (the phone stock ledger
        // shows a sale's amount to every user).
        ASSERT_NO_FATAL_FAILURE(m_saleId = saveOneLine(*sale, goods, 3, 5000));
    }

    std::optional<DemoBills::Saved> latestBill(qint64 type)
    {
        std::optional<DemoBills::Saved> latest;
        for (const DemoBills::Saved &b : DemoBills::savedBills(db()))
            if (b.typeId == type && b.status >= 1 && (!latest || b.id > latest->id))
                latest = b;
        return latest;
    }

    // A placed bill like the seeded one, of one line: qty of the goods at price, dated now and
    // paid nothing.
    qint64 saveOneLine(const DemoBills::Saved &like, const Json &goods, double qty, double price)
    {
        Json doc = like.doc;
        for (const char *key : {"id", "code", "bill_code"})
            doc.erase(key);
        const double total = qty * price;
        const Json spec = goods.value("unit_default_spec_id", Json(0));
        const Json item{{"spec_id", spec},        {"qty", qty},          {"price", price},
                        {"cart_price", price},    {"total", total},      {"cart_total", total},
                        {"round", 0.0},           {"discount", 1.0},     {"unit_rate", 1.0},
                        {"batchs", Json::array()}};
        doc["goods"] = Json::array({Json{{"id", goods["id"]},
                                         {"name", goods["name"]},
                                         {"code", goods["code"]},
                                         {"default_spec_id", spec},
                                         {"spec_count", 1},
                                         {"whse_id", 1},
                                         {"qty", qty},
                                         {"price", price},
                                         {"cart_price", price},
                                         {"total", total},
                                         {"cart_total", total},
                                         {"discount", 1.0},
                                         {"round", 0.0},
                                         {"item_list", Json::array({item})}}});
        doc["qty"] = qty;
        doc["total"] = total;
        doc["cart_total"] = total;
        doc["final_total"] = total;
        doc["subject"] = Json::array();
        doc["cash_money"] = 0;
        doc["date"] = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
        const DemoUser maker{1, 1, QString::fromLatin1(kAdmin), QStringLiteral("管理员"), true, Json::object()};
        const qint64 id = DemoBills::whole(DemoBills::saveBill(db(), doc, maker, true), "id");
        EXPECT_GT(id, 0);
        return id;
    }

    static constexpr qint64 kGoodsId = 1;
    qint64 m_purchaseId = 0, m_saleId = 0;

    static FormTabController &tabs() { return FormRoutes::formTabController(); }
    RouteNavigator *nav() const { return Routes::inst().navigatorKey(); }

    // Opens the desktop route with its arguments as a new tab and returns its content.
    QWidget *openTab(const QString &name, const QVariant &arguments)
    {
        for (const RouteEntry &entry : FormRouteList::pageRoutes()) {
            if (entry.path.mid(1) != name)
                continue;
            const int before = tabs().count();
            QWidget *form = entry.build(nav(), arguments);
            if (!form)
                return nullptr;
            FormRoutes::inst().newTab(form, name);
            EXPECT_EVENTUALLY(tabs().count() == before + 1 && tabs().selectedContent() &&
                              tabs().selectedContent()->isVisible());
            return tabs().selectedContent();
        }
        ADD_FAILURE() << "no route " << name.toStdString();
        return nullptr;
    }
};

} // namespace

// No cost figure or purchase level reaches a desktop screen without the cost right; with it, the
// screens that show costs show the very figure, so that the walk sees what it looks for.
TEST_F(DemoCostWalkTest, DesktopScreensShowNoCostWithoutTheRight)
{
    ASSERT_NO_FATAL_FAILURE(startAsAdmin());
    struct Screen
    {
        const char *route;
        QVariant arguments;
        bool showsCost; // with the right, the screen shows the goods' cost
    };
    const QList<Screen> screens{
        {"GoodsListForm", argumentMap({{"mall", 0}}), true},
        {"PriceLevelForm", {}, false},
        {"StockQueryForm", {}, true},
        {"BatchExpQueryForm", {}, false},
        {"StockTotalClassForm", {}, false},
        {"StockTrendForm", {}, false},
        {"StockAnalysisForm", {}, false},
        {"PriceTrackForm", {}, true},
        {"PriceTrackForm", argumentMap({{"goodsId", kGoodsId}}), true},
        {"BillListForm", {}, true},
        {"StatementListForm", argumentMap({{"tpType", 1}}), false},
        {"GoodsJxcListForm", {}, false},
        {"GoodsJxcInfoForm",
         argumentMap({{"record", QVariant::fromValue(GoodsJxcListData{.goodsId = kGoodsId})},
              {"model", QVariant::fromValue(std::make_shared<GoodsTotalModel>())}}),
         true},
        {"JxcDetailTotalForm", {}, true},
        {"GoodsTotalListForm", argumentMap({{"totalType", QStringLiteral("sale")}}), true},
        {"GoodsTotalListForm", argumentMap({{"totalType", QStringLiteral("purchase")}}), true},
        {"GoodsTotalInfoForm", argumentMap({{"totalType", QStringLiteral("销售")}, {"goodsId", kGoodsId}}), false},
        {"GoodsTotalInfoForm", argumentMap({{"totalType", QStringLiteral("进货")}, {"goodsId", kGoodsId}}), true},
        {"GoodsTotalClassForm", argumentMap({{"totalType", QStringLiteral("sale")}}), false},
        {"GoodsTotalClassForm", argumentMap({{"totalType", QStringLiteral("purchase")}}), false},
        {"BillTotalForm", argumentMap({{"typeId", 1}}), false},
        {"BillTotalForm", argumentMap({{"typeId", 4}}), false},
        {"OrderTotalForm", argumentMap({{"typeId", 7}}), false},
        {"OverallTotalForm", {}, false},
        {"CustTotalListForm", {}, false},
        {"PerformanceForm", {}, false},
        {"SaleTrendForm", {}, false},
        {"FinanceForm", argumentMap({{"title", QStringLiteral("利润表")}}), false},
        {"GoodsBillForm", argumentMap({{"typeId", 1}, {"billId", m_purchaseId}}), true},
        {"GoodsBillForm", argumentMap({{"typeId", 4}, {"billId", m_saleId}}), false},
        {"ComboGoodsListForm", {}, false},
    };
    QHash<int, int> rowsWithRight;
    for (const bool right : {true, false}) {
        SCOPED_TRACE(right ? "with the cost right" : "without the cost right");
        Firm::data.viewCostPrice = right;
        for (int i = 0; i < screens.size(); ++i) {
            const Screen &s = screens[i];
            const QString route = QString::fromLatin1(s.route);
            SCOPED_TRACE(route.toStdString() + " " + s.arguments.toMap().values().value(0).toString().toStdString());
            QWidget *content = openTab(route, s.arguments);
            ASSERT_NE(content, nullptr);
            if (right) {
                // Loaded: its grids hold what the service answered.
                EXPECT_EVENTUALLY(gridRows(content) > 0);
                if (s.showsCost)
                    EXPECT_EVENTUALLY(!costTexts(shownTexts(content)).isEmpty());
                rowsWithRight[i] = gridRows(content);
            } else {
                EXPECT_EVENTUALLY(gridRows(content) == rowsWithRight.value(i));
                const QStringList leaks = costTexts(shownTexts(content));
                EXPECT_TRUE(leaks.isEmpty()) << leaks.join(u'|').toStdString();
                shot(content, QStringLiteral("demo_cost_walk_%1_%2").arg(route).arg(i));
            }
            tabs().removeAt(tabs().count() - 1);
            QApplication::processEvents();
        }
    }
}

// The phone pages of goods, stock, purchases and sales: no cost figure without the right, and
// with it the figure on the pages that show costs.
TEST_F(DemoCostWalkTest, PhonePagesShowNoCostWithoutTheRight)
{
    ASSERT_NO_FATAL_FAILURE(logInPhone(QString::fromLatin1(kAdmin), QString::fromLatin1(kPassword)));
    struct Page
    {
        const char *route;
        QVariantMap arguments;
        bool showsCost;
        QString shows; // a text the page shows once it has loaded
    };
    const QString code = QString::fromStdString(db().record(QStringLiteral("goods"), kGoodsId)->value("code", ""));
    const QVariantMap ofGoods{{QStringLiteral("goodsId"), kGoodsId}};
    const QList<Page> pages{
        {"GoodsInfoPage", ofGoods, true, code},
        {"StockQueryInfoPage", {{QStringLiteral("goodsId"), kGoodsId}, {QStringLiteral("whseId"), 0}}, true, code},
        {"PriceTrackPage", ofGoods, true, QStringLiteral("最近折扣")},
        {"BillInfoPage", {{QStringLiteral("typeId"), 1}, {QStringLiteral("billId"), m_purchaseId}}, true, code},
        {"BillInfoPage", {{QStringLiteral("typeId"), 4}, {QStringLiteral("billId"), m_saleId}}, false, code},
    };
    QWidget *home = top();
    ASSERT_NE(home, nullptr);
    for (const bool right : {true, false}) {
        SCOPED_TRACE(right ? "with the cost right" : "without the cost right");
        Firm::data.viewCostPrice = right;
        for (int i = 0; i < pages.size(); ++i) {
            const Page &p = pages[i];
            SCOPED_TRACE(p.route);
            (void)Routes::inst().toNamed(QString::fromLatin1(p.route), p.arguments);
            QWidget *page = nullptr;
            EXPECT_EVENTUALLY((page = top()) != home && page && page->isVisible() &&
                              shownTexts(page).join(u'|').contains(p.shows));
            ASSERT_NE(page, home);
            if (right && p.showsCost)
                EXPECT_EVENTUALLY(!costTexts(shownTexts(page)).isEmpty());
            if (!right) {
                const QStringList leaks = costTexts(shownTexts(page));
                EXPECT_TRUE(leaks.isEmpty()) << leaks.join(u'|').toStdString();
                shot(page->window(), QStringLiteral("demo_cost_walk_phone_%1_%2").arg(QLatin1String(p.route)).arg(i));
            }
            Routes::inst().back(QVariant());
            EXPECT_EVENTUALLY(top() == home);
        }
    }
}
