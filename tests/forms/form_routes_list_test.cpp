/*
 * Checks the table that turns a route path and a bag of arguments into a form widget. A list of
 * expected lines is walked side by side with the real table, so position links a path to its
 * arguments and to the check run on the built form. Some tests call a table entry's builder
 * directly to see which arguments it accepts, while others go through the routers and look at the
 * resulting tabs and toasts. The route list is shared static state: the fixture installs it after
 * the base setup and empties it before the base teardown.
 */
#include "bill/bill_form_fixture.h"

#include "forms/base/attr/attr_list_form.h"
#include "forms/base/combo/combo_goods_list_form.h"
#include "forms/base/excel/excel_forms.h"
#include "forms/base/owner/owner_list_form.h"
#include "forms/base/sku/sku_list_form.h"
#include "forms/base/sku/unit_list_form.h"
#include "forms/base/subject/shop_list_form.h"
#include "forms/base/subject/subject_list_form.h"
#include "forms/base/warehouse/warehouse_list_form.h"
#include "forms/bill/bill_list_form.h"
#include "forms/form_routes_list.h"
#include "forms/goods/goods_class_list_form.h"
#include "forms/goods/goods_list_form.h"
#include "forms/goods/service_goods_list_form.h"
#include "forms/report/bill/account_detail_total_form.h"
#include "forms/report/bill/bill_total_form.h"
#include "forms/report/bill/jxc_detail_total_form.h"
#include "forms/report/bill/order_total_form.h"
#include "forms/report/bill/overall_total_form.h"
#include "forms/report/customer/cust_total_list_form.h"
#include "forms/report/customer/customer_trend_form.h"
#include "forms/report/finance/account_balance_form.h"
#include "forms/report/finance/finance_cash_form.h"
#include "forms/report/finance/finance_detail_form.h"
#include "forms/report/finance/finance_form.h"
#include "forms/report/finance/sale_trend_form.h"
#include "forms/report/goods/goods_jxc_analysis_form.h"
#include "forms/report/goods/goods_jxc_info_form.h"
#include "forms/report/goods/goods_jxc_list_form.h"
#include "forms/report/goods/goods_total_class_form.h"
#include "forms/report/goods/goods_total_info_form.h"
#include "forms/report/goods/goods_total_list_form.h"
#include "forms/report/owner/performance_form.h"
#include "forms/report/statement/expire_statement_forms.h"
#include "forms/report/statement/statement_list_form.h"
#include "forms/report/stock/batch_exp_query_form.h"
#include "forms/report/stock/sn_track_form.h"
#include "forms/report/stock/stock_class_form.h"
#include "forms/report/stock/stock_query_form.h"
#include "forms/report/stock/stock_trend_form.h"
#include "forms/report/stock/stock_warn_list_form.h"
#include "sys_routes.h"
#include "widgets/screen/pending_screen.h"

#include <gtest/gtest.h>

#include <QSet>

#include <functional>

namespace {

// Toasts are matched against this text as a whole, so it has to equal the router's message
// character for character.
const QString kNotFound = QStringLiteral("模块没有找到或不支持在此处使用");

// Carries out the pending deleteLater() calls of all objects. A plain processEvents() outside a
// running event loop leaves such deletions queued, so objects dropped by one form could outlive
// the test.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One line of the table as opened by name: its path, arguments it opens with, and what the form
// must then hold of them (nothing to check for most).
struct Line
{
    // Written with its leading slash. The class name expected of the form is this text without the
    // first character.
    const char *path;
    QVariantMap arguments;
    // May be empty, and calling an empty std::function throws, so the loop tests it before the
    // call.
    std::function<void(QWidget *)> check;
};

// Turns a check written for one form class into one that takes any widget, so that checks for
// different classes fit in the same list. Form has to be spelled out at the call, because it can't
// be deduced from a lambda.
template <class Form> std::function<void(QWidget *)> holds(std::function<void(const Form &)> expect)
{
    // The check is captured by copy because the returned function is stored in a Line and runs
    // long after this call has ended.
    return [expect](QWidget *w) {
        const auto *form = qobject_cast<const Form *>(w);
        // A widget of another class casts to null. The assertion then leaves only this lambda, so
        // the typed check is skipped while the caller's loop goes on to the next line.
        ASSERT_NE(form, nullptr);
        expect(*form);
    };
}

// The order matters: entry i is compared with entry i of the route table. A route added to the
// table needs a line at the same place here, and the fixed count in the test has to follow.
QList<Line> tableLines()
{
    // Stores the number as a 64-bit integer, whereas the maps written out below with plain
    // literals such as 9 hold an int. Between them the lines cover both integer kinds.
    const auto typeId = [](qint64 t) { return QVariantMap{{QStringLiteral("typeId"), t}}; };
    const auto text = [](const char *key, const QString &value) {
        return QVariantMap{{QString::fromLatin1(key), value}};
    };
    // An empty pair of braces in the second place is an empty map, not an invalid QVariant.
    // Opening with no map at all is tried separately among the argument cases.
    return {
        {"/notfound", {}, {}},
        {"/GoodsListForm", {{QStringLiteral("mall"), 1}}, holds<GoodsListForm>([](const GoodsListForm &f) {
             EXPECT_EQ(f.mall(), 1);
         })},
        {"/WarehouseListForm", {}, {}},
        {"/SupplierListForm", {}, {}},
        {"/CustomerListForm", {}, {}},
        {"/GoodsClassListForm", {}, {}},
        {"/UnitListForm", {}, {}},
        {"/SkuListForm", typeId(3), holds<SkuListForm>([](const SkuListForm &f) { EXPECT_EQ(f.typeId(), 3); })},
        {"/AttrListForm", {}, {}},
        {"/PriceLevelForm", {}, {}},
        {"/ShopListForm", {}, {}},
        {"/SubjectListForm",
         {{QStringLiteral("parCode"), QStringLiteral("6003")}, {QStringLiteral("title"), QStringLiteral("收入科目")}},
         holds<SubjectListForm>([](const SubjectListForm &f) {
             EXPECT_EQ(f.parCode(), QStringLiteral("6003"));
             EXPECT_EQ(f.pageTitle(), QStringLiteral("收入科目"));
             // Has to be an assertion, since the next line reads index 3: with a shorter column
             // list the lambda ends here instead of reading past the end.
             ASSERT_EQ(f.tabCols().size(), 6u);
             EXPECT_EQ(f.tabCols()[3]->title, QStringLiteral("收入总额"));
         })},
        {"/StockQueryForm", {}, {}},
        {"/ExcelGoodsForm", {}, {}},
        {"/ExcelTpForm", text("title", QStringLiteral("供应商")),
         holds<ExcelTpForm>([](const ExcelTpForm &f) { EXPECT_EQ(f.pageTitle(), QStringLiteral("供应商")); })},
        {"/PriceTrackForm", {}, {}},
        {"/GoodsBillForm",
         {{QStringLiteral("typeId"), 9}, {QStringLiteral("billId"), 70}, {QStringLiteral("tpId"), 3}},
         holds<GoodsBillForm>([](const GoodsBillForm &f) {
             EXPECT_EQ(f.args().typeId, 9);
             EXPECT_EQ(f.args().billId, 70);
             EXPECT_EQ(f.args().tpId, 3);
         })},
        {"/MoneyBillForm",
         {{QStringLiteral("typeId"), 14}, {QStringLiteral("tpId"), 55}},
         holds<MoneyBillForm>([](const MoneyBillForm &f) {
             EXPECT_EQ(f.args().typeId, 14);
             // No billId was given, and the form keeps that as an empty optional rather than as 0,
             // so a new bill can be told from one with an id.
             EXPECT_EQ(f.args().billId, std::nullopt);
             // Comparing an optional with a plain number holds only when it is set and equal, so
             // this also shows that the partner was read.
             EXPECT_EQ(f.args().tpId, 55);
         })},
        // The expense and account forms preset no partner: a given one is not read.
        {"/ExpenseBillForm",
         {{QStringLiteral("typeId"), 15}, {QStringLiteral("tpId"), 55}},
         holds<ExpenseBillForm>([](const ExpenseBillForm &f) {
             EXPECT_EQ(f.args().typeId, 15);
             EXPECT_EQ(f.args().tpId, std::nullopt);
         })},
        {"/BillListForm",
         {{QStringLiteral("billStatus"), 1}, {QStringLiteral("billSettle"), 2.0}},
         holds<BillListForm>([](const BillListForm &f) {
             EXPECT_EQ(f.args().billStatus, 1);
             // The map carried 2.0. A double without a fraction counts as a whole number and
             // arrives as 2.
             EXPECT_EQ(f.args().billSettle, 2);
             EXPECT_EQ(f.args().billSource, std::nullopt);
         })},
        {"/StatementListForm",
         {{QStringLiteral("tpType"), 1}},
         holds<StatementListForm>([](const StatementListForm &f) { EXPECT_EQ(f.tpType(), 1); })},
        {"/SysConfigPage", {}, {}},
        {"/BillConfigPage", {}, {}},
        {"/FinanceCashForm", {}, {}},
        {"/FinanceDetailForm",
         {{QStringLiteral("line"), QVariant::fromValue(FinanceTotalData{.subjectCode = QStringLiteral("1002")})},
          {QStringLiteral("shopId"), 3}},
         holds<FinanceDetailForm>([](const FinanceDetailForm &f) {
             // The line travels as a whole struct inside the QVariant. Only its subject code is
             // set here, and the other members keep their defaults.
             EXPECT_EQ(f.args().line.subjectCode, QStringLiteral("1002"));
             EXPECT_EQ(f.args().shopId, 3);
         })},
        {"/GoodsTotalListForm", text("totalType", QStringLiteral("sale")),
         holds<GoodsTotalListForm>(
             [](const GoodsTotalListForm &f) { EXPECT_EQ(f.totalType(), QStringLiteral("sale")); })},
        {"/GoodsTotalInfoForm",
         {{QStringLiteral("totalType"), QStringLiteral("销售")},
          {QStringLiteral("goodsId"), 8},
          {QStringLiteral("name"), QStringLiteral("苹果")}},
         holds<GoodsTotalInfoForm>([](const GoodsTotalInfoForm &f) {
             EXPECT_EQ(f.args().goodsId, 8);
             // The fallback to an empty string lets an absent name fail the comparison without
             // reading an empty optional.
             EXPECT_EQ(f.args().name.value_or(QString()), QStringLiteral("苹果"));
             EXPECT_FALSE(f.args().code);
         })},
        {"/CustTotalListForm", {}, {}},
        {"/StockWarnListForm", text("warnType", QStringLiteral("upper")),
         holds<StockWarnListForm>(
             [](const StockWarnListForm &f) { EXPECT_EQ(f.warnType(), QStringLiteral("upper")); })},
        {"/BatchExpQueryForm", {}, {}},
        {"/GoodsJxcListForm", {}, {}},
        {"/GoodsJxcInfoForm",
         {{QStringLiteral("record"), QVariant::fromValue(GoodsJxcListData{.goodsId = 5})},
          {QStringLiteral("model"), QVariant::fromValue(std::make_shared<GoodsTotalModel>())}},
         holds<GoodsJxcInfoForm>([](const GoodsJxcInfoForm &f) { EXPECT_EQ(f.args().record.goodsId, 5); })},
        {"/OwnerListForm", {}, {}},
        {"/HelpCenterPage", {}, {}},
        {"/SysBackupPage", {}, {}},
        {"/AccountInitPage", {}, {}},
        {"/FeedBackPage", {}, {}},
        {"/SaleTrendForm", {}, {}},
        {"/CustomerTrendForm", {}, {}},
        {"/PerformanceForm", {}, {}},
        {"/MallHomeDesignPage", {}, {}},
        {"/MallSelectionDesignPage", {}, {}},
        {"/MallGoodsDesignPage", {}, {}},
        {"/MallConfigPage", {}, {}},
        {"/MallShopInfoPage", {}, {}},
        {"/FinanceForm", text("title", QStringLiteral("利润表")),
         holds<FinanceForm>([](const FinanceForm &f) { EXPECT_EQ(f.pageTitle(), QStringLiteral("利润表")); })},
        {"/CouponListForm", {}, {}},
        {"/LimitListForm", {}, {}},
        {"/ReachListForm", {}, {}},
        {"/SpecialListForm", {}, {}},
        {"/ShareListForm", {}, {}},
        {"/PointsInfoPage", {}, {}},
        {"/MallQrCodePage", {}, {}},
        {"/WxCustomerApplyPage", {}, {}},
        {"/SnTrackForm", {}, {}},
        {"/BillTotalForm", typeId(4), holds<BillTotalForm>([](const BillTotalForm &f) { EXPECT_EQ(f.typeId(), 4); })},
        {"/GoodsTotalClassForm", text("totalType", QStringLiteral("buy")),
         holds<GoodsTotalClassForm>(
             [](const GoodsTotalClassForm &f) { EXPECT_EQ(f.totalType(), QStringLiteral("buy")); })},
        {"/StockTotalClassForm", {}, {}},
        {"/OverallTotalForm", {}, {}},
        {"/ComboGoodsListForm", {}, {}},
        {"/AccountBillForm",
         {{QStringLiteral("typeId"), 17}, {QStringLiteral("billId"), 5}},
         holds<AccountBillForm>([](const AccountBillForm &f) {
             EXPECT_EQ(f.args().typeId, 17);
             EXPECT_EQ(f.args().billId, 5);
         })},
        {"/ServiceGoodsListForm", {}, {}},
        {"/ExpireStatementListForm", {}, {}},
        {"/OrderTotalForm", typeId(7),
         holds<OrderTotalForm>([](const OrderTotalForm &f) { EXPECT_EQ(f.typeId(), 7); })},
        {"/StockTrendForm", {}, {}},
        {"/StockAnalysisForm", {}, {}},
        {"/ModuleListPage", {}, {}},
        {"/EmailConfigPage", {}, {}},
        {"/AccountBalanceForm", {}, {}},
        {"/JxcDetailTotalForm", {}, {}},
        {"/AccountDetailTotalForm", {}, {}},
    };
}

// Looks the path up by exact match and calls that entry's builder directly, without the routers.
// The widget is built with a null parent, so the caller has to take ownership. A null result can
// mean that the arguments were refused.
QWidget *build(const QString &path, const QVariant &arguments)
{
    for (const RouteEntry &entry : FormRouteList::pageRoutes())
        if (entry.path == path)
            return entry.build(nullptr, arguments);
    // An unknown path also returns null, which a case expecting a refusal would take for success.
    // Recording a failure here keeps a misspelt path from passing unnoticed.
    ADD_FAILURE() << path.toStdString() << " is not in the table";
    return nullptr;
}

} // namespace

// The work area with the receipt module (type 14) whose desktop route is the money form, the
// route table installed as at start-up.
class FormRouteListTest : public BillFormFixture
{
protected:
    void SetUp() override
    {
        BillFormFixture::SetUp();
        addBillConfig(14);
        // The id 504 comes back in the title of the tab that the receipt test opens.
        addModule(504, QStringLiteral("MoneyBillForm"), Json{{"typeId", 14}});
        Routes::setRoutes(appRouteTable());
        // This and the next two answers serve the money forms opened in tabs: one account, no open
        // bills and a debt of 0.
        server.onJson("GET", QStringLiteral("base/subject/list"),
                      ok(Json{{"ls", Json::array({Json{{"code", "1001"}, {"name", "现金"}}})}}));
        server.onJson("GET", QStringLiteral("report/account/bill"), ok(Json::array()));
        server.onJson("GET", QStringLiteral("report/account/total"), ok(Json{{"debt", 0.0}}));
    }

    void TearDown() override
    {
        // The list is static and outlives the fixture object, so without this a later test would
        // start with the table installed here.
        Routes::routesList.clear();
        BillFormFixture::TearDown();
    }

    // Counts exact matches among the toasts recorded so far. Earlier ones stay in the list, so
    // callers compare the count before and after a step.
    int toastsOf(const QString &text) const
    {
        int n = 0;
        for (const auto &toast : seam->toasts)
            n += toast.message == text ? 1 : 0;
        return n;
    }
};

// Every line builds its form from valid arguments, named as its route, in the table's order;
// the forms keep the arguments they were opened with, and building and dropping them all asks the
// server nothing.
TEST_F(FormRouteListTest, EveryLineBuildsItsFormInOrderWithoutARequest)
{
    const QList<Line> lines = tableLines();
    const QList<RouteEntry> &routes = FormRouteList::pageRoutes();
    // Both sizes are asserted before the loop because it indexes the two lists with the same i.
    // The literal 71 also catches a route that was added or dropped on both sides at once.
    ASSERT_EQ(routes.size(), 71);
    ASSERT_EQ(lines.size(), routes.size());
    EXPECT_EQ(&routes, &FormRouteList::pageRoutes()) << "made once";
    // Drops whatever the setup may have asked, so the final check counts only requests caused by
    // building and dropping the forms.
    server.clearRequests();
    for (int i = 0; i < routes.size(); ++i) {
        const QString path = QString::fromLatin1(lines[i].path);
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(routes[i].path, path);
        // The parent is null, which makes this pointer the sole owner. Each form is destroyed at
        // the end of its turn, before the next one is built.
        std::unique_ptr<QWidget> form(routes[i].build(nullptr, lines[i].arguments));
        ASSERT_NE(form, nullptr);
        const QString className = QString::fromLatin1(form->metaObject()->className());
        // For example, "/SkuListForm" must give the class SkuListForm. Entry 0, "/notfound", is
        // the one exception and gives UnknownPage. The name comes from the meta-object, so a form
        // class without Q_OBJECT would report its base class and fail.
        EXPECT_EQ(className, i == 0 ? QStringLiteral("UnknownPage") : path.mid(1));
        if (lines[i].check)
            lines[i].check(form.get());
    }
    // Work that a form queued while it was being built gets its turn here. Without this step a
    // request sent from a queued call would escape the check below.
    QApplication::processEvents();
    flushDeletes();
    // The streamed part is evaluated only when the expectation fails, so first() is not called on
    // an empty list.
    EXPECT_TRUE(server.requests().isEmpty()) << server.requests().first().path.toStdString();
}

// Start-up's table: the desktop forms first, then the screens other screens open by name, each
// path once.
TEST_F(FormRouteListTest, TheAppTableKeepsTheNamedScreensAfterTheForms)
{
    const QList<RouteEntry> table = appRouteTable();
    const QList<RouteEntry> &forms = FormRouteList::pageRoutes();
    // Strictly greater: a table holding just the forms would have lost the named screens that
    // belong after them.
    ASSERT_GT(table.size(), forms.size());
    QSet<QString> paths;
    for (int i = 0; i < table.size(); ++i) {
        if (i < forms.size())
            EXPECT_EQ(table[i].path, forms[i].path);
        // Looked up before the insertion below. The other way round, each path would find itself
        // and be reported as a duplicate.
        EXPECT_FALSE(paths.contains(table[i].path)) << table[i].path.toStdString();
        paths.insert(table[i].path);
    }
    for (const char *kept : {"/TpSearchPage", "/HelpVideoPage", "/saveFileDialog", "/GoodsEditPage",
                             "/ComboGoodsInfoPage", "/StockQueryInfoForm", "/SubjectInfoPage"})
        EXPECT_TRUE(paths.contains(QString::fromLatin1(kept))) << kept;
}

// A required argument absent, of another kind, or a fractional number builds nothing; a whole
// number that came as a double is taken. Optional arguments of another kind are refused too.
TEST_F(FormRouteListTest, ArgumentsOfTheWrongKindBuildNothing)
{
    struct Case
    {
        const char *name;
        const char *path;
        QVariant arguments;
        bool builds;
    };
    const QVariantMap money{{QStringLiteral("typeId"), 14}};
    // Takes the map by value, so the shared base maps stay as they are. Inserting under an
    // existing key replaces its value: with(subject, "parCode", 10) has parCode 10 and still has
    // its title.
    const auto with = [](QVariantMap map, const char *key, const QVariant &value) {
        map.insert(QString::fromLatin1(key), value);
        return map;
    };
    const QVariantMap subject{{QStringLiteral("parCode"), QStringLiteral("10")},
                              {QStringLiteral("title"), QStringLiteral("结算账户")}};
    // QVariant's own conversion would turn the text "14" into 14, true into 1 and a null into 0.
    // The refusals below therefore hold only if a builder looks at the stored kind and doesn't
    // simply convert. For doubles the fraction decides: 4.0 builds and 4.5 does not.
    const QList<Case> cases{
        {"no map", "/MoneyBillForm", QVariant(), false},
        {"typeId missing", "/MoneyBillForm", QVariantMap{{QStringLiteral("billId"), 3}}, false},
        {"typeId as text", "/MoneyBillForm", QVariantMap{{QStringLiteral("typeId"), QStringLiteral("14")}}, false},
        {"typeId fractional", "/GoodsBillForm", QVariantMap{{QStringLiteral("typeId"), 4.5}}, false},
        {"typeId whole double", "/GoodsBillForm", QVariantMap{{QStringLiteral("typeId"), 4.0}}, true},
        {"typeId null", "/AccountBillForm", QVariantMap{{QStringLiteral("typeId"), QVariant()}}, false},
        {"typeId a flag", "/ExpenseBillForm", QVariantMap{{QStringLiteral("typeId"), true}}, false},
        {"billId as text", "/MoneyBillForm", with(money, "billId", QStringLiteral("7")), false},
        {"billId fractional", "/AccountBillForm", with(money, "billId", 7.25), false},
        {"tpId as text", "/MoneyBillForm", with(money, "tpId", QStringLiteral("55")), false},
        {"billStatus as text", "/BillListForm", QVariantMap{{QStringLiteral("billStatus"), QStringLiteral("1")}},
         false},
        {"no bill list filter", "/BillListForm", QVariant(), true},
        {"mall missing", "/GoodsListForm", QVariantMap{}, false},
        {"mall as text", "/GoodsListForm", QVariantMap{{QStringLiteral("mall"), QStringLiteral("1")}}, false},
        {"mall fractional", "/GoodsListForm", QVariantMap{{QStringLiteral("mall"), 0.5}}, false},
        {"tpType missing", "/StatementListForm", QVariantMap{}, false},
        {"title missing", "/SubjectListForm", QVariantMap{{QStringLiteral("parCode"), QStringLiteral("10")}}, false},
        {"parCode a number", "/SubjectListForm", with(subject, "parCode", 10), false},
        {"subject given", "/SubjectListForm", subject, true},
        {"title a number", "/FinanceForm", QVariantMap{{QStringLiteral("title"), 1}}, false},
        {"totalType missing", "/GoodsTotalClassForm", QVariantMap{}, false},
        {"goods missing", "/GoodsTotalInfoForm", QVariantMap{{QStringLiteral("totalType"), QStringLiteral("销售")}},
         false},
        {"goods name a number", "/GoodsTotalInfoForm",
         QVariantMap{{QStringLiteral("totalType"), QStringLiteral("销售")},
                     {QStringLiteral("goodsId"), 8},
                     {QStringLiteral("name"), 3}},
         false},
        {"warning kind a number", "/StockWarnListForm", QVariantMap{{QStringLiteral("warnType"), 1}}, false},
        {"no keys ignores the map", "/WarehouseListForm", QVariant(QStringLiteral("anything")), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> form(build(QString::fromLatin1(c.path), c.arguments));
        // One comparison covers both directions: a form built from bad arguments fails just as a
        // good set that builds nothing does.
        EXPECT_EQ(form != nullptr, c.builds);
    }
    QApplication::processEvents();
    flushDeletes();
}

// Opened by name the batch expiry query shows every state; the home warnings set state 1 on the
// built form before its tab is added.
TEST_F(FormRouteListTest, BatchExpiryQueryOpensWithStateZeroAndTakesTheWarningsState)
{
    std::unique_ptr<QWidget> form(build(QStringLiteral("/BatchExpQueryForm"), QVariant()));
    ASSERT_NE(form, nullptr);
    // Read through the Qt property system by name, so renaming the property breaks this even if
    // the C++ getter stays.
    EXPECT_EQ(form->property("expState"), QVariant(0));
    // setProperty returns true only for a property declared in the class. For an unknown name Qt
    // would add a dynamic property and return false, and the form's own state would not change.
    EXPECT_TRUE(form->setProperty("expState", 1));
    EXPECT_EQ(qobject_cast<BatchExpQueryForm *>(form.get())->expState(), 1);
    EXPECT_EQ(form->property("expState"), QVariant(1));
}

// The goods list with "mall" 1 is the online-shop goods list, with 0 the plain one.
TEST_F(FormRouteListTest, GoodsListTellsTheShopListFromThePlainOne)
{
    std::unique_ptr<QWidget> shop(build(QStringLiteral("/GoodsListForm"), QVariantMap{{QStringLiteral("mall"), 1}}));
    std::unique_ptr<QWidget> plain(build(QStringLiteral("/GoodsListForm"), QVariantMap{{QStringLiteral("mall"), 0}}));
    auto *shopForm = qobject_cast<GoodsListForm *>(shop.get());
    auto *plainForm = qobject_cast<GoodsListForm *>(plain.get());
    // Both casts are asserted together because every check below dereferences one of the two
    // pointers.
    ASSERT_TRUE(shopForm && plainForm);
    EXPECT_EQ(shopForm->mall(), 1);
    EXPECT_EQ(plainForm->mall(), 0);
    EXPECT_EQ(shopForm->filterKey(), QStringLiteral("mallGoodsListFilter"));
    EXPECT_EQ(plainForm->filterKey(), QStringLiteral("goodsListFilter"));
}

// The receipt module opens a new receipt in a tab under the module's name; the same line with a
// bill id loads that bill. A type id missing or given as text opens no tab and tells the user.
TEST_F(FormRouteListTest, MoneyBillFormOpensNewAndSavedReceipts)
{
    // Later counts are taken relative to this one, so the test doesn't depend on how many tabs the
    // window starts with.
    const int before = tabs().count();
    FormRoutes::inst().toNamed(QStringLiteral("MoneyBillForm"), QVariantMap{{QStringLiteral("typeId"), 14}});
    ASSERT_EQ(tabs().count(), before + 1);
    EXPECT_EQ(tabs().tabs().last().title, QStringLiteral("模块504"));
    auto *receipt = qobject_cast<MoneyBillForm *>(tabs().selectedContent());
    ASSERT_NE(receipt, nullptr);
    waitLoaded(receipt, 0);
    EXPECT_EQ(receipt->bm().typeId, 14);
    // A new receipt has nothing to fetch, so opening it must not touch the bill address at all.
    EXPECT_TRUE(server.requestsTo(QStringLiteral("bill/info")).isEmpty());

    // savedBill gives a complete server answer. The bill is taken out of its "data" so that the
    // partner can be added, and ok() wraps it again below.
    Json bill = savedBill(800, "SK-008", 14, 0)["data"];
    bill["tp_id"] = 55;
    bill["tp_name"] = "客户乙";
    // Scripted before the form is built, so that the answer is in place whenever the form asks for
    // its bill.
    server.onJson("GET", QStringLiteral("bill/info"), ok(bill));
    QWidget *saved = Routes::inst().buildNamed(
        QStringLiteral("MoneyBillForm"), QVariantMap{{QStringLiteral("typeId"), 14}, {QStringLiteral("billId"), 800}});
    ASSERT_NE(saved, nullptr);
    // The form already exists and is handed over to the tab. The arguments given here leave out
    // billId, so the id 800 can only have reached the form through buildNamed above.
    FormRoutes::inst().newTab(saved, QStringLiteral("MoneyBillForm"), QVariantMap{{QStringLiteral("typeId"), 14}});
    auto *savedForm = qobject_cast<MoneyBillForm *>(tabs().selectedContent());
    // The tab must show the very widget that was built, not a second one made from the route name.
    ASSERT_EQ(savedForm, saved);
    waitLoaded(savedForm, 800);
    const auto asked = server.requestsTo(QStringLiteral("bill/info"));
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.last().query.queryItemValue(QStringLiteral("id")), QStringLiteral("800"));
    EXPECT_EQ(savedForm->bm().id, 800);

    const int open = tabs().count();
    // First a typeId of the wrong kind, then a map with a billId but no typeId. Neither may open a
    // tab, and each must add exactly one toast.
    for (const QVariant &arguments : {QVariant(QVariantMap{{QStringLiteral("typeId"), QStringLiteral("14")}}),
                                      QVariant(QVariantMap{{QStringLiteral("billId"), 800}})}) {
        const int toasts = toastsOf(kNotFound);
        FormRoutes::inst().toNamed(QStringLiteral("MoneyBillForm"), arguments);
        EXPECT_EQ(tabs().count(), open);
        EXPECT_EQ(toastsOf(kNotFound), toasts + 1);
    }
    // A refused opening also leaves the selection alone: the saved receipt is still the tab in
    // front.
    EXPECT_EQ(tabs().selectedContent(), savedForm);
}

// The settings routes that once showed a stand-in now open their own pages, titled as the user
// knows them, with nothing left of the "not in this version" notice.
TEST_F(FormRouteListTest, SettingsRoutesOpenTheirOwnPages)
{
    const struct
    {
        const char *route;
        const char *className;
        const char *title;
    } rows[] = {{"/HelpCenterPage", "HelpCenterPage", "帮助中心"},
                {"/SysBackupPage", "SysBackupPage", "账套备份"},
                {"/AccountInitPage", "AccountInitPage", "账套初始化"},
                {"/FeedBackPage", "FeedBackPage", "意见反馈"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.route);
        QWidget *form = build(QString::fromLatin1(row.route), QVariant());
        ASSERT_NE(form, nullptr);
        // Owns the page for this turn of the loop, while the raw pointer stays in use for the
        // calls and lambdas below.
        std::unique_ptr<QWidget> owner(form);
        // className() returns a C string, so the texts are compared. EXPECT_EQ would compare the
        // two addresses.
        EXPECT_STREQ(form->metaObject()->className(), row.className);
        form->resize(800, 500);
        form->show();
        // The lambda is called on each evaluation, so a title label that is created or shown a
        // little later is still found. Visibility is judged relative to the page, which rules out
        // a label inside a hidden part of it.
        EXPECT_EVENTUALLY([&] {
            for (const QLabel *label : form->findChildren<QLabel *>())
                if (label->text() == QString::fromUtf8(row.title) && label->isVisibleTo(form))
                    return true;
            return false;
        }());
        // Runs after the wait for the title, when the page has had time to fill, and looks at
        // hidden labels as well as shown ones.
        for (const QLabel *label : form->findChildren<QLabel *>())
            EXPECT_NE(label->text(), PendingScreen::pendingText());
    }
}
