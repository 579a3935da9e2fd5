/*
 * Builds the table through which the desktop forms and pages are looked up, one entry per class
 * named in the list. pageRoutes() fills it at its first call by running routeOf for each class and
 * hands out the same list afterwards, so no registration step has to run beforehand. Since routeOf
 * takes the class itself as its template argument, the headers of the listed classes are included
 * here, and this makes the file depend on nearly every form and page header named above the list.
 * A new form needs both its include and its line in the list.
 */
#include "forms/form_routes_list.h"

#include "forms/base/attr/attr_list_form.h"
#include "forms/base/subject/subject_list_form.h"
#include "forms/base/subject/shop_list_form.h"
#include "forms/base/warehouse/warehouse_list_form.h"
#include "forms/base/owner/owner_list_form.h"
#include "forms/base/sku/sku_list_form.h"
#include "forms/base/sku/unit_list_form.h"
#include "forms/bill/account_bill_form.h"
#include "forms/bill/bill_list_form.h"
#include "forms/bill/expense_bill_form.h"
#include "forms/bill/goods_bill_form.h"
#include "forms/bill/money_bill_form.h"
#include "forms/base/excel/excel_forms.h"
#include "forms/goods/goods_list_form.h"
#include "forms/base/combo/combo_goods_list_form.h"
#include "forms/goods/goods_class_list_form.h"
#include "forms/goods/service_goods_list_form.h"
#include "forms/mall/promotion_forms.h"
#include "pages/mall/promote/points_info_page.h"
#include "forms/base/tp/customer_list_form.h"
#include "forms/base/tp/price_level_form.h"
#include "forms/base/tp/supplier_list_form.h"
#include "forms/report/finance/account_balance_form.h"
#include "forms/report/finance/finance_cash_form.h"
#include "forms/report/finance/finance_detail_form.h"
#include "forms/report/finance/finance_form.h"
#include "forms/report/finance/sale_trend_form.h"
#include "forms/report/bill/bill_total_form.h"
#include "forms/report/bill/order_total_form.h"
#include "forms/report/bill/overall_total_form.h"
#include "forms/report/bill/jxc_detail_total_form.h"
#include "forms/report/bill/account_detail_total_form.h"
#include "forms/report/customer/cust_total_list_form.h"
#include "forms/report/customer/customer_trend_form.h"
#include "forms/report/owner/performance_form.h"
#include "forms/report/price/price_track_form.h"
#include "forms/report/statement/expire_statement_forms.h"
#include "forms/report/statement/statement_list_form.h"
#include "forms/report/goods/goods_jxc_analysis_form.h"
#include "forms/report/goods/goods_jxc_info_form.h"
#include "forms/report/goods/goods_jxc_list_form.h"
#include "forms/report/goods/goods_total_class_form.h"
#include "forms/report/goods/goods_total_info_form.h"
#include "forms/report/goods/goods_total_list_form.h"
#include "forms/report/stock/batch_exp_query_form.h"
#include "forms/report/stock/stock_class_form.h"
#include "forms/report/stock/sn_track_form.h"
#include "forms/report/stock/stock_query_form.h"
#include "forms/report/stock/stock_trend_form.h"
#include "forms/report/stock/stock_warn_list_form.h"
#include "pages/base/customer/wx_customer_apply_page.h"
#include "pages/config/email_config_page.h"
#include "pages/config/bill_config_page.h"
#include "pages/config/account_init_page.h"
#include "pages/config/feed_back_page.h"
#include "pages/config/help_center_page.h"
#include "pages/config/sys_backup_page.h"
#include "pages/config/sys_config_page.h"
#include "pages/home/module_list_page.h"
#include "pages/mall/mall_config_page.h"
#include "pages/mall/mall_goods_design_page.h"
#include "pages/mall/mall_home_design_page.h"
#include "pages/mall/mall_qr_code_page.h"
#include "pages/mall/mall_selection_design_page.h"
#include "pages/mall/mall_shop_info_page.h"
#include "pages/unknown_page.h"

// Returns a reference to the one list, so a call costs nothing after the first and the entries
// keep their addresses while the program runs. The function needs no lock around its first call:
// C++ initialises a local static once, even when several threads arrive together. A caller that
// copies the QList shares its data until it changes the copy, and such a change doesn't reach this
// table.
const QList<RouteEntry> &FormRouteList::pageRoutes()
{
    // The entries stand in the order of these lines and nothing here sorts them or drops
    // duplicates, so a class listed twice would yield two entries. A form that serves several bill
    // types still has one line: MoneyBillForm covers types 13 and 14 and appears once under its
    // single routeName, so the type has to reach the form by another way than this table. The
    // entries go through an initializer list, whose elements are const, so RouteEntry must stay
    // copyable.
    static const QList<RouteEntry> routes{
        routeOf<UnknownPage>(),
        routeOf<GoodsListForm>(),
        routeOf<WarehouseListForm>(),
        routeOf<SupplierListForm>(),
        routeOf<CustomerListForm>(),
        routeOf<GoodsClassListForm>(),
        routeOf<UnitListForm>(),
        routeOf<SkuListForm>(),
        routeOf<AttrListForm>(),
        routeOf<PriceLevelForm>(),
        routeOf<ShopListForm>(),
        routeOf<SubjectListForm>(),
        routeOf<StockQueryForm>(),
        routeOf<ExcelGoodsForm>(),
        routeOf<ExcelTpForm>(),
        routeOf<PriceTrackForm>(),
        routeOf<GoodsBillForm>(),
        routeOf<MoneyBillForm>(),
        routeOf<ExpenseBillForm>(),
        routeOf<BillListForm>(),
        routeOf<StatementListForm>(),
        routeOf<SysConfigPage>(),
        routeOf<BillConfigPage>(),
        routeOf<FinanceCashForm>(),
        routeOf<FinanceDetailForm>(),
        routeOf<GoodsTotalListForm>(),
        routeOf<GoodsTotalInfoForm>(),
        routeOf<CustTotalListForm>(),
        routeOf<StockWarnListForm>(),
        routeOf<BatchExpQueryForm>(),
        routeOf<GoodsJxcListForm>(),
        routeOf<GoodsJxcInfoForm>(),
        routeOf<OwnerListForm>(),
        routeOf<HelpCenterPage>(),
        routeOf<SysBackupPage>(),
        routeOf<AccountInitPage>(),
        routeOf<FeedBackPage>(),
        routeOf<SaleTrendForm>(),
        routeOf<CustomerTrendForm>(),
        routeOf<PerformanceForm>(),
        routeOf<MallHomeDesignPage>(),
        routeOf<MallSelectionDesignPage>(),
        routeOf<MallGoodsDesignPage>(),
        routeOf<MallConfigPage>(),
        routeOf<MallShopInfoPage>(),
        routeOf<FinanceForm>(),
        routeOf<CouponListForm>(),
        routeOf<LimitListForm>(),
        routeOf<ReachListForm>(),
        routeOf<SpecialListForm>(),
        routeOf<ShareListForm>(),
        routeOf<PointsInfoPage>(),
        routeOf<MallQrCodePage>(),
        routeOf<WxCustomerApplyPage>(),
        routeOf<SnTrackForm>(),
        routeOf<BillTotalForm>(),
        routeOf<GoodsTotalClassForm>(),
        routeOf<StockTotalClassForm>(),
        routeOf<OverallTotalForm>(),
        routeOf<ComboGoodsListForm>(),
        routeOf<AccountBillForm>(),
        routeOf<ServiceGoodsListForm>(),
        routeOf<ExpireStatementListForm>(),
        routeOf<OrderTotalForm>(),
        routeOf<StockTrendForm>(),
        routeOf<StockAnalysisForm>(),
        routeOf<ModuleListPage>(),
        routeOf<EmailConfigPage>(),
        routeOf<AccountBalanceForm>(),
        routeOf<JxcDetailTotalForm>(),
        routeOf<AccountDetailTotalForm>(),
    };
    // The reference stays valid because the list is static; with a plain local here it would
    // dangle as soon as the function returned. Code that runs during static destruction must not
    // count on it.
    return routes;
}
