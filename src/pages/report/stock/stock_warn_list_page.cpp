/*
 * Lists stock warnings for one kind at a time, overstock or shortage, and optionally for one
 * warehouse. The route's arguments are checked by fromVariant, and initialData turns them into the
 * current kind, so it has to run before the head is built or a page is loaded. The tabs and the
 * warehouse menu store their choice and then start a reload, which reads it in loadPageData. The
 * same kind decides which limit and which wording each row shows.
 */
#include "pages/report/stock/stock_warn_list_page.h"

#include "model/stock_model.h"
#include "pages/report/stock/stock_query_info_page.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/select_stock_menu.h"
#include "widgets/media/load_image.h"
#include "widgets/module/module_icon.h"
#include "widgets/route/routes.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantMap>

#include <cmath>

namespace {

const QColor kPassedColor = QColor::fromRgba(0xFFE91E63); // the passed amount stands out in pink

// Text enclosed in a pair of markers is drawn in weight 700: "┋" keeps the surrounding colour, "‡"
// takes markColor. So "‡50‡" shows a bold 50 without the signs. Without maxLines nothing is cut
// off; with it, the end becomes an ellipsis. The widget has no parent, so the caller must put it
// in a layout.
SuperRichText *marked(const QString &text, qreal size, const QColor &color, std::optional<QColor> markColor,
                      Qt::Alignment align, std::optional<int> maxLines = std::nullopt)
{
    SuperRichText::Options o;
    o.style = RichTextStyle{size, 400, color};
    o.textAlign = align;
    o.maxLines = maxLines;
    o.overflow = maxLines ? TextOverflow::Ellipsis : TextOverflow::Visible;
    QList<MarkerText> markers{MarkerText(QStringLiteral("┋"), RichTextStyle{std::nullopt, 700, std::nullopt}),
                              MarkerText(QStringLiteral("‡"), RichTextStyle{std::nullopt, 700, markColor})};
    return new SuperRichText(std::move(markers), text, o);
}

} // namespace

Result<StockWarnListPage::Args> StockWarnListPage::Args::fromVariant(const QVariant &arguments)
{
    if (!arguments.isValid() || arguments.isNull())
        return Args{};
    // The type must match exactly, because toMap() below would turn another type into an empty map
    // and a bad argument would pass as none.
    if (arguments.metaType() != QMetaType::fromType<QVariantMap>())
        return Error{QStringLiteral("the stock warnings take nothing or a map of arguments")};
    // A missing key yields an invalid QVariant, so it is handled like a null value: the page opens
    // on its default kind.
    const QVariant type = arguments.toMap().value(QStringLiteral("warnType"));
    if (!type.isValid() || type.isNull())
        return Args{};
    // A number is refused here although QVariant could convert it to text. The text itself is not
    // compared with the known kinds.
    if (type.metaType() != QMetaType::fromType<QString>())
        return Error{QStringLiteral("the stock warnings' \"warnType\" is a text")};
    return Args{type.toString()};
}

StockWarnListPage::StockWarnListPage(const Args &args, QWidget *parent) : ListPageState(parent), m_args(args)
{
    setObjectName(QStringLiteral("StockWarnListPage"));
    pageSize = kPageSize;
}

// Ordered goods count as stock already there. With 120 in stock, 30 ordered and a limit of 100 the
// result is 50; with 3, 4 and 10 it is 3, the sign being dropped. If NumUtil gives no value, plain
// double arithmetic stands in.
double StockWarnListPage::passedBy(std::optional<double> qty, std::optional<qint64> orderQty, qint64 limit)
{
    const double stock = qty.value_or(0), ordered = double(orderQty.value_or(0));
    const double total = NumUtil::add(stock, ordered).valueOr(stock + ordered);
    return std::abs(NumUtil::subtract(total, double(limit)).valueOr(total - double(limit)));
}

QCoro::Task<void> StockWarnListPage::initialData()
{
    centerTitle = false;
    m_warnType = m_args.warnType.value_or(QStringLiteral("upper"));
    // A function rather than a finished label, so each call makes a new widget with the language
    // and theme of that moment.
    emptyWidget = [] {
        return plainLabel(tt(QStringLiteral("没有库存预警数据")), 13, currentTheme().page.secondaryText);
    };
    // Nothing is awaited, but this keyword is what makes the function a coroutine and gives it a
    // Task to return.
    co_return;
}

QWidget *StockWarnListPage::title()
{
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    line->addWidget(plainLabel(tt(QStringLiteral("库存预警查询")), currentTheme().page.titleSize,
                               currentTheme().page.text, QFont::Bold));
    line->addWidget(new ModuleVideoIcon({.id = kModule, .size = 20}));
    line->addStretch();
    return box;
}

QCoro::Task<std::optional<QList<StockWarnListData>>> StockWarnListPage::loadPageData(int page)
{
    // "All warehouses" (0) sends no warehouse.
    const std::optional<qint64> whse = m_whseId && *m_whseId != 0 ? m_whseId : std::nullopt;
    co_return co_await StockModel::getWarnList(page, pageSize, m_warnType, whse);
}

void StockWarnListPage::chooseTab(int index)
{
    // The kind is set before the reload starts, since loadPageData reads the member and not a
    // parameter. The index follows the order of the tab titles in buildListHead.
    m_warnType = index == 0 ? QStringLiteral("upper") : QStringLiteral("lower");
    (void)loadListData(true); // not awaited
}

void StockWarnListPage::chooseWhse(qint64 id)
{
    // "All" is kept as no value, so whseId() never reports 0.
    m_whseId = id == 0 ? std::nullopt : std::optional<qint64>(id);
    (void)loadListData(true); // not awaited
}

QWidget *StockWarnListPage::buildListHead()
{
    auto *head = new QWidget;
    auto *line = new QHBoxLayout(head);
    line->setContentsMargins(0, 0, 10, 0);
    // The callbacks live in the child widgets and hold a guarded pointer, which turns null once
    // the page is destroyed.
    const QPointer<StockWarnListPage> self(this);
    TextTabBar::Params tabs;
    tabs.titles = {tt(QStringLiteral("积压")), tt(QStringLiteral("缺货"))};
    // Taken from the current kind, so a head built again shows the tab in use. Any text other than
    // "upper" selects the second tab, just as buildListItem then takes the lower limit.
    tabs.initialIndex = m_warnType == u"upper" ? 0 : 1;
    tabs.onChange = [self](int index) {
        if (self)
            self->chooseTab(index);
    };
    m_tabs = new TextTabBar(std::move(tabs));
    m_tabs->setObjectName(QStringLiteral("stockWarnTabs"));
    line->addWidget(m_tabs);
    line->addStretch();
    SelectStockMenu::Params menu;
    menu.width = 140;
    menu.onSelected = [self](qint64 id) {
        if (self)
            self->chooseWhse(id);
    };
    m_menu = new SelectStockMenu(std::move(menu));
    m_menu->setObjectName(QStringLiteral("stockWarnWhse"));
    line->addWidget(m_menu);
    return head;
}

QWidget *StockWarnListPage::buildListItem(int, const StockWarnListData &row)
{
    const PageStyle &st = currentTheme().page;
    auto *item = new QWidget;
    item->setObjectName(QStringLiteral("stockWarnRow"));
    auto *line = new QHBoxLayout(item);
    line->setContentsMargins(10, 10, 12, 10);
    line->setSpacing(8);
    const QString photo = row.photo.value_or(QString());
    // A missing photo and an empty path are treated alike: no image is added and the text starts
    // at the left edge.
    if (!photo.isEmpty()) {
        LoadImageArgs a;
        a.path = photo;
        a.width = 45;
        a.height = 45;
        a.borderRadius = CornerRadii::all(5);
        auto *image = new LoadImage(std::move(a));
        image->setObjectName(QStringLiteral("stockWarnPhoto"));
        image->setFixedSize(45, 45);
        line->addWidget(image, 0, Qt::AlignTop);
    }
    auto *middle = new QVBoxLayout;
    middle->setSpacing(4);
    QLabel *name = plainLabel(row.code.value_or(QString()) + row.name.value_or(QString()), 14, st.text);
    name->setObjectName(QStringLiteral("stockWarnName"));
    name->setWordWrap(true);
    // Room for two lines of text; more of a long name is cut off.
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
    // The name's own width is ignored, so a long one wraps in the space left instead of squeezing
    // the limit column.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    middle->addWidget(name);
    // The stock as a plain number, not in the firm's quantity format.
    SuperRichText *stock = marked(row.whseName.value_or(QString()) + tt(QStringLiteral("：")) + QStringLiteral("┋") +
                                      QString::number(row.qty.value_or(0), 'g', 15) + QStringLiteral("┋"),
                                  12, st.secondaryText, std::nullopt, Qt::AlignLeft);
    stock->setObjectName(QStringLiteral("stockWarnStock"));
    middle->addWidget(stock);
    // The labels get their parent here, when the layout joins the item's. The stretch gives this
    // column the spare width.
    line->addLayout(middle, 1);

    const bool upper = m_warnType == u"upper";
    // A missing limit counts as 0, so the passed amount is then the whole of stock plus ordered.
    const qint64 limit = (upper ? row.upperLimit : row.lowerLimit).value_or(0);
    const QString limitText =
        tt(upper ? QStringLiteral("上限") : QStringLiteral("下限")) + tt(QStringLiteral("：")) + QString::number(limit);
    // The amount includes ordered goods while the stock line does not, so the figures shown need
    // not subtract evenly: stock 120 and limit 100 give 50 when 30 are ordered.
    const QString passedText = tt(upper ? QStringLiteral("积压") : QStringLiteral("缺货")) + tt(QStringLiteral("：")) +
                               QStringLiteral("‡") + roundToQty(passedBy(row.qty, row.orderQty, limit)) +
                               QStringLiteral("‡");
    auto *right = new QVBoxLayout;
    right->setSpacing(4);
    QLabel *limitLabel = plainLabel(limitText, 12, st.text);
    limitLabel->setObjectName(QStringLiteral("stockWarnLimit"));
    limitLabel->setAlignment(Qt::AlignRight);
    right->addWidget(limitLabel);
    SuperRichText *passed = marked(passedText, 12, st.text, kPassedColor, Qt::AlignRight);
    passed->setObjectName(QStringLiteral("stockWarnPassed"));
    right->addWidget(passed);
    line->addLayout(right);
    return item;
}

void StockWarnListPage::onPressedItem(const StockWarnListData &row)
{
    // Without a goods id there is no detail to open, so the press does nothing.
    if (!row.id)
        return;
    StockQueryInfoPage::Args a;
    a.goodsId = *row.id;
    a.whseId = row.whseId.value_or(0);
    (void)Routes::inst().to<StockQueryInfoPage>(a); // not awaited
}
