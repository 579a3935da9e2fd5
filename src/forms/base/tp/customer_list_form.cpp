/*
 * Supplies the customer side of the partner list that TpListForm runs: texts and numbers in
 * customerKind, columns, page loading, row colours and the pages opened from a row. The
 * constructor restores the stored filter into m_model before it sets the columns and the toolbar,
 * and loadRows then asks that same model for each page. Editing a customer updates its row in
 * place, while a new filter, an added customer or a merge loads the list again. Work that resumes
 * after a wait checks a token from m_life before it touches the form.
 */
#include "forms/base/tp/customer_list_form.h"

#include "forms/list_form_toolbar.h"
#include "model/firm.h"
#include "model/tp_model.h"
#include "pages/base/customer/batch_edit_customer_page.h"
#include "pages/base/customer/customer_info_page.h"
#include "pages/base/customer/customer_list_filter.h"
#include "util/env.h"
#include "util/json_variant.h"
#include "util/prefs.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/add_base_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/theme/icon_font.h"
#include "widgets/grid/data_grid/model/data_row_values.h"

#include <QPainter>
#include <QPointer>

#include <cmath>

namespace {

constexpr qint64 kCustomerModule = 301;
constexpr int kSourceGlyphSize = 20;
const QColor kSourceColor = QColor::fromRgb(0x59B21E);
const QColor kNoSourceColor = QColor::fromRgb(0xCCCCCC);
const QColor kDisabledColor = QColor::fromRgb(0xA5A5A5);
const QColor kDarkTextColor = QColor::fromRgb(0xC9C9C9);
const QColor kTextColor = QColor::fromRgb(0x333333);

using tp_list::column;

// The values that make the shared list form a customer list. The two delete questions are
// functions because their text depends on the rows: with three ticked rows batchDeleteQuestion
// puts 3 in place of %s, and deleteQuestion puts in the name.
TpListForm::Kind customerKind()
{
    TpListForm::Kind k;
    k.module = kCustomerModule;
    k.gridKey = CustomerListForm::kGridKey;
    k.pageSize = CustomerListForm::kPageSize;
    k.prefix = QStringLiteral("customerList");
    k.title = tt(QStringLiteral("客户资料"));
    k.importArgument = QStringLiteral("客户");
    k.importTabTitle = QStringLiteral("客户");
    k.importTooltip = tt(QStringLiteral("客户导入"));
    k.goodsBillType = 4;
    k.moneyBillType = 14;
    k.goodsBillEntry = tt(QStringLiteral("去销售"));
    k.moneyBillEntry = tt(QStringLiteral("去收款"));
    k.noTickToast = tt(QStringLiteral("请选择客户后修改"));
    k.batchDeleteQuestion = [](qsizetype n) {
        return ttArgs(QStringLiteral("确认删除%s个客户吗?"), {QString::number(n)});
    };
    k.deleteQuestion = [](const QString &name) { return ttArgs(QStringLiteral("确认删除【%s】"), {name}); };
    k.partnerType = 1;
    return k;
}

// Where the customer came from: 1 and 2 two kinds of online sign-up, anything else entered here.
DataCellView sourceView(const DataColumnRendererContext &ctx)
{
    // A missing cell or a null value counts as 0 and so gets the glyph and grey colour of a
    // customer entered here, as does a number such as 3 that has no glyph of its own.
    const qint64 source = ctx.cell && !ctx.cell->value().isNull() ? ctx.cell->value().toLongLong() : 0;
    const int glyph = source == 1 ? 0xE799 : source == 2 ? 0xE7E6 : 0xE7AE;
    const QColor color = source == 1 || source == 2 ? kSourceColor : kNoSourceColor;
    DataCellView view;
    // Glyph and colour are captured by value because the painting happens later, when the
    // renderer's context may be gone. Save and restore keep the icon font and the pen from
    // reaching whatever the grid paints next.
    view.paint = [glyph, color](QPainter &painter, const QRectF &box) {
        painter.save();
        painter.setFont(IconFont::font(kSourceGlyphSize));
        painter.setPen(color);
        painter.drawText(box, Qt::AlignCenter, IconFont::glyph(glyph));
        painter.restore();
    };
    return view;
}

} // namespace

std::vector<DataColumnPtr> CustomerListForm::listColumns()
{
    const FirmDataConfig &cfg = Firm::cfg();
    // Read once per call and then fixed in the discount column, so a later change of the firm's
    // decimals shows only after the columns are built anew.
    const int discountDecimals = int(cfg.decimalDiscount);
    std::vector<DataColumnPtr> cols;

    DataColumnPtr img = column("图", "img", DataColumnType::image(), 30, false);
    img->enableSorting = false;
    img->cellPadding = QMarginsF(0, 0, 0, 0);
    img->readOnly = true;
    img->print = false;
    cols.push_back(img);
    DataColumnPtr name = column("客户名称", "name", DataColumnType::text(), 300);
    name->minWidth = 220;
    cols.push_back(name);
    cols.push_back(column("联系电话", "tel", DataColumnType::text(), 120));
    cols.push_back(column("电子邮箱", "email", DataColumnType::text(), 150));
    DataColumnPtr source = column("来源", "source", DataColumnType::intType(), 40);
    source->renderer = sourceView;
    cols.push_back(source);
    cols.push_back(column("创建时间", "create_time", DataColumnType::dateTime(), 130));
    cols.push_back(column("报价类型", "level_name", DataColumnType::text(), 120));
    cols.push_back(tp_list::moneyColumn("期初欠款", "ini_debt", 100));
    cols.push_back(tp_list::moneyColumn("累计欠款", "debt", 100));
    // A text column: the grid's decimal type would show the empty cell of "no discount" as 0.
    const auto factor = DataColumnType::doubleType(discountDecimals, false);
    DataColumnPtr discount = column("享受折扣", "discount", DataColumnType::text(), 80);
    // A factor of 1 means no discount and is left blank, as are null and text that isn't a number.
    // A factor of 0.85 goes through the decimal type's own toStr, so it gets the firm's discount
    // decimals although the column itself is text.
    discount->formatter = [factor](const DataCell &cell) -> QVariant {
        bool ok = false;
        const double value = cell.value().toDouble(&ok);
        if (cell.value().isNull() || !ok || value == 1)
            return QString();
        return factor->toStr(value);
    };
    cols.push_back(discount);
    cols.push_back(column("生日", "birthday", DataColumnType::date(), 80));
    DataColumnPtr labels = column("属性", "labels", DataColumnType::text(), 160, false);
    cols.push_back(labels);
    cols.push_back(column("业务员", "owner_name", DataColumnType::text(), 90));
    DataColumnPtr settle = column("结算期限", "settle_days", DataColumnType::text(), 70);
    // Days are rounded to a whole number before the test for zero: 29.6 shows as 30 with the day
    // suffix, while 0.4 rounds to 0 and leaves the cell blank, the same as null.
    settle->formatter = [](const DataCell &cell) -> QVariant {
        const qint64 days = cell.value().isNull() ? 0 : std::llround(cell.value().toDouble());
        return days == 0 ? QString() : QString::number(days) + tt(QStringLiteral("天"));
    };
    cols.push_back(settle);
    cols.push_back(column("备注", "comment", DataColumnType::text(), 120));
    cols.push_back(tp_list::statusColumn());
    // Kept out of sight, out of print and out of sorting, but still a column of the grid. merge
    // needs the row's "id" to name the customer to the server.
    DataColumnPtr id = DataColumn::make(QString(), QStringLiteral("id"), DataColumnType::text());
    id->hide = true;
    id->print = false;
    id->enableSorting = false;
    cols.push_back(id);
    return cols;
}

CustomerListForm::CustomerListForm(QWidget *parent) : TpListForm(customerKind(), parent)
{
    setObjectName(QStringLiteral("CustomerListForm"));
    // A stored filter that can't be read any more, for example after its fields changed, is
    // dropped and the list starts with the default filter instead of failing.
    const std::optional<CustomerListDrawerData> stored = Prefs::getInstance().getObj<CustomerListDrawerData>(
        kFilterKey, [](const Json &json) -> std::optional<CustomerListDrawerData> {
            Result<CustomerListDrawerData> read = CustomerListDrawerData::fromJson(json);
            return read ? std::optional<CustomerListDrawerData>(std::move(*read)) : std::nullopt;
        });
    m_model.drawerData = stored.value_or(CustomerListDrawerData{});
    setColumns(listColumns());

    // Both the toolbar builder and the button's click handler hold this guarded pointer, so a
    // click that arrives after the form is destroyed does nothing.
    const QPointer<CustomerListForm> self(this);
    buildToolbar([self](ListFormToolbar &bar) {
        bar.add(new FilterButton([self] {
                    if (self)
                        self->openFilter(); // not awaited
                }),
                QStringLiteral("customerListFilter"));
    });
}

QCoro::Task<FormGridPage> CustomerListForm::loadRows(int page, int pageSize, std::optional<QString> sortField,
                                                     std::optional<bool> ascending)
{
    const Alive alive = m_life.watch();
    CustListArgs args;
    args.labelId = labelId();
    // The grid's field name is translated to the server's before it is sent. Without a sorted
    // column the field is left as CustListArgs sets it, while the direction is copied even when
    // empty.
    if (sortField)
        args.gridSortField = serverSortField(*sortField);
    args.gridSortAsc = ascending;
    const std::optional<QList<CustomerData>> customers =
        co_await m_model.loadCustomerList(page, pageSize, searchText(), args);
    // A closed form gets an empty page and not an error, and the return comes before clearTicked,
    // which would touch the destroyed form.
    if (!alive)
        co_return QList<Json>{};
    // The client's toast has told why; a failed reload keeps the rows shown, and their ticks.
    if (!customers)
        co_return Error{QStringLiteral("the customer list did not load")};
    // Page 1 starts the list anew, so ticks made on the earlier rows are dropped. Later pages
    // leave the ticks alone, otherwise loading page 2 would lose what was ticked on page 1.
    if (page == 1)
        clearTicked();
    co_return rowMaps(*customers);
}

QList<Json> CustomerListForm::rowMaps(const QList<CustomerData> &customers)
{
    QList<Json> rows;
    rows.reserve(customers.size());
    for (const CustomerData &c : customers)
        rows.append(c.toJson());
    return rows;
}

// Only a status that is present and equal to 0 greys the row; a missing or null status is drawn as
// an enabled customer. The const_cast is there because cell() can't be called on a const row, and
// the cell is only read.
std::optional<DataTextStyle> CustomerListForm::rowStyle(const DataRow &row) const
{
    const DataCell *status = const_cast<DataRow &>(row).cell(QStringLiteral("status"));
    if (status && !status->value().isNull() && status->value().toLongLong() == 0)
        return DataTextStyle{kDisabledColor, 13, 400};
    return DataTextStyle{ENV::darkMode ? kDarkTextColor : kTextColor, 13, 400};
}

// The panel is given the model's filter and the key it is stored under. Its answer isn't copied
// anywhere here: a valid one only says that the list has to be loaded again, an invalid one that
// nothing is to be done.
QCoro::Task<void> CustomerListForm::openFilter()
{
    const Alive alive = m_life.watch();
    ScaffoldDialogArgs args;
    args.width = kFilterWidth;
    const QVariant answer = co_await showScaffoldDialog(new CustomerListFilter(m_model.drawerData, kFilterKey), args);
    if (!alive || !answer.isValid())
        co_return;
    reload();
}

// Opens the editor on a customer rebuilt from the row and writes the saved record back into that
// row, which keeps the user's page, position and ticks where a reload would not.
QCoro::Task<void> CustomerListForm::openRow(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    if (!row)
        co_return;
    Result<CustomerData> customer = CustomerData::fromJson(rowJson(*row));
    if (!customer)
        co_return;
    CustomerInfoPage::Args args;
    args.customer = std::move(*customer);
    const QVariant saved = co_await FormRoutes::inst().to<CustomerInfoPage>(args);
    if (!alive || !saved.canConvert<CustomerData>())
        co_return;
    // The grid may have loaded other rows while the editor was open. Rows are compared by pointer,
    // so a row that was replaced counts as gone even if the same customer is listed again, and the
    // update is skipped.
    const std::vector<DataRowPtr> rows = gridCtrl().rows();
    if (std::find(rows.begin(), rows.end(), row) == rows.end())
        co_return;
    gridCtrl().updateRow(jsonVariant(saved.value<CustomerData>().toJson()).toMap(), row);
    repaint();
}

// The label selected in the tree is handed to the editor as the new customer's first label. Any
// valid answer reloads from the top, since the place of a new customer in the list isn't known
// here.
QCoro::Task<void> CustomerListForm::addNew()
{
    const Alive alive = m_life.watch();
    CustomerInfoPage::Args args;
    args.continueAdding = true;
    args.initialLabel = selectedLabel();
    const QVariant answer = co_await FormRoutes::inst().to<CustomerInfoPage>(args);
    if (!alive || !answer.isValid())
        co_return;
    co_await reloadToTop();
}

// Needs no token from m_life because nothing of the form is used after the wait. A page left
// without an answer gives an invalid value, which toBool reads as false.
QCoro::Task<bool> CustomerListForm::openBatchEdit(QList<qint64> ids)
{
    const QVariant saved =
        co_await FormRoutes::inst().to<BatchEditCustomerPage>({.ids = std::move(ids), .editAll = false});
    co_return saved.toBool();
}

void CustomerListForm::addMenuEntries(const DataRowPtr &row, QList<QWidget *> &items)
{
    // The entry keeps the row and receives the form as an argument when it is chosen. The
    // static_cast holds because this class adds the entry to its own menu only; moving it to the
    // shared base would break that.
    items.append(menuEntry(tt(QStringLiteral("合并")), "mergeEntry", [row](TpListForm &f) {
        static_cast<CustomerListForm &>(f).merge(row); // not awaited
    }));
}

// Checks the row's id and the user's right, lets the user pick the target, then merges on the
// server. Each step that yields nothing ends the action before the next one starts.
QCoro::Task<void> CustomerListForm::merge(DataRowPtr row)
{
    const Alive alive = m_life.watch();
    const std::optional<qint64> srcId = gridRowInt(row, "id");
    if (!srcId)
        co_return;
    // The merge deletes this customer: without the right nothing is asked or sent.
    if (!Firm::data.modifyTp.optional().value_or(false)) {
        uiToast(tt(QStringLiteral("你没有权限删除往来单位")));
        co_return;
    }
    // Read before the waits, so the closing message still names the merged customer when its row
    // has left the grid.
    const QString srcName = gridRowText(row, "name");
    const std::optional<Json> target = co_await TpModel::mergeTpSelect(srcName);
    if (!alive || !target)
        co_return;
    // The id has to be a JSON integer: 12 is accepted, while "12" as text, null or a missing
    // member ends the merge before a request is sent.
    const auto id = target->find("id");
    if (id == target->end() || !id->is_number_integer())
        co_return;
    const QString dstName = jsonMemberText(*target, "name");
    // The order of the ids matters: the first is the row's customer, which disappears, the second
    // the one that stays. Swapped, the wrong customer would be deleted.
    const bool merged = co_await TpModel::mergeTp(*srcId, id->get<qint64>());
    if (!alive || !merged)
        co_return;
    // The whole list is loaded again because two rows are affected: the source is gone and the
    // target may have taken over its figures.
    reload();
    showTipsDialog(
        {.content = ttArgs(QStringLiteral("已将【%s】的资料合并到【%s】！"), {srcName, dstName})}); // not awaited
}
