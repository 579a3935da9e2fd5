/*
 * Lists the bills behind one account subject and opens them. The subject, period and institution
 * arrive once as Args, either straight from another form through openTab or checked out of a
 * variant map by fromVariant. They stay in m_args, from which the constructor builds the header
 * and loadPage builds each request. The header amount comes from the opener, while the rows come
 * page by page from the server. A double click passes the row and the grid to the drill helper to
 * open the bill.
 */
#include "forms/report/finance/finance_detail_form.h"

#include "forms/list_form_toolbar.h"
#include "forms/report/report_columns.h"
#include "forms/report/report_drill.h"
#include "model/finance_model.h"
#include "model/firm.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/module/bill_type_column.h"
#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/total_text.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QString kBillId = QStringLiteral("bill_id");
const QString kBillType = QStringLiteral("bill_type_id");
constexpr double kTitleSize = 17;
constexpr double kNoteSize = 12;
constexpr double kTotalSize = 15.6;
constexpr double kAmountSize = 13;

// Sorting on the server is off here as well, to agree with the other columns of the ledger.
DataColumnPtr amountColumn()
{
    return ReportColumns::signedAmount(QStringLiteral("金额"), QStringLiteral("total"),
                                       {.decimals = int(Firm::cfg().decimalTotal), .serverSort = false,
                                        .fontSize = kAmountSize});
}

} // namespace

// Checks line, start, end and shopId in that order and returns the first error, so a caller gets
// either complete arguments or a reason. The type must be exactly a QVariantMap; an empty variant
// is refused too.
Result<FinanceDetailForm::Args> FinanceDetailForm::Args::fromVariant(const QVariant &arguments)
{
    if (arguments.metaType() != QMetaType::fromType<QVariantMap>())
        return Error{QStringLiteral("the ledger takes a map of its subject and period")};
    const QVariantMap map = arguments.toMap();
    const QVariant line = map.value(QStringLiteral("line"));
    // A missing "line" key yields an invalid variant, whose type does not match either, so absence
    // and a wrong type end in the same error.
    if (line.metaType() != QMetaType::fromType<FinanceTotalData>())
        return Error{QStringLiteral("line is no subject total")};
    Args args{.line = line.value<FinanceTotalData>()};
    // A missing or null value leaves the slot empty, which means no bound on that side. Anything
    // else must already be a QDateTime: a date written as text is not parsed but gives "start is
    // no date-time".
    const auto readTime = [&map](const QString &key, std::optional<QDateTime> &slot) -> Result<void> {
        const QVariant value = map.value(key);
        if (!value.isValid() || value.isNull())
            return {};
        if (value.metaType() != QMetaType::fromType<QDateTime>())
            return Error{key + QStringLiteral(" is no date-time")};
        slot = value.toDateTime();
        return {};
    };
    if (Result<void> r = readTime(QStringLiteral("start"), args.start); !r)
        return r.error();
    if (Result<void> r = readTime(QStringLiteral("end"), args.end); !r)
        return r.error();
    const Result<std::optional<qint64>> shop = routeOptionalInt(map, QStringLiteral("shopId"));
    if (!shop)
        return shop.error();
    args.shopId = *shop;
    return args;
}

// Both callbacks own copies of what they need, because the router keeps them beyond this call. The
// factory copies args again for the form it creates, so its own copy stays intact.
void FinanceDetailForm::openTab(Args args, const QString &subjectName)
{
    FormRoutes::inst().newTab([args] { return new FinanceDetailForm(args); }, QStringView(routeName).toString(), {},
                              [subjectName] { return subjectName + tt(QStringLiteral("明细账")); });
}

FinanceDetailForm::FinanceDetailForm(Args args, QWidget *parent)
    : ListFormBase(Setup{.prefix = QStringLiteral("financeDetail"),
                         .gridKey = kGridKey,
                         .pageSize = kPageSize,
                         .actionColumns = {ActionColumn::number}},
                   parent),
      m_args(std::move(args))
{
    setObjectName(QStringLiteral("financeDetailForm"));
    m_tabCols = columns();
    // m_args is already filled by the initialiser list at this point, which buildTitle, buildTotal
    // and headerTitle all rely on.
    ListFormToolbar *bar = addToolbar(buildTitle());
    bar->add(buildTotal(), QStringLiteral("financeDetailTotal"));
    addExportAndPrint(headerTitle());
}

FinanceDetailForm::~FinanceDetailForm() = default;

QString FinanceDetailForm::headerTitle() const
{
    // Without a name the title is the word alone.
    return (m_args.line.subjectName.value_or(QString()) + QLatin1Char(' ') + tt(QStringLiteral("明细账"))).trimmed();
}

QWidget *FinanceDetailForm::buildTitle()
{
    auto *title = new QWidget(this);
    // The layout is installed on title, so title becomes the parent of both labels as they are
    // added and deletes them with itself.
    auto *column = new QVBoxLayout(title);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel *name = plainLabel(headerTitle(), kTitleSize, QColor(), QFont::Bold);
    name->setObjectName(QStringLiteral("financeDetailHeading"));
    column->addWidget(name);
    QLabel *note = plainLabel(tt(QStringLiteral("显示对应科目的业务单据明细")), kNoteSize, currentTheme().dialog.grey);
    note->setObjectName(QStringLiteral("financeDetailNote"));
    column->addWidget(note);
    return title;
}

// The amount is fixed for the life of the tab. If the opener passed 380, the header shows 380
// however many pages are loaded, while the footer grows with the rows.
QWidget *FinanceDetailForm::buildTotal()
{
    const TextStyle style{kTotalSize, QFont::Bold, QColor()};
    // The opener's amount, never a sum of the lines and never masked.
    return new TotalText({.title = m_args.line.subjectName.value_or(QString()) + tt(QStringLiteral("：")),
                          .titleStyle = style,
                          .total = m_args.line.total,
                          .totalStyle = style});
}

std::vector<DataColumnPtr> FinanceDetailForm::columns()
{
    using namespace ReportColumns;
    // The server sorts nothing: a title click sorts the loaded rows.
    constexpr bool local = false;
    std::vector<DataColumnPtr> cols;
    cols.push_back(text(QStringLiteral("机构"), QStringLiteral("shop_name"), 160, local));
    DataColumnPtr type = billTypeColumn({tt(QStringLiteral("单据")), kBillType, 120, 19, 13});
    type->readOnly = true;
    // The bill type column is built by a helper outside ReportColumns, so the local sorting that
    // the others take as an argument is set by hand.
    type->trueSort = local;
    cols.push_back(type);
    cols.push_back(text(QStringLiteral("单据号"), QStringLiteral("bill_code"), 120, local));
    cols.push_back(make(QStringLiteral("业务日期"), QStringLiteral("bill_date"), DataColumnType::date(), 100, local));
    cols.push_back(amountColumn());
    cols.push_back(text(QStringLiteral("备注"), QStringLiteral("comment"), 260, local));
    cols.push_back(text(QStringLiteral("入账时间"), QStringLiteral("create_time"), 160, local));
    return cols;
}

// The footer adds up the rows loaded so far. The row action holds a guarded pointer, so it does
// nothing once the form is gone.
void FinanceDetailForm::setUpGrid(FormGrid::Params &p)
{
    const QPointer<FinanceDetailForm> self(this);
    p.showSumFooter = true;
    p.loadGridData = guardedLoader(this, &FinanceDetailForm::loadPage);
    setRowActions(p, [self](const DataRowPtr &row) {
        if (self)
            self->openBill(row);
    });
}

// After the wait only local values are used, never the form's members. A subject without a code is
// asked for with an empty string, whereas an absent bound or institution is passed on as absent.
QCoro::Task<FormGridPage> FinanceDetailForm::loadPage(int page, int pageSize)
{
    const Args args = m_args; // the form may go while the page is on its way
    const QList<FinanceDetailData> records = co_await FinanceModel::getFinanceDetail(
        page, pageSize, args.line.subjectCode.value_or(QString()), args.start, args.end, args.shopId);
    QList<Json> rows;
    rows.reserve(records.size());
    // The record's full JSON becomes the row, not just the visible cells, because openBill needs
    // bill_id, which has no column here.
    for (const FinanceDetailData &r : records)
        rows.append(r.toJson());
    co_return FormGridPage(std::move(rows));
}

void FinanceDetailForm::openBill(const DataRowPtr &row)
{
    // Every line with a bill, in grid order, so that the bill form steps through them all.
    ReportDrill::openRowBill(*m_gridCtrl, row, kBillId, kBillType);
}
