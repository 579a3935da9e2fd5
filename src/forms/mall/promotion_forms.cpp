/*
 * Describes the shop's coupon, scheme and share lists as Kind values that PromotionListForm then
 * runs. listKind fills what they have in common, schemeKind adds deletion and the editor for the
 * three scheme lists, and the coupon and share lists set their own callbacks. Rows travel as Json
 * maps: a loader turns the model's records into them, column formatters read their keys, and a
 * scheme editor's answer becomes such a map again. Each constructor hands its finished Kind to the
 * base first and calls buildToolbar afterwards, since the tool bar is made from that Kind.
 */
#include "forms/mall/promotion_forms.h"

#include "model/mall_model.h"
#include "pages/base/goods/goods_share_page.h"
#include "pages/mall/promote/coupon_info_page.h"
#include "pages/mall/promote/limit_info_page.h"
#include "pages/mall/promote/reach_info_page.h"
#include "pages/mall/promote/special_info_page.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/check/check_box_list.h"
#include "widgets/grid/data_grid/model/data_row_values.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QPointer>

#include <iterator>

namespace pc = promotion_columns;

namespace {

template <class Record> QList<Json> rowsOf(const QList<Record> &records)
{
    QList<Json> rows;
    rows.reserve(records.size());
    for (const Record &r : records)
        rows.append(r.toJson());
    return rows;
}

// One page of a list that the model loads by page and page size, as row maps.
template <auto loadList> QCoro::Task<QList<Json>> loadRows(int page, int pageSize)
{
    co_return rowsOf(co_await loadList(page, pageSize));
}

// The record a scheme editor answered, as the row's map; none for any other answer.
template <class Record> std::optional<Json> savedScheme(const QVariant &answer)
{
    const std::optional<Record> saved = routeResult<Record>(answer);
    if (!saved)
        return std::nullopt;
    return saved->toJson();
}

// The scheme editors take the row's id; a row without one edits a new scheme.
std::optional<qint64> rowId(const DataRow *row)
{
    return row ? gridRowInt(row, QStringLiteral("id")) : std::nullopt;
}

// A flag as the lists get it: a boolean, or the text "true".
bool isTrue(const QVariant &v)
{
    // The type is checked first, so other values count by their text alone: a number 1 is not true
    // here, and neither is an absent value.
    return v.typeId() == QMetaType::Bool ? v.toBool() : v.toString() == QLatin1String("true");
}

DataColumnPtr expiredColumn()
{
    DataColumnPtr c = pc::text("过期", "expire", 90);
    c->formatter = [](const DataCell &cell) -> QVariant {
        // A coupon that has not expired leaves the cell empty.
        return isTrue(cell.value()) ? tt(QStringLiteral("已过期")) : QString();
    };
    return c;
}

// Not a key of the record: what is left and what was taken, each absent value counting 0.
DataColumnPtr grantedColumn()
{
    DataColumnPtr c = pc::integer("发放张数", "grant_count", 90);
    c->formatter = [](const DataCell &cell) -> QVariant {
        const DataRow *row = cell.row();
        // With 30 left in "stock" and 12 in "tp_count" the cell shows 42; a row without "tp_count"
        // shows 30.
        return gridRowInt(row, QStringLiteral("stock")).value_or(0) +
               gridRowInt(row, QStringLiteral("tp_count")).value_or(0);
    };
    return c;
}

std::vector<DataColumnPtr> couponColumns()
{
    return {pc::text("优惠券", "name", 140),           pc::text("有效期始", "begin_date", 90),
            pc::text("有效期止", "end_date", 90),      expiredColumn(),
            pc::money("满多少元", "reach", 90),        pc::money("抵扣元", "reduce", 90),
            pc::integer("每人限领张", "tp_limit", 90), grantedColumn(),
            pc::integer("已领张数", "tp_count", 90),   pc::integer("剩余张数", "stock", 90, true)};
}

// A scheme that runs in a daily window on repeated days: its name, its days, the window and the
// repeat rule head its list, then its own columns.
std::vector<DataColumnPtr> timedSchemeColumns(std::initializer_list<DataColumnPtr> own)
{
    std::vector<DataColumnPtr> cols{
        pc::text("方案名称", "name", 120),        pc::date("开始日期", "begin_date", 90),
        pc::date("结束日期", "end_date", 90),     pc::time("开始时间", "day_begin_time", 90),
        pc::time("结束时间", "day_end_time", 90), pc::repeatRule()};
    // The elements of an initializer_list are const, so the column pointers are copied here, not
    // moved.
    cols.insert(cols.end(), own);
    return cols;
}

std::vector<DataColumnPtr> limitColumns()
{
    return timedSchemeColumns({pc::goodsScope(), pc::status(false), pc::text("创建时间", "create_time", 160)});
}

std::vector<DataColumnPtr> specialColumns()
{
    return timedSchemeColumns({pc::status(false), pc::dateTime("创建时间", "create_time", 130)});
}

DataColumnPtr stackingColumn()
{
    DataColumnPtr c = pc::text("促销叠加", "repeat_other_promote", 80);
    c->formatter = [](const DataCell &cell) -> QVariant {
        // A row without the key reads as "否", because isTrue takes an absent value as false.
        return tt(isTrue(cell.value()) ? QStringLiteral("是") : QStringLiteral("否"));
    };
    return c;
}

std::vector<DataColumnPtr> reachColumns()
{
    return {pc::text("方案名称", "name", 120),
            pc::date("开始日期", "begin_date", 140),
            pc::date("结束日期", "end_date", 140),
            pc::goodsScope(),
            stackingColumn(),
            pc::status(true),
            pc::text("创建时间", "create_time", 160)};
}

std::vector<DataColumnPtr> shareColumns()
{
    DataColumnPtr type = pc::text("分享类型", "share_type", 120);
    // Static, so the formatter needs no form and holds no pointer to one.
    type->formatter = [](const DataCell &cell) -> QVariant { return ShareListForm::shareTypeText(cell.value()); };
    return {pc::image("码", "code_image", 35),    pc::text("分享时间", "create_time", 140),
            pc::text("分享人", "owner_name", 90), type,
            pc::text("相关商品", "names", 320),   pc::integer("商品款数", "count", 70),
            pc::text("备注", "tips", 80)};
}

// What every list names: its widgets, its kept layout, its module and title, its columns and
// how it loads a page.
PromotionListForm::Kind listKind(const char *prefix, const QString &gridKey, qint64 module, const char *title,
                                 std::vector<DataColumnPtr> (*columns)(),
                                 std::function<QCoro::Task<QList<Json>>(int page, int pageSize)> load)
{
    // remove, edit, savedRecord and open stay unset. A Kind used as it comes from here gives a
    // list with row numbers only, without adding, editing or deleting.
    PromotionListForm::Kind k;
    k.prefix = QString::fromLatin1(prefix);
    k.gridKey = gridKey;
    k.module = module;
    k.title = QString::fromUtf8(title);
    // The function is stored, not its result: the base constructor calls it, so every form gets
    // columns of its own, with titles translated at that moment.
    k.columns = columns;
    k.load = std::move(load);
    return k;
}

PromotionListForm::Kind couponKind(CouponListForm *form)
{
    // Called only by the grid, which the form owns: the form is whole by then.
    PromotionListForm::Kind k =
        listKind("couponList", CouponListForm::kGridKey, 710, "优惠券资料", couponColumns,
                 [form](int page, int pageSize) -> QCoro::Task<QList<Json>> {
                     // The type is read when the page is requested, so a load started after a
                     // change of the filter already asks for the new type.
                     co_return rowsOf(co_await MallModel::getCouponList(page, pageSize, form->couponType()));
                 });
    k.remove = [](std::optional<qint64> id) { return MallModel::deleteCoupon(id); };
    k.edit = [](const DataRow *row) -> QCoro::Task<QVariant> {
        CouponListData data;
        if (row) {
            // The row is read in full before the first co_await, so the editor works on its own
            // data and the raw pointer is not used once the editor is open.
            Result<CouponListData> read = CouponListData::fromJson(gridRowMap(*row));
            // A row that cannot be read as a coupon opens no editor. The empty answer is not a
            // boolean true, so editRow leaves the list as it is.
            if (!read)
                co_return QVariant();
            data = read.value();
        } else {
            // A new coupon: none issued or taken, every customer, every goods.
            data.stock = 0;
            data.tpCount = 0;
            data.tpList = QString();
            data.selectGoodsType = 0;
        }
        co_return co_await FormRoutes::inst().to(new CouponInfoPage(std::move(data)));
    };
    // Decides only what follows a delete here. savedRecord is unset for coupons, so after an edit
    // a plain true already makes editRow reload.
    k.afterChange = PromotionListForm::AfterChange::Reload;
    return k;
}

// A scheme list deletes by the row's id and opens its editor with it; the editor answers the saved
// Record, which goes into its row.
template <class Record>
PromotionListForm::Kind schemeKind(PromotionListForm::Kind k,
                                   std::function<QCoro::Task<bool>(std::optional<qint64> id)> remove,
                                   std::function<QCoro::Task<QVariant>(std::optional<qint64> id)> openEditor)
{
    k.remove = std::move(remove);
    // Only the id goes to the editor. For a new scheme the row is null and rowId gives no id,
    // which the editor takes as a new record.
    k.edit = [openEditor = std::move(openEditor)](const DataRow *row) { return openEditor(rowId(row)); };
    k.savedRecord = savedScheme<Record>;
    // Applies to edits and deletes of rows already in the grid; addRecord reloads in any case,
    // since a new scheme has no row to write into.
    k.afterChange = PromotionListForm::AfterChange::KeepRows;
    return k;
}

} // namespace

CouponListForm::CouponListForm(QWidget *parent) : PromotionListForm(couponKind(this), parent)
{
    setObjectName(QStringLiteral("CouponListForm"));
    const QPointer<CouponListForm> self(this);
    const ThemeData &theme = currentTheme();
    CheckBoxList::Params p;
    p.title = plainLabel(tt(QStringLiteral("类型")) + tt(QStringLiteral("：")), 13, theme.components.textColor);
    p.titleWidth = 50;
    // The order has to match kExpired, kValid and kAll (0, 1, 2): the index of the ticked item
    // becomes m_type and is sent with the request as it is.
    p.items = {tt(QStringLiteral("已过期")), tt(QStringLiteral("有效券")), tt(QStringLiteral("全部"))};
    p.initialIndex = kAll;
    p.textStyle = TextStyle{13, QFont::Normal, theme.components.textColor};
    p.itemPadding = QMargins(0, 0, 8, 0);
    // The filter calls back later, so it holds a guarded pointer and does nothing once the form is
    // gone.
    p.onChanged = [self](const QList<int> &ticked) {
        if (self)
            self->chooseType(ticked);
    };
    m_filter = new CheckBoxList(std::move(p));
    m_filter->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // Comes last because the filter must exist before the bar takes it in.
    buildToolbar(m_filter);
}

void CouponListForm::chooseType(const QList<int> &ticked)
{
    // With nothing ticked the last type stays in force and the rows are not loaded again.
    if (ticked.isEmpty())
        return;
    // Set before the reload, whose loader reads it through couponType().
    m_type = ticked.first();
    reload();
}

// The loader, the delete call and the editor page must all belong to the record type given to
// schemeKind: savedScheme looks for that type in the editor's answer, and an answer of another
// type would leave the row unchanged.
LimitListForm::LimitListForm(QWidget *parent)
    : PromotionListForm(
          schemeKind<LimitInfoData>(
              listKind("limitList", kGridKey, 711, "限时折扣方案", limitColumns, loadRows<&MallModel::getLimitList>),
              MallModel::deleteLimit,
              [](std::optional<qint64> id) { return FormRoutes::inst().to(new LimitInfoPage(id)); }),
          parent)
{
    setObjectName(QStringLiteral("LimitListForm"));
    buildToolbar();
}

ReachListForm::ReachListForm(QWidget *parent)
    : PromotionListForm(
          schemeKind<ReachInfoData>(
              listKind("reachList", kGridKey, 712, "满额促销方案", reachColumns, loadRows<&MallModel::getReachList>),
              MallModel::deleteReach,
              [](std::optional<qint64> id) {
                  // The editor takes its id inside an Args value, unlike the limit and special
                  // pages, which take the id itself.
                  return FormRoutes::inst().to(new ReachInfoPage(ReachInfoPage::Args{.id = id}));
              }),
          parent)
{
    setObjectName(QStringLiteral("ReachListForm"));
    buildToolbar();
}

SpecialListForm::SpecialListForm(QWidget *parent)
    : PromotionListForm(schemeKind<SpecialInfoData>(
                            listKind("specialList", kGridKey, 713, "特价促销方案", specialColumns,
                                     loadRows<&MallModel::getSpecialList>),
                            MallModel::deleteSpecial,
                            [](std::optional<qint64> id) { return FormRoutes::inst().to(new SpecialInfoPage(id)); }),
                        parent)
{
    setObjectName(QStringLiteral("SpecialListForm"));
    buildToolbar();
}

QList<qint64> ShareListForm::goodsIdsOf(const QString &ids)
{
    QList<qint64> out;
    // No ids share no goods (rather than a goods 0).
    if (ids.isEmpty())
        return out;
    // Empty pieces are kept by split, so the positions survive: "12,,15" gives 12, 0, 15.
    for (const QString &piece : ids.split(QLatin1Char(',')))
        out << strToInt(piece);
    return out;
}

QString ShareListForm::shareTypeText(const QVariant &value)
{
    // The position in the table is the type's number, so a new type belongs at the end: one put in
    // between would rename those after it.
    static const char *const kTypes[] = {"整个商城", "单个商品", "多个商品", "商品分类",
                                         "商品属性", "系统分类", "促销活动"};
    const std::optional<qint64> type = gridValueInt(value);
    // Both bounds are checked before the table is indexed: 3 gives "商品分类", while 7, -1 and an
    // absent value all give "其他". The cast keeps the comparison signed.
    if (type && *type >= 0 && *type < qint64(std::size(kTypes)))
        return tt(QString::fromUtf8(kTypes[*type]));
    return tt(QStringLiteral("其他"));
}

// The base needs the finished Kind in the initializer list, so a lambda called on the spot adds
// `open` to it. remove stays unset, and that is what makes the base use `open` for double clicks.
ShareListForm::ShareListForm(QWidget *parent)
    : PromotionListForm(
          [] {
              PromotionListForm::Kind k =
                  listKind("shareList", kGridKey, 716, "分享历史", shareColumns, loadRows<&MallModel::getShareList>);
              k.open = [](const DataRow &row) {
                  GoodsSharePage::Args args;
                  args.idList = goodsIdsOf(gridRowText(row, QStringLiteral("ids")));
                  args.sceneId = gridRowInt(row, QStringLiteral("id"));
                  const QVariant code = gridRowValue(row, QStringLiteral("code_image"));
                  // A null or empty image is not passed on; codeImage then keeps the default of
                  // Args.
                  if (!code.isNull() && !code.toString().isEmpty())
                      args.codeImage = code.toString();
                  FormRoutes::inst().to<GoodsSharePage>(std::move(args)); // not awaited
              };
              return k;
          }(),
          parent)
{
    setObjectName(QStringLiteral("ShareListForm"));
    buildToolbar();
}
