/*
 * Loads one customer's points movements page by page and lays each out as a row with its bill, the
 * points granted and used, and the points left. The id taken from the route arguments picks the
 * customer for each request. The rows gathered in listData serve a second time when one is
 * pressed: they become the list of bills handed over with the opened one.
 */
#include "pages/base/customer/points_list_page.h"

#include "entity/bill/bill_list_item.h"
#include "model/mall_model.h"
#include "util/env.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/module/bill_type_icon.h"
#include "widgets/route/bill_form_args.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantMap>

namespace {
constexpr int kArrowGlyph = 0xE70C;
}

Result<PointsListPage::Args> PointsListPage::Args::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = arguments.toMap();
    bool ok = false;
    // Arguments that are no map become an empty map, so a missing id and one that is no number
    // both end in the error below. An id of 0 does convert and is let through.
    const qint64 id = map.value(QStringLiteral("tpId")).toLongLong(&ok);
    if (!ok)
        return Error{QStringLiteral("the points page takes a customer id (\"tpId\")")};
    return Args{id};
}

PointsListPage::PointsListPage(const Args &args, QWidget *parent) : ListPageState(parent), m_args(args)
{
    setObjectName(QStringLiteral("PointsListPage"));
}

QWidget *PointsListPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("积分明细")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QCoro::Task<std::optional<QList<PointsListData>>> PointsListPage::loadPageData(int page)
{
    // An answer of nullopt is passed on unchanged, apart from an empty list.
    co_return co_await MallModel::getPointsList(page, pageSize, m_args.tpId);
}

QString PointsListPage::grantLine(const PointsListData &row)
{
    // The used points are worked out, not read: createPoints 100 with points 30 left gives 100 -
    // 30 = 70 used.
    const qint64 granted = row.createPoints.get();
    return tt(QStringLiteral("送积分")) + tt(QStringLiteral("：")) + QString::number(granted) + QStringLiteral("   ") +
           tt(QStringLiteral("已抵扣")) + tt(QStringLiteral("：")) + QString::number(granted - row.points.get());
}

QString PointsListPage::leftText(const PointsListData &row)
{
    return roundToTotal(double(row.points.get()));
}

QWidget *PointsListPage::buildListItem(int, const PointsListData &row)
{
    const ThemeData &theme = currentTheme();
    auto *item = new QWidget;
    item->setObjectName(QStringLiteral("pointsRow"));
    auto *line = new QHBoxLayout(item);
    line->setContentsMargins(15, 10, 10, 10);
    line->setSpacing(10);
    line->addWidget(new BillTypeIcon({.typeId = row.typeId.get(), .iconWidth = 36}), 0, Qt::AlignVCenter);

    // Bill name and code, the grant line, then the time. A createTime that cannot be parsed is
    // shown as the raw text.
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(plainLabel(row.billTypeName.get() + QStringLiteral(" ") + row.billCode.get(), 14.2,
                                theme.page.text, QFont::Bold));
    auto *grant = plainLabel(grantLine(row), 13, theme.page.text);
    grant->setObjectName(QStringLiteral("pointsGrant"));
    texts->addWidget(grant);
    // With its day: grants of many days stand in one list.
    texts->addWidget(
        plainLabel(timeStrToDateTime(row.createTime.get()).valueOr(row.createTime.get()), 12, theme.page.secondaryText));
    // The stretch gives the spare width to the texts, which keeps the remaining points and the
    // arrow at the right edge.
    line->addLayout(texts, 1);

    auto *left = new QHBoxLayout;
    left->setSpacing(0);
    left->addWidget(plainLabel(tt(QStringLiteral("剩余积分")) + tt(QStringLiteral("：")), 13, theme.page.text));
    auto *number = plainLabel(leftText(row), 15, theme.primary, QFont::Bold);
    number->setObjectName(QStringLiteral("pointsLeft"));
    left->addWidget(number);
    line->addLayout(left);

    auto *arrow = new QLabel(IconFont::glyph(kArrowGlyph));
    arrow->setFont(IconFont::font(16));
    // The label's palette is copied, changed and set back; WindowText is the role a QLabel draws
    // its text with.
    QPalette pal = arrow->palette();
    pal.setColor(QPalette::WindowText, theme.page.secondaryText);
    arrow->setPalette(pal);
    line->addWidget(arrow);
    return item;
}

void PointsListPage::onPressedItem(const PointsListData &row)
{
    // The list follows the order of the rows and includes the pressed one. Two rows of the same
    // bill give two entries, as nothing is merged here. std::as_const keeps the loop from
    // detaching the shared list.
    BillList following;
    for (const PointsListData &r : std::as_const(listData))
        following.append(BillListItem{r.billId.get(), r.typeId.get()});
    openBillFromPage(row.typeId.get(), row.billId.get(), following);
}
