// The firm side of the accounts area: the firm's configuration, its modules and the user's
// frequently used ones, the bill-type configurations, the home blocks and the defaults of new
// goods and bills.
#include "demo/demo_accounts.h"
#include "demo/demo_json.h"

#include <QSqlQuery>

namespace DemoAccounts {

namespace {

// The pair of user and module, or user and block, is the primary key of the last two tables, so a
// user holds an entry at most once. The INSERT OR REPLACE and INSERT OR IGNORE statements further
// down depend on that key. The text must stay plain ASCII, because firmSchema reads it as Latin-1.
const char *kSchema[] = {
    ("CREATE TABLE IF NOT EXISTS firm (id INTEGER PRIMARY KEY, name TEXT NOT NULL, trade_id INTEGER NOT NULL, "
     "shop_id INTEGER NOT NULL, shop_name TEXT NOT NULL, config TEXT NOT NULL)"),
    ("CREATE TABLE IF NOT EXISTS often_module (user_id INTEGER NOT NULL, module_id INTEGER NOT NULL, "
     "sort_id INTEGER NOT NULL, PRIMARY KEY (user_id, module_id))"),
    ("CREATE TABLE IF NOT EXISTS user_block (user_id INTEGER NOT NULL, block_id INTEGER NOT NULL, "
     "sort_id INTEGER NOT NULL, PRIMARY KEY (user_id, block_id))"),
};

// The parties area keeps customers and suppliers in one id space: the first supplier is 21.
constexpr qint64 kDefaultSupplierId = 21;

// One row of the fixed module catalogue. moduleList turns it into the client's record, where a
// null Json here means that the member is left out of the answer, while an empty string is sent as
// it is.
struct Module
{
    // Saved in often_module rows and compared with an account's denied list, so giving a module
    // another id makes the rows already saved point elsewhere. Its hundreds also choose the group:
    // see moduleGroup.
    qint64 id;
    const char *name;
    // Several forms are joined by commas without spaces, as in
    // "StockQueryForm,StockQueryInfoForm", and the text goes to the client unsplit as
    // "form_names".
    const char *form;   // the desktop forms that open the module ("" for none)
    Json arguments;     // the forms' arguments; null for none
    const char *page;   // the phone pages that open the module ("" for none)
    Json pageArguments; // the pages' arguments; null for none
    const char *icon;   // its picture under the client's "assets/images/home/"
};

// What a bill module's form and page are told: the bill type, by which the bill screens find
// their module and its right.
Json billType(qint64 type)
{
    // The outer braces hold one key and value pair, so billType(4) is the object {"typeId": 4} and
    // not an array.
    return Json{{"typeId", type}};
}

// What a phone page that serves several modules is told by each: the page itself ignores it, the
// rights check tells the modules apart by it.
Json totals(const char *what)
{
    // Modules 208 and 212 both open GoodsPurListPage, for example, and differ by {"total": "bill"}
    // and {"total": "order"}, while 207 opens the same page with no arguments.
    return Json{{"total", what}};
}

// The firm's modules in the order the rights check looks a screen up: a bill type's own module
// before any other that opens the same bill. Where the left menu of the main window puts them is
// the menu's business; the ids are the places it has for them.
const QList<Module> &modules()
{
    // trcheck: shown
    static const QList<Module> list{
        // Goods
        {101, "货品资料", "GoodsListForm", {{"mall", 0}}, "", nullptr, "hpzl.png"},
        {108, "货品导入", "ExcelGoodsForm", nullptr, "", nullptr, "hpdr.png"},
        {109, "套件管理", "ComboGoodsListForm", nullptr, "", nullptr, "tjgl.png"},
        {110, "服务项目", "ServiceGoodsListForm", nullptr, "", nullptr, "fwxm.png"},
        {102, "货品分类", "GoodsClassListForm", nullptr, "", nullptr, "hpfl.png"},
        {103, "计量单位", "UnitListForm", nullptr, "", nullptr, "jldw.png"},
        {105, "颜色", "SkuListForm", {{"typeId", 2}}, "", nullptr, "ys.png"},
        {106, "尺码", "SkuListForm", {{"typeId", 1}}, "", nullptr, "cm.png"},
        {107, "货品属性", "AttrListForm", nullptr, "", nullptr, "hpsx.png"},
        // Purchases
        {202, "进货单", "GoodsBillForm", billType(1), "BillInfoPage", billType(1), "jhd.png"},
        {204, "进货退货单", "GoodsBillForm", billType(2), "BillInfoPage", billType(2), "jhthd.png"},
        {211, "进货订单", "GoodsBillForm", billType(3), "BillInfoPage", billType(3), "jhdd.png"},
        {203, "付款单", "MoneyBillForm", billType(13), "BillInfoPage", billType(13), "fkd.png"},
        {201, "供应商", "SupplierListForm", nullptr, "", nullptr, "gys.png"},
        // The supplier statement's module also names the partner's statement its rows open; the
        // phone's statement list serves customers only.
        {205, "供应商对账", "StatementListForm,StatementDetailForm", {{"tpType", 0}}, "", nullptr, "gysdz.png"},
        {206, "供应商导入", "ExcelTpForm", {{"title", "供应商"}}, "", nullptr, "gysdr.png"},
        // The goods reports' modules also name the detail tabs their rows open.
        {207,
         "货品进货统计",
         "GoodsTotalListForm,GoodsTotalInfoForm",
         {{"totalType", "进货"}},
         "GoodsPurListPage",
         nullptr,
         "hpjhtj.png"},
        {208, "进货统计", "BillTotalForm", {{"typeId", 1}}, "GoodsPurListPage", totals("bill"), "jhtj.png"},
        {209, "进货退货统计", "BillTotalForm", {{"typeId", 2}}, "GoodsPurListPage", totals("return"), "jhthtj.png"},
        {210,
         "进货分类统计",
         "GoodsTotalClassForm,GoodsTotalInfoForm",
         {{"totalType", "进货"}},
         "GoodsPurListPage",
         totals("class"),
         "jhfltj.png"},
        {212, "进货订货统计", "OrderTotalForm", {{"typeId", 3}}, "GoodsPurListPage", totals("order"), "jhddtj.png"},
        // Sales
        {303, "销售单", "GoodsBillForm", billType(4), "BillInfoPage", billType(4), "xsd.png"},
        {304, "销售退货单", "GoodsBillForm", billType(5), "BillInfoPage", billType(5), "xsthd.png"},
        {318, "销售订单", "GoodsBillForm", billType(6), "BillInfoPage", billType(6), "xsdd.png"},
        {305, "收款单", "MoneyBillForm", billType(14), "BillInfoPage", billType(14), "skd.png"},
        {301, "客户", "CustomerListForm", nullptr, "", nullptr, "kh.png"},
        {302, "报价类型", "PriceLevelForm", nullptr, "", nullptr, "bjlx.png"},
        // The customer statement's module also names the partner's statement its rows open.
        {306,
         "客户对账",
         "StatementListForm,StatementDetailForm",
         {{"tpType", 1}},
         "StatementListPage",
         nullptr,
         "khdz.png"},
        {312, "客户导入", "ExcelTpForm", {{"title", "客户"}}, "", nullptr, "khdr.png"},
        {307,
         "货品销售统计",
         "GoodsTotalListForm,GoodsTotalInfoForm",
         {{"totalType", "销售"}},
         "GoodsSaleListPage",
         nullptr,
         "hpxstj.png"},
        {314, "销售统计", "BillTotalForm", {{"typeId", 4}}, "GoodsSaleListPage", totals("bill"), "xstj.png"},
        {315, "销售退货统计", "BillTotalForm", {{"typeId", 5}}, "GoodsSaleListPage", totals("return"), "xsthtj.png"},
        {316,
         "销售分类统计",
         "GoodsTotalClassForm,GoodsTotalInfoForm",
         {{"totalType", "销售"}},
         "GoodsSaleListPage",
         totals("class"),
         "xsfltj.png"},
        {319, "销售订货统计", "OrderTotalForm", {{"typeId", 6}}, "GoodsSaleListPage", totals("order"), "xsddtj.png"},
        // The customer sales report's module also names its detail tabs.
        {313, "客户统计", "CustTotalListForm,CustTotalInfoForm", nullptr, "GoodsSaleListPage", totals("customer"),
         "khtj.png"},
        {310, "销售趋势", "SaleTrendForm", nullptr, "SaleTrendPage", nullptr, "xsqs.png"},
        {311, "客户趋势", "CustomerTrendForm", nullptr, "CustomerTrendPage", nullptr, "khqs.png"},
        {309, "业绩统计", "PerformanceForm", nullptr, "PerformancePage", nullptr, "yjtj.png"},
        // The phone's price tracking starts with no goods chosen.
        {308, "价格跟踪", "PriceTrackForm", nullptr, "PriceTrackPage", {{"goodsId", 0}}, "jggz.png"},
        // The overdue list's module also names the overdue bills its rows open.
        {317, "超期应收款统计", "ExpireStatementListForm,ExpireStatementDetailForm", nullptr, "ExpireStatementPage",
         nullptr, "cqysk.png"},
        // Stock
        {406, "调拨单", "GoodsBillForm", billType(7), "BillInfoPage", billType(7), "dbd.png"},
        {404, "其他入库单", "GoodsBillForm", billType(8), "BillInfoPage", billType(8), "qtrkd.png"},
        {405, "其他出库单", "GoodsBillForm", billType(9), "BillInfoPage", billType(9), "qtckd.png"},
        {403, "盘点单", "GoodsBillForm", billType(10), "BillInfoPage", billType(10), "pdd.png"},
        {407, "组装拆卸单", "GoodsBillForm", billType(11), "BillInfoPage", billType(11), "zzcxd.png"},
        {419, "成本调整单", "GoodsBillForm", billType(12), "BillInfoPage", billType(12), "cbtzd.png"},
        {412, "库存调整单", "GoodsBillForm", billType(19), "BillInfoPage", billType(19), "kctzd.png"},
        // The opening stock is taken with a stock-take bill; the stock-take module comes first, so
        // that the bill type's right stays its own.
        {111,
         "期初库存",
         "GoodsBillForm",
         {{"typeId", 10}, {"opening", 1}},
         "BillInfoPage",
         {{"typeId", 10}, {"opening", 1}},
         "qckc.png"},
        {401, "仓库", "WarehouseListForm", nullptr, "", nullptr, "ck.png"},
        // The stock query opens the stock detail as its own tab.
        {402, "库存查询", "StockQueryForm,StockQueryInfoForm", nullptr, "StockQueryPage", nullptr, "kccx.png"},
        {408, "库存预警", "StockWarnListForm", nullptr, "StockWarnListPage", nullptr, "stock_warn.png"},
        {409, "批次保质期", "BatchExpQueryForm", nullptr, "BatchExpQueryPage", nullptr, "batch_total.png"},
        {411, "进销存统计", "GoodsJxcListForm,GoodsJxcInfoForm", nullptr, "StockQueryPage", totals("jxc"), "jxctj.png"},
        {410, "序列号跟踪", "SnTrackForm", nullptr, "StockQueryPage", totals("sn"), "xlhgz.png"},
        {420, "库存趋势", "StockTrendForm", nullptr, "", nullptr, "kcqs.png"},
        {421, "库存分析", "StockAnalysisForm", nullptr, "", nullptr, "kcfx.png"},
        {418, "库存分类统计", "StockTotalClassForm,StockQueryInfoForm", nullptr, "StockQueryPage", totals("class"),
         "kcfltj.png"},
        {422, "进销存明细", "JxcDetailTotalForm", nullptr, "", nullptr, "jxcmx.png"},
        // Money
        {505, "其他收入单", "ExpenseBillForm", billType(16), "BillInfoPage", billType(16), "qtsrd.png"},
        {506, "费用支出单", "ExpenseBillForm", billType(15), "BillInfoPage", billType(15), "fyd.png"},
        {510, "账户调整单", "AccountBillForm", billType(17), "BillInfoPage", billType(17), "zhtzd.png"},
        {511, "账户转账单", "AccountBillForm", billType(18), "BillInfoPage", billType(18), "zhzzd.png"},
        {501, "机构", "ShopListForm", nullptr, "", nullptr, "jg.png"},
        {502, "费用科目", "SubjectListForm", {{"parCode", "6403"}, {"title", "费用科目"}}, "", nullptr, "fykm.png"},
        {503, "收入科目", "SubjectListForm", {{"parCode", "6003"}, {"title", "收入科目"}}, "", nullptr, "srkm.png"},
        {504, "资金账户", "SubjectListForm", {{"parCode", "10"}, {"title", "资金账户"}}, "", nullptr, "zjzh.png"},
        {507, "账户收支统计", "FinanceCashForm", nullptr, "FinanceCashPage", nullptr, "szkm.png"},
        // The profit statement's module also names the ledger the finance forms open as a tab; the
        // phone has the money accounts' figures for both statements.
        {508,
         "利润表",
         "FinanceForm,FinanceDetailForm",
         {{"title", "利润表"}},
         "FinanceCashPage",
         totals("profit"),
         "lrb.png"},
        {509,
         "资产负债表",
         "FinanceForm",
         {{"title", "资产负债表"}},
         "FinanceCashPage",
         totals("balance"),
         "zcfzb.png"},
        {512, "科目余额表", "AccountBalanceForm", nullptr, "", nullptr, "kmye.png"},
        {513, "科目明细", "AccountDetailTotalForm", nullptr, "", nullptr, "kmmx.png"},
        {415, "单据中心", "BillListForm", nullptr, "BillListPage", nullptr, "djzx.png"},
        // Shop
        {701, "商城", "", nullptr, "", nullptr, "sc.png"},
        {702, "商城货品", "GoodsListForm", {{"mall", 1}}, "", nullptr, "schp.png"},
        {703, "商城工作台", "MallDesktopPage", nullptr, "MallDesktopPage", nullptr, "scgzt.png"},
        {704, "商城访客", "WxCustomerApplyPage", nullptr, "WxCustomerApplyPage", nullptr, "scfk.png"},
        {705, "商城设置", "MallConfigPage", nullptr, "MallConfigPage", nullptr, "scsz.png"},
        {706, "店铺信息", "MallShopInfoPage", nullptr, "MallShopInfoPage", nullptr, "dpxx.png"},
        {707, "首页装修", "MallHomeDesignPage", nullptr, "MallHomeDesignPage", nullptr, "syzx.png"},
        {708, "分类页设计", "MallSelectionDesignPage", nullptr, "MallSelectionDesignPage", nullptr, "flysj.png"},
        {709, "商品页设计", "MallGoodsDesignPage", nullptr, "MallGoodsDesignPage", nullptr, "spysj.png"},
        {710, "优惠券", "CouponListForm", nullptr, "", nullptr, "yhq.png"},
        {711, "限时折扣", "LimitListForm", nullptr, "", nullptr, "xszk.png"},
        {712, "满减优惠", "ReachListForm", nullptr, "", nullptr, "mjyh.png"},
        {713, "特价活动", "SpecialListForm", nullptr, "", nullptr, "tjhd.png"},
        {714, "积分活动", "PointsInfoPage", nullptr, "PointsInfoPage", nullptr, "jfhd.png"},
        {715, "商城推广码", "MallQrCodePage", nullptr, "MallQrCodePage", nullptr, "tgm.png"},
        {716, "分享记录", "ShareListForm", nullptr, "", nullptr, "fxjl.png"},
        // System
        {601, "系统配置", "SysConfigPage", nullptr, "SysConfigPage", nullptr, "xtpz.png"},
        {602, "职员", "OwnerListForm", nullptr, "OwnerListPage", nullptr, "zy.png"},
        {608, "经营综合统计", "OverallTotalForm", nullptr, "", nullptr, "jyzhtj.png"},
        {603, "单据配置", "BillConfigPage", nullptr, "BillConfigPage", nullptr, "djpz.png"},
        {609, "功能模块", "ModuleListPage", nullptr, "ModuleListPage", nullptr, "gnmk.png"},
        {610, "邮箱设置", "EmailConfigPage", nullptr, "EmailConfigPage", nullptr, "yxsz.png"},
        {605, "数据备份", "SysBackupPage", nullptr, "SysBackupPage", nullptr, "sjbf.png"},
        {606, "账套初始化", "AccountInitPage", nullptr, "AccountInitPage", nullptr, "ztcsh.png"},
        {604, "帮助中心", "HelpCenterPage", nullptr, "HelpCenterPage", nullptr, "bzzx.png"},
    };
    // trcheck: end
    return list;
}

// The starting values of one bill type's configuration. firmSeed copies them into a "bill_config"
// record, and billConfigs answers from those records, so a change here reaches newly seeded
// databases and not the ones that already hold the records.
struct BillType
{
    // The same number that billType() puts into a module's arguments as "typeId". firmSeed also
    // derives the show_ flags from its range, so a new type needs a look at the conditions there.
    qint64 id;
    const char *name;
    const char *shortName;
    const char *className;
    const char *prefix;
    // The bill's states in one comma-joined text, stored unsplit as "status_name".
    const char *status;
    // The module whose arguments carry this bill type: type 4 names 303, whose form is opened with
    // typeId 4. Type 10 is opened by two modules, 403 and 111, and names 403, the stock-take
    // module itself.
    qint64 module;
};

// Built once, on the first call, and shared by later calls through the const reference.
const QList<BillType> &billTypes()
{
    // trcheck: shown lists
    static const QList<BillType> list{
        {1, "进货单", "进货", "进货", "JH", "保存,入库", 202},
        {2, "进货退货单", "退货", "进货", "JT", "保存,出库", 204},
        {3, "进货订单", "订货", "进货", "JD", "保存,下单,入库", 211},
        {4, "销售单", "销售", "销售", "XS", "保存,出库,发货", 303},
        {5, "销售退货单", "退货", "销售", "XT", "保存,入库,收货", 304},
        {6, "销售订单", "订货", "销售", "XD", "保存,下单,发货", 318},
        {7, "调拨单", "调拨", "库存", "DB", "保存,调拨", 406},
        {8, "其他入库单", "入库", "库存", "QR", "保存,入库", 404},
        {9, "其他出库单", "出库", "库存", "QC", "保存,出库", 405},
        {10, "盘点单", "盘点", "库存", "PD", "保存,盘点", 403},
        {11, "组装拆卸单", "组装", "库存", "ZZ", "保存,组装", 407},
        {12, "成本调整单", "调价", "库存", "CB", "保存,调整", 419},
        {13, "付款单", "付款", "资金", "FK", "保存,付款", 203},
        {14, "收款单", "收款", "资金", "SK", "保存,收款", 305},
        {15, "费用支出单", "支出", "资金", "ZC", "保存,支出", 506},
        {16, "其他收入单", "收入", "资金", "SR", "保存,收入", 505},
        {17, "账户调整单", "调整", "资金", "TZ", "保存,调整", 510},
        {18, "账户转账单", "转账", "资金", "ZH", "保存,转账", 511},
        {19, "库存调整单", "调整", "库存", "KT", "保存,入库", 412},
    };
    // trcheck: end
    return list;
}

// A home block that a user may choose. The user's choice and its order live in user_block, keyed
// by this id.
struct Block
{
    qint64 id;
    const char *title;
};

// Serves two purposes: blockList answers the blocks in this order, and saveBlocks refuses an id
// that is not found here.
const QList<Block> &blocks()
{
    // trcheck: shown
    static const QList<Block> list{
        {101, "经营统计"},     {103, "功能推荐"}, {104, "帮助视频"},     {105, "新手入门"}, {106, "多端同步"},
        {201, "商品销售排行"}, {202, "销售趋势"}, {203, "职员销售排行"}, {204, "库存占比"}, {205, "库存预警"},
        {206, "保质期预警"},   {207, "客户欠款"}, {208, "客户趋势"},     {209, "流失客户"}, {210, "客户生日"},
        {211, "资金账户"},     {212, "我的业绩"},
    };
    // trcheck: end
    return list;
}

// Used in two ways: firmSeed stores the whole object as the firm's first configuration, and
// firmConfig lays the stored one over it at each read. A key added here therefore shows up for
// firms seeded earlier too, but a changed value does not, because their stored copy wins.
Json defaultConfig()
{
    // The default_..._id members must stay whole numbers that name existing records:
    // defaultGoodsInfo and defaultBillInfo read them with get<qint64>() and refuse the call when
    // the record is not there.
    return Json{{"batch_goods_flow", 0},
                {"birthday_ahead", 7},
                {"color_type_name", "颜色"},
                {"decimal_discount", 2},
                {"decimal_end_zero", true},
                {"decimal_price", 2},
                {"decimal_qty", 2},
                {"decimal_total", 2},
                {"default_class_id", 1},
                {"default_owner_id", 1},
                {"default_price_level_id", 1},
                {"default_spl_id", kDefaultSupplierId},
                {"default_cust_id", 1},
                {"default_unit_id", 1},
                {"default_whse_id", 1},
                {"firm_id", kFirmId},
                {"lost_cust_days", 90},
                {"open_send_flow", false},
                {"permit_minus_stock", 1},
                {"size_type_name", "尺码"},
                {"spec_type_name", "规格"},
                // The demo goods include batch and serial-number goods.
                {"open_batch", true},
                {"open_sn", true},
                {"zero_price_tips", 0},
                {"dual_unit", false},
                {"print_bill_control", 0},
                {"bill_round", 0},
                {"round_type", 0},
                {"default_cash_code", ""},
                {"color_type_open", true},
                {"size_type_open", true},
                {"currency", "¥"},
                {"currency_style", 0},
                {"currency_position", 0},
                {"utc", 8},
                {"date_format", "yyyy-MM-dd"},
                {"time_format", "HH:mm:ss"},
                {"zero_padding", false}};
}

// Reads the comma-joined module ids a user may not open, so that "108,210" gives {108, 210} and an
// empty text gives an empty list, which denies nothing.
QList<qint64> deniedOf(DemoDb &db, qint64 userId)
{
    QList<qint64> out;
    const QString text =
        db.scalar(QStringLiteral("SELECT denied_modules FROM account WHERE user_id = ?"), {userId}).toString();
    // Empty parts are skipped, so a doubled or trailing comma does no harm. A part that is not a
    // number turns into 0, which is no module's id and so denies nothing.
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts))
        out << part.toLongLong();
    return out;
}

// A kept record of the parties area: customers and suppliers are both of kind "tp".
std::optional<Json> recordOf(DemoDb &db, const char *kind, qint64 id)
{
    return db.record(QLatin1String(kind), id);
}

// Takes the id from the query, or the fallback when the query does not name one. Zero passes here
// and is left to the caller's record lookup.
qint64 queryId(DemoCall &call, const char *key, qint64 fallback)
{
    const qint64 id = call.integer(key, fallback);
    // The return below is reached with a negative id unless badMember ends the call; the callers
    // count on it doing so.
    if (id < 0)
        DemoJson::badMember(key);
    return id;
}

// Reads a member of a kept record that may be incomplete. A record that is not an object, a
// missing key and a null value are treated alike and give the fallback; a value of an unexpected
// type is passed through.
Json member(const Json &record, const char *key, Json fallback)
{
    // The order of the tests matters: the const operator[] must not be asked for a key that is
    // absent, so contains comes before it.
    if (record.is_object() && record.contains(key) && !record[key].is_null())
        return record[key];
    return fallback;
}

// Answers the unit and the class that a new goods record starts with. Both objects are rebuilt
// member by member, so the answer has the same shape however sparse the kept records are, and
// members not named here are not passed on.
DemoAnswer defaultGoodsInfo(DemoCall &call)
{
    const Json config = firmConfig(call.db);
    // The query's id goes before the configured one. With the default configuration and no query,
    // unit 1 and class 1 are looked up.
    const qint64 unitId = queryId(call, "default_unit_id", config["default_unit_id"].get<qint64>());
    const qint64 classId = queryId(call, "default_class_id", config["default_class_id"].get<qint64>());
    const std::optional<Json> unit = call.db.record(QStringLiteral("unit"), unitId);
    if (!unit)
        refuse(-1, QStringLiteral("单位不存在"));
    const std::optional<Json> cls = call.db.record(QStringLiteral("goods_class"), classId);
    if (!cls)
        refuse(-1, QStringLiteral("货品分类不存在"));
    Json specs = Json::array();
    // A missing or null spec_list becomes an empty array here, and the loop's condition does the
    // same for one that is not an array, so a unit without specs is answered with an empty list.
    const Json kept = member(*unit, "spec_list", Json::array());
    for (const Json &s : kept.is_array() ? kept : Json::array()) {
        // firm_id and unit_id are filled in from what is known here and not from the entry. The
        // rate falls back to 1 where the other numbers fall back to 0.
        specs.push_back(Json{{"firm_id", kFirmId},
                             {"id", member(s, "id", 0)},
                             {"name", member(s, "name", "")},
                             {"sort_id", member(s, "sort_id", 0)},
                             {"unit_id", unitId},
                             {"unit_rate", member(s, "unit_rate", 1)}});
    }
    // The unit's own default spec comes first, then the first spec's id, then 0 when there are no
    // specs. A unit whose specs have the ids 4 and 5 and which names no default is answered with
    // 4.
    const Json unitOut{{"default_spec_id", member(*unit, "default_spec_id", specs.empty() ? Json(0) : specs[0]["id"])},
                       {"firm_id", kFirmId},
                       {"id", unitId},
                       {"name", member(*unit, "name", "")},
                       {"spec_list", specs},
                       {"spec_names", member(*unit, "spec_names", "")},
                       {"sys", member(*unit, "sys", false)},
                       {"unit_type", member(*unit, "unit_type", 0)}};
    // A class that does not name its top class is answered as its own top, with parent 0.
    const Json classOut{{"id", classId},
                        {"name", member(*cls, "name", "")},
                        {"par_id", member(*cls, "par_id", 0)},
                        {"top_id", member(*cls, "top_id", classId)}};
    return ok(Json{{"goods_class", classOut}, {"unit", unitOut}});
}

// Answers the customer, supplier, warehouse and staff member a new bill starts with, as whole
// records. One that cannot be found refuses the call, so the client does not get a partly filled
// answer.
DemoAnswer defaultBillInfo(DemoCall &call)
{
    const Json config = firmConfig(call.db);
    Json out = Json::object();
    // An id the query names must be a record; the client sends the configuration's defaults.
    const auto put = [&](const char *key, const char *queryKey, const char *kind, const QString &missing) {
        // The query and the configuration use the same key, so queryKey must be a member of
        // defaultConfig: config is const, and its operator[] may not be asked for an absent key.
        const qint64 id = queryId(call, queryKey, config[queryKey].get<qint64>());
        const std::optional<Json> r = recordOf(call.db, kind, id);
        // The id is put into the message's %1, so a missing supplier 21 is reported as
        // "供应商不存在：21".
        if (!r)
            refuse(-1, missing.arg(id));
        out[key] = *r;
    };
    // Customer and supplier are looked up under one kind, "tp", because they share an id space.
    // What tells the two calls apart is the configured default, 1 against 21, and the message.
    put("customer", "default_cust_id", "tp", QStringLiteral("客户不存在：%1"));
    put("supplier", "default_spl_id", "tp", QStringLiteral("供应商不存在：%1"));
    put("warehouse", "default_whse_id", "warehouse", QStringLiteral("仓库不存在：%1"));
    put("owner", "default_owner_id", "owner", QStringLiteral("职员不存在：%1"));
    return ok(std::move(out));
}

// Gives the kept bill configurations in the shape the client reads, where the record's id is
// called type_id. The record for sales bills, kept with id 4, goes out with type_id 4 and no id.
Json billConfigs(DemoDb &db)
{
    Json out = Json::array();
    for (const Json &c : db.records(QStringLiteral("bill_config"))) {
        // A copy is changed, as c is a const reference to the stored record's value.
        Json row = c;
        row["type_id"] = c.value("id", Json(0));
        row.erase("id");
        out.push_back(std::move(row));
    }
    return out;
}

// Builds the signed-in user's firm record from three sources: the firm table, the user of the
// call, and what addFirmCentreFields adds.
DemoAnswer firmInfo(DemoCall &call)
{
    const DemoUser &user = call.who();
    QSqlQuery firm =
        call.db.exec(QStringLiteral("SELECT name, trade_id, shop_id, shop_name FROM firm WHERE id = ?"), {user.firmId});
    // next() must be called before a value is read, as it moves the query onto its first row;
    // false means there is no firm with the user's firm id.
    if (!firm.next())
        refuse(-1, QStringLiteral("商户不存在"));
    // The user's id is answered as owner_id and the user's account code as tel. The column numbers
    // follow the SELECT above: 0 name, 1 trade, 2 shop, 3 shop name.
    Json out{{"admin", user.admin},
             {"firm_id", user.firmId},
             {"firm_name", firm.value(0).toString().toStdString()},
             {"login", true},
             {"owner_id", user.userId},
             {"shop_id", firm.value(2).toLongLong()},
             {"shop_name", firm.value(3).toString().toStdString()},
             {"trade_id", firm.value(1).toLongLong()},
             {"trade_name", "服装鞋帽"},
             {"user_name", user.name.toStdString()},
             {"tel", user.code.toStdString()},
             {"language", "zh_CN"}};
    // Each right becomes a boolean member of its own, directly in the record, under the name that
    // user.may is asked for.
    for (const char *right : {"modify_bill", "modify_sale_price", "view_cost_price", "view_other_bill", "delete_bill",
                              "receipt_bill", "place_bill", "modify_template", "modify_goods", "modify_tp"})
        out[right] = user.may(right);
    // Called last because it writes into the finished record, and given the trade id from column 1
    // so that the firm row is not read for it again.
    addFirmCentreFields(call.db, user.firmId, firm.value(1).toLongLong(), out);
    return ok(std::move(out));
}

// Answers the whole block catalogue, not just the user's choice. A block the user chose carries a
// sort_id, and one without it is not chosen.
DemoAnswer blockList(DemoCall &call)
{
    const DemoUser &user = call.who();
    // Block id to sort_id, read beforehand so that the loop below needs one query and not one for
    // each block.
    QHash<qint64, qint64> chosen;
    QSqlQuery q =
        call.db.exec(QStringLiteral("SELECT block_id, sort_id FROM user_block WHERE user_id = ?"), {user.userId});
    while (q.next())
        chosen.insert(q.value(0).toLongLong(), q.value(1).toLongLong());
    Json out = Json::array();
    for (const Block &b : blocks()) {
        Json row{{"id", b.id}, {"title", b.title}, {"state", 1}, {"type", "block"}};
        if (chosen.contains(b.id))
            row["sort_id"] = chosen.value(b.id);
        out.push_back(std::move(row));
    }
    return ok(std::move(out));
}

// Replaces the user's whole choice of blocks by the ids sent, whose order becomes the order of
// display. The ids are checked against blocks() one at a time, just before each is stored.
DemoAnswer saveBlocks(DemoCall &call)
{
    const DemoUser &user = call.who();
    // A missing id_list is handed on as null, and idListOf decides what becomes of it.
    const QList<qint64> ids = DemoJson::idListOf(call.body().value("id_list", Json()), "id_list");
    // The old rows go first, since the inserts below would leave behind a block that is no longer
    // in the list. An empty list leaves the user with none.
    call.db.exec(QStringLiteral("DELETE FROM user_block WHERE user_id = ?"), {user.userId});
    qint64 sort = 0;
    for (const qint64 id : ids) {
        bool known = false;
        for (const Block &b : blocks())
            known = known || b.id == id;
        if (!known)
            refuse(-1, QStringLiteral("栏目不存在：%1").arg(id));
        // sort is raised before use, so the first block gets 1. Should an id come twice, the later
        // place wins: 101, 201, 101 ends with 201 at 2 and 101 at 3.
        call.db.exec(QStringLiteral("INSERT OR REPLACE INTO user_block (user_id, block_id, sort_id) VALUES (?, ?, ?)"),
                     {user.userId, id, ++sort});
    }
    return ok();
}

// The counterpart of saveBlocks for the frequently used modules: the ids sent replace the user's
// list, and their order is kept as sort_id. toOften changes a single module instead.
DemoAnswer saveOften(DemoCall &call)
{
    const DemoUser &user = call.who();
    const QList<qint64> ids = DemoJson::idListOf(call.body().value("module_id_list", Json()), "module_id_list");
    // Clears the list before it is written anew, so modules left out of the body are dropped.
    call.db.exec(QStringLiteral("DELETE FROM often_module WHERE user_id = ?"), {user.userId});
    qint64 sort = 0;
    for (const qint64 id : ids) {
        if (!knownModule(id))
            refuse(-1, QStringLiteral("模块不存在：%1").arg(id));
        // As with the blocks, a module that comes twice keeps its later place, because the primary
        // key lets the second insert replace the first.
        call.db.exec(
            QStringLiteral("INSERT OR REPLACE INTO often_module (user_id, module_id, sort_id) VALUES (?, ?, ?)"),
            {user.userId, id, ++sort});
    }
    return ok();
}

// Adds one module to the user's list or takes one out, and leaves the places of the others as they
// are.
DemoAnswer toOften(DemoCall &call)
{
    const DemoUser &user = call.who();
    const Json &body = call.body();
    // A body without module_id gives the fallback 0, which no module has, so it is refused as
    // unknown by the next test.
    const qint64 id = bodyInt(body, "module_id");
    if (!knownModule(id))
        refuse(-1, QStringLiteral("模块不存在：%1").arg(id));
    // Without "often" the call means adding. A value that is present must be a real boolean; 0, 1
    // or a null is refused.
    const Json often = body.value("often", Json(true));
    if (!often.is_boolean())
        refuse(-1, QStringLiteral("参数错误：often"));
    if (often.get<bool>()) {
        // The highest place in use, or 0 for an empty list, so that the new module goes to the
        // end. Counting the rows would not do: after places 1, 2, 3 lose the second, the count is
        // 2 and the next place would be 3, which is taken, while the maximum gives 4.
        const qint64 top =
            call.db
                .scalar(QStringLiteral("SELECT coalesce(max(sort_id), 0) FROM often_module WHERE user_id = ?"),
                        {user.userId})
                .toLongLong();
        // A module that is already in the list is ignored and keeps its old place.
        call.db.exec(
            QStringLiteral("INSERT OR IGNORE INTO often_module (user_id, module_id, sort_id) VALUES (?, ?, ?)"),
            {user.userId, id, top + 1});
    } else {
        // Leaves a gap in the sort ids, which is harmless as they express an order only. Removing
        // a module that is not in the list deletes nothing and still answers ok.
        call.db.exec(QStringLiteral("DELETE FROM often_module WHERE user_id = ? AND module_id = ?"), {user.userId, id});
    }
    return ok();
}

// Answers two fixed roles, worked out from the module catalogue without reading the database. The
// lists name the modules a role may open, the reverse of an account's denied list: 101 is in both,
// 108 in the administrator's alone.
DemoAnswer roles(DemoCall &)
{
    QStringList all;
    QStringList clerk;
    const QList<qint64> denied = clerkDeniedModules();
    for (const qint64 id : moduleIds()) {
        all << QString::number(id);
        if (!denied.contains(id))
            clerk << QString::number(id);
    }
    return ok(Json::array({Json{{"id", 1}, {"name", "管理员"}, {"module_list", all.join(u',').toStdString()}},
                           Json{{"id", 2}, {"name", "店员"}, {"module_list", clerk.join(u',').toStdString()}}}));
}

} // namespace

// Gives the ids in the catalogue's order, which is the order of the roles' module lists too.
QList<qint64> moduleIds()
{
    QList<qint64> out;
    for (const Module &m : modules())
        out << m.id;
    return out;
}

// Asks the catalogue and not the user's rights; mayOpenModule is for those.
bool knownModule(qint64 id)
{
    return moduleIds().contains(id);
}

// An administrator and the firm's main user pass without a database read, because the || stops at
// the first true. For others just the denied list is asked, so an id that no module has passes as
// well; knownModule tells whether there is such a module.
bool mayOpenModule(DemoDb &db, const DemoUser &user, qint64 id)
{
    return user.admin || user.main || !deniedOf(db, user.userId).contains(id);
}

// An id outside the catalogue is answered as its digits, so 999 gives "999" and the caller has a
// text to show in either case.
QString moduleName(qint64 id)
{
    for (const Module &m : modules())
        if (m.id == id)
            return QString::fromUtf8(m.name);
    return QString::number(id);
}

// A list of exceptions: a module added to the catalogue is open to the clerk role until its id is
// entered here too.
QList<qint64> clerkDeniedModules()
{
    // The system's settings, the imports, the cost side and the money reports.
    return {108, 210, 312, 419, 412, 507, 508, 509, 512, 513, 608, 601, 603, 605, 606, 609, 610, 705};
}

// The group a module is listed under (the staff rights checklist groups by it): the area its
// id's hundreds name.
static const char *moduleGroup(qint64 id)
{
    // The position is the hundreds digit of the module ids, so the order may not be changed. The
    // empty entry at 0 just keeps the others at their numbers.
    static const char *const groups[] = {"", "货品", "进货", "销售", "库存", "资金", "系统", "商城"};
    // Whole-number division: 415 gives 4 and so "库存", although the catalogue lists that module
    // among the money ones. Ids below 100 and from 800 on have no group and get an empty text.
    const qint64 area = id / 100;
    return area > 0 && area < qint64(std::size(groups)) ? groups[area] : "";
}

// Answers the full catalogue for one user. A denied module stays in the list with "power" false,
// so that the client knows of it, and the user's own places are added as sort_id.
Json moduleList(DemoDb &db, const DemoUser &user)
{
    // For an administrator the denied list is taken as empty without reading the account, which
    // makes "power" true on each row.
    const QList<qint64> denied = user.admin ? QList<qint64>() : deniedOf(db, user.userId);
    // Module id to place, filled with one query before the loop over the catalogue.
    QHash<qint64, qint64> often;
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT module_id, sort_id FROM often_module WHERE user_id = ?"), {user.userId});
    while (q.next())
        often.insert(q.value(0).toLongLong(), q.value(1).toLongLong());
    Json out = Json::array();
    for (const Module &m : modules()) {
        // Offered among the often-used modules only where a tile opens it in both layouts.
        const bool bothLayouts = *m.form && *m.page;
        // The texts of the catalogue go out as they are, commas included. named_routes carries the
        // test for both layouts: 101 has a form but no phone page and gets false, 303 has both and
        // gets true.
        Json row{{"id", m.id},     {"name", m.name}, {"form_names", m.form},          {"page_names", m.page},
                 {"icon", m.icon}, {"new_icon", ""}, {"named_routes", bothLayouts},   {"power", !denied.contains(m.id)},
                 {"modol", false}, {"tips", ""},     {"type_name", moduleGroup(m.id)}};
        // The desktop form's arguments go under "formArguments" and the phone page's, further
        // down, under "arguments". Each key is left out when the module has none.
        if (!m.arguments.is_null())
            row["formArguments"] = m.arguments;
        if (!m.pageArguments.is_null())
            row["arguments"] = m.pageArguments;
        // Being present is the sign that the module is one of the user's frequently used ones; the
        // others have no sort_id.
        if (often.contains(m.id))
            row["sort_id"] = often.value(m.id);
        out.push_back(std::move(row));
    }
    return out;
}

// The one way the configuration is read in this area: the kept settings laid over the defaults, so
// callers find a member for each key of defaultConfig. The row of kFirmId is read, whichever user
// asks.
Json firmConfig(DemoDb &db)
{
    const Json kept =
        jsonFromText(db.scalar(QStringLiteral("SELECT config FROM firm WHERE id = ?"), {kFirmId}).toString());
    Json out = defaultConfig();
    // update replaces whole members: a kept {"utc": 9} changes utc and leaves the rest at their
    // defaults. Kept text that does not give an object leaves the defaults alone.
    if (kept.is_object())
        out.update(kept);
    return out;
}

// Has to run before firmSeed, which writes to these tables. It may run again on an existing
// database, as the statements create just what is not there.
void firmSchema(DemoDb &db)
{
    for (const char *statement : kSchema)
        db.exec(QString::fromLatin1(statement));
}

// Fills a new database with the firm, one configuration for each bill type and the starting
// choices of both users. It is meant to run once: its plain INSERTs would meet the primary keys of
// the rows already there.
void firmSeed(DemoDb &db)
{
    // The defaults are stored in full and not left to firmConfig. From here on the firm's own copy
    // decides, and defaultConfig supplies just the keys added later.
    db.exec(
        QStringLiteral("INSERT INTO firm (id, name, trade_id, shop_id, shop_name, config) VALUES (?, ?, ?, ?, ?, ?)"),
        {kFirmId, QStringLiteral("演示商户"), 1, 1, QStringLiteral("总店"), textOfJson(defaultConfig())});
    for (const BillType &t : billTypes()) {
        // Types 1 to 12 and 19 are the bills opened with GoodsBillForm; 13 to 18 are the money
        // bills. The flag goes into show_rate_spec.
        const bool goods = t.id <= 12 || t.id == 19;
        // The ranges follow the numbering of billTypes: 1 to 3 purchases, 4 to 6 sales, 13
        // payment, 14 receipt. Type 13 thus shows debt and discount but neither expenses, pay nor
        // send, whereas type 4 shows all five.
        Json c{{"id", t.id},
               {"class_name", t.className},
               {"firm_id", kFirmId},
               {"icons", Json::array()},
               {"max_number", 0},
               {"prefix", t.prefix},
               {"short_name", t.shortName},
               {"status_name", t.status},
               {"type_name", t.name},
               {"tips", ""},
               {"mod_id", t.module},
               {"show_debt", t.id <= 6 || t.id == 13 || t.id == 14},
               {"show_discount", t.id <= 6 || t.id == 13 || t.id == 14},
               {"show_expenses", t.id <= 6},
               {"show_pay", t.id <= 6},
               {"show_send", t.id >= 4 && t.id <= 6},
               {"show_attach", true},
               {"show_other", true},
               {"multi_stock", false},
               {"show_rate_spec", goods}};
        db.putRecord(QStringLiteral("bill_config"), std::move(c), "type_name", "prefix");
    }
    // Both users start with the same frequently used modules and home blocks.
    for (const qint64 user : {kAdminId, kClerkId}) {
        // Places count from 1, as in saveOften and toOften, so a module added later goes after the
        // seventh.
        qint64 sort = 0;
        // These ids are not checked against the catalogue as saved ones are, so they must be found
        // in modules(), and without repeats, as a repeat would break the primary key. Module 303
        // gets place 1 and 415 place 7.
        for (const qint64 id : {303, 202, 305, 401, 101, 301, 415})
            db.exec(QStringLiteral("INSERT INTO often_module (user_id, module_id, sort_id) VALUES (?, ?, ?)"),
                    {user, id, ++sort});
        // The blocks are numbered on their own, so the counter starts over.
        sort = 0;
        // Must be ids from blocks(): blockList goes through that catalogue, and a row for another
        // id would not show anywhere in its answer.
        for (const qint64 id : {101, 201, 202, 205, 211, 212})
            db.exec(QStringLiteral("INSERT INTO user_block (user_id, block_id, sort_id) VALUES (?, ?, ?)"),
                    {user, id, ++sort});
    }
}

// The system configuration page's save: every one of its settings, read back by the next GET
// under the names the login state reads ("default_price_level_id", "permit_minus_stock"). A
// default record must exist; a null id keeps the one in force.
static DemoAnswer saveSystemConfig(DemoCall &call)
{
    const Json &b = call.body();
    // Starting from the configuration in force keeps the settings the page does not send, such as
    // lost_cust_days or open_batch, because the UPDATE at the end writes the object as a whole.
    Json config = firmConfig(call.db);
    // Connects the names in the body with the names in the configuration. They differ for the
    // price level alone. default_owner_id is not in the table, so this save leaves it as it is.
    const struct
    {
        // The member's name in the body, which is also the one a refusal reports.
        const char *key;
        // The name under which the configuration keeps the value and firmConfig gives it back.
        const char *kept;
        // The kind of record the id must belong to.
        const char *kind;
    } ids[] = {{"price_level_id", "default_price_level_id", "price_level"},
               {"default_whse_id", "default_whse_id", "warehouse"},
               {"default_cust_id", "default_cust_id", "tp"},
               {"default_spl_id", "default_spl_id", "tp"},
               {"default_unit_id", "default_unit_id", "unit"},
               {"default_class_id", "default_class_id", "goods_class"}};
    for (const auto &id : ids) {
        const std::optional<qint64> value = DemoJson::integerOf(b, id.key);
        if (!value)
            continue;
        // Checked on saving because defaultGoodsInfo and defaultBillInfo look the configured ids
        // up later and refuse the call when a record is missing.
        if (!recordOf(call.db, id.kind, *value))
            DemoJson::badMember(id.key);
        config[id.kept] = *value;
    }
    // Stores a whole number that must be sent and must lie from low to high, both included. Unlike
    // the ids above, a missing value is refused and does not keep the old one. Reading *v
    // afterwards counts on badMember not returning.
    const auto choice = [&](const char *key, const char *kept, qint64 low, qint64 high) {
        const std::optional<qint64> v = DemoJson::integerOf(b, key);
        if (!v || *v < low || *v > high)
            DemoJson::badMember(key);
        config[kept] = *v;
    };
    // The setting whose body name and kept name differ: sent as minus_stock, kept as
    // permit_minus_stock.
    choice("minus_stock", "permit_minus_stock", 0, 2);
    choice("batch_goods_flow", "batch_goods_flow", 0, 1);
    choice("print_bill_control", "print_bill_control", 0, 1);
    // The one choice with a negative lower end: -3 and 5 are accepted, -4 and 6 refused.
    choice("bill_round", "bill_round", -3, 5);
    choice("round_type", "round_type", 0, 2);
    choice("currency_style", "currency_style", 0, 6);
    choice("currency_position", "currency_position", 0, 1);
    // Decimal counts are kept as the whole numbers the login state reads.
    for (const char *key : {"decimal_qty", "decimal_total", "decimal_price", "decimal_discount"}) {
        // Read as a number and not as an integer, then held to whole values from 0 to 4 by the
        // floor test: 2.5 and 5 are refused.
        const std::optional<double> v = DemoJson::numberOf(b, key);
        if (!v || *v < 0 || *v > 4 || *v != std::floor(*v))
            DemoJson::badMember(key);
        // The cast drops the floating-point form, so the configuration holds 2 and not 2.0.
        config[key] = qint64(*v);
    }
    // Kept as a floating-point number without a test for whole values, since there are time zones
    // at half and quarter hours: 5.5 is accepted and stored as 5.5.
    const std::optional<double> utc = DemoJson::numberOf(b, "utc");
    if (!utc || *utc < -12 || *utc > 14)
        DemoJson::badMember("utc");
    config["utc"] = *utc;
    for (const char *key : {"spec_type_name", "color_type_name", "size_type_name"}) {
        const std::optional<QString> name = DemoJson::textOf(b, key);
        // A name of nothing but spaces counts as empty. Otherwise the trimmed text is stored, so "
        // 规格 " becomes "规格".
        if (!name || name->trimmed().isEmpty())
            refuse(-1, QStringLiteral("SKU命名不能为空"));
        config[key] = name->trimmed().toStdString();
    }
    // These texts may be left out, and no format is checked. A missing one is stored as an empty
    // text and does not keep the old value, unlike the ids above.
    for (const char *key : {"default_cash_code", "currency", "date_format", "time_format"})
        config[key] = DemoJson::textOf(b, key).value_or(QString()).toStdString();
    // All four switches have to be sent; a missing one refuses the save and is not read as off.
    for (const char *key : {"dual_unit", "color_type_open", "size_type_open", "zero_padding"}) {
        const std::optional<bool> on = DemoJson::flagOf(b, key);
        if (!on)
            DemoJson::badMember(key);
        config[key] = *on;
    }
    // The single write of this handler. The steps before it change a local copy, so a refusal at
    // any of them leaves the stored configuration as it was.
    call.db.exec(QStringLiteral("UPDATE firm SET config = ? WHERE id = ?"), {textOfJson(config), kFirmId});
    return ok();
}

// Ties the handlers to their methods and paths. Each route asks for a signed-in user, which the
// handlers that call call.who() need. The POST of other/config/bill is not registered here but by
// installBillConfigPaths.
void installFirmPaths(DemoService &service)
{
    const auto in = DemoAccess::SignedIn;
    service.route(QStringLiteral("GET"), QStringLiteral("sys/firm/info"), in, firmInfo);
    service.route(QStringLiteral("GET"), QStringLiteral("other/config/system"), in,
                  [](DemoCall &call) { return ok(firmConfig(call.db)); });
    service.route(QStringLiteral("POST"), QStringLiteral("other/config/system"), in, saveSystemConfig);
    // The receipt printer's settings, kept as one record of the firm; a firm that never saved them
    // has the printer's own defaults.
    service.route(QStringLiteral("GET"), QStringLiteral("other/config/receipt"), in, [](DemoCall &call) {
        // The firm's id doubles as the record's id, which makes it one record for the firm, shared
        // by its users.
        const std::optional<Json> kept = call.db.record(QStringLiteral("receipt_config"), kFirmId);
        // The defaults are answered without being stored, so a record comes into being with the
        // first save.
        return ok(kept.value_or(Json{{"id", kFirmId},
                                     {"firm_id", kFirmId},
                                     {"ini_feed_lines", 0},
                                     {"end_feed_lines", 3},
                                     {"open_till", false},
                                     {"cut_paper", false}}));
    });
    service.route(QStringLiteral("POST"), QStringLiteral("other/config/receipt"), in, [](DemoCall &call) {
        // Every setting is sent; one missing or of another kind refuses the whole save.
        const Json &b = call.body();
        // Built afresh with ids from the constant, so an id or an unknown member in the body does
        // not reach the record.
        Json kept{{"id", kFirmId}, {"firm_id", kFirmId}};
        for (const char *key : {"ini_feed_lines", "end_feed_lines"}) {
            const std::optional<qint64> lines = DemoJson::integerOf(b, key);
            // Zero lines are allowed, and there is no upper limit.
            if (!lines || *lines < 0)
                DemoJson::badMember(key);
            kept[key] = *lines;
        }
        for (const char *key : {"open_till", "cut_paper"}) {
            // is_object comes first because contains and operator[] make sense for an object
            // alone. The value must be a JSON boolean; 0 and 1 are refused.
            if (!b.is_object() || !b.contains(key) || !b[key].is_boolean())
                DemoJson::badMember(key);
            kept[key] = b[key].get<bool>();
        }
        // Reached after the last check, so a refused save leaves the earlier record in place.
        call.db.putRecord(QStringLiteral("receipt_config"), kept);
        return ok();
    });
    service.route(QStringLiteral("GET"), QStringLiteral("other/config/bill"), in,
                  [](DemoCall &call) { return ok(billConfigs(call.db)); });
    service.route(QStringLiteral("GET"), QStringLiteral("other/config/base_field"), in, [](DemoCall &call) {
        const QString type = call.text("field_type", QStringLiteral("goods"));
        // The field list exists for goods, which is also what a call without field_type asks for;
        // another type gets an empty list and no refusal.
        if (type != u"goods")
            return ok(Json::array());
        Json out = Json::array();
        // The list the firm saved, once it has saved one.
        for (const Json &saved : call.db.records(QStringLiteral("base_field")))
            out.push_back(saved["entry"]);
        // A saved list takes the place of the built-in one as a whole and is not merged with it.
        // With no saved records, out is still empty and the defaults below are used.
        if (!out.empty())
            return ok(std::move(out));
        qint64 id = 0;
        // The defaults are numbered from 1 in this order, 货号 being 1 and 备注 7, and the title
        // serves as the key as well.
        for (const char *title : {"货号", "品名", "条码", "规格", "主图", "品牌", "备注"}) {
            ++id;
            out.push_back(Json{{"field_key", title},
                               {"field_title", title},
                               {"field_type", "goods"},
                               {"firm_id", kFirmId},
                               {"id", id},
                               {"state", 1}});
        }
        return ok(std::move(out));
    });
    service.route(QStringLiteral("GET"), QStringLiteral("other/config/default_goods_info"), in, defaultGoodsInfo);
    service.route(QStringLiteral("GET"), QStringLiteral("other/config/default_bill_info"), in, defaultBillInfo);
    service.route(QStringLiteral("GET"), QStringLiteral("sys/module/list"), in,
                  [](DemoCall &call) { return ok(moduleList(call.db, call.who())); });
    service.route(QStringLiteral("GET"), QStringLiteral("sys/module/role"), in, roles);
    service.route(QStringLiteral("POST"), QStringLiteral("sys/module/often"), in, saveOften);
    service.route(QStringLiteral("POST"), QStringLiteral("sys/module/to_often"), in, toOften);
    service.route(QStringLiteral("GET"), QStringLiteral("home/block/list"), in, blockList);
    service.route(QStringLiteral("POST"), QStringLiteral("home/block/list"), in, saveBlocks);
}

} // namespace DemoAccounts
