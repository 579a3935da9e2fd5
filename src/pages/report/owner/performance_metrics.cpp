/*
 * Holds the metrics a staff ranking can be sorted by and the helpers that read, share out and
 * write their figures. A metric is passed round as its position in table(); pick shows the sheet,
 * drawing its items through sheetItem, and gives back such a position. The caller turns it into a
 * key, which goes to the server and into valueOf, so one string serves both the sorting and the
 * figures shown.
 */
#include "pages/report/owner/performance_metrics.h"

#include "model/firm.h"
#include "model/user_rights.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/layout/offset_height.h"
#include "widgets/list/list_sheet.h"
#include "widgets/text/marker_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kSortGlyph = 0xE164;
constexpr QRgb kIdleGlyph = 0xFFDDDDDD;
const QString kMark = QStringLiteral("┋");

} // namespace

namespace PerformanceMetrics {

// Built at the first call, so the titles and hints stay in the language then in use, and the
// reference stays good for the whole run. Callers store positions in this list, so the order of
// the entries matters.
const QList<PerformanceMetric> &table()
{
    static const QList<PerformanceMetric> metrics{
        {tt(QStringLiteral("销售金额")), tt(QStringLiteral("按销售总金额进行排序")), QStringLiteral("sale_total")},
        {tt(QStringLiteral("销售数量")), tt(QStringLiteral("按销售总数量进行排序")), QStringLiteral("sale_qty")},
        {tt(QStringLiteral("销售毛利")), tt(QStringLiteral("按销售总毛利进行排序")), kProfitKey},
        {tt(QStringLiteral("销售笔数")), tt(QStringLiteral("按照共销售了多少单进行排序")),
         QStringLiteral("sale_bill_count")},
        {tt(QStringLiteral("退货金额")), tt(QStringLiteral("按照合计退货金额进行排序")), QStringLiteral("back_total")},
    };
    return metrics;
}

double share(double value, double sum)
{
    return sum == 0 ? 1.0 : value / sum;
}

// Turns the whole row into its record form on every call and looks the key up there. An unknown
// key, a null or a text all give 0, so a misspelt key shows as zeros, not as an error.
double valueOf(const PerformanceData &row, const QString &key)
{
    const Json map = row.toJson();
    const auto it = map.find(key.toStdString());
    return it != map.end() && it->is_number() ? it->get<double>() : 0.0;
}

QWidget *sheetItem(int index, int chosen)
{
    const PerformanceMetric &entry = table()[index];
    const bool isChosen = index == chosen;
    auto *item = new QWidget;
    item->setObjectName(QStringLiteral("performanceSortItem"));
    item->setFixedHeight(kSheetItemHeight);
    auto *line = new QHBoxLayout(item);
    line->setContentsMargins(16, 0, 16, 0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    const TextStyle &small = TST::smallPrimary();
    const RichTextStyle marked = isChosen ? RichTextStyle{small.size, int(small.weight), small.color}
                                          : RichTextStyle{13, std::nullopt, std::nullopt};
    // "销售" leads every item; a title that begins with it already is not given it twice.
    const QString sale = tt(QStringLiteral("销售"));
    // For example, "退货金额" becomes "销售退货金额", while "销售金额" stays as it is.
    const QString caption = entry.title.startsWith(sale) ? entry.title : sale + entry.title;
    auto *title = new SuperRichText({MarkerText(kMark, marked)}, kMark + caption + kMark,
                                    SuperRichText::Options{.style = RichTextStyle{13, std::nullopt, std::nullopt}});
    title->setObjectName(QStringLiteral("performanceSortItemTitle"));
    texts->addStretch(1);
    texts->addWidget(title);
    texts->addWidget(plainLabel(entry.hint, 11, currentTheme().page.secondaryText));
    texts->addStretch(1);
    line->addLayout(texts, 1);
    if (isChosen) {
        QLabel *reverse = plainLabel(tt(QStringLiteral("点击反序")), 12);
        reverse->setObjectName(QStringLiteral("performanceSortReverse"));
        line->addWidget(reverse);
    }
    ExIconButton::Params icon;
    icon.icon = kSortGlyph;
    icon.iconSize = 18;
    icon.color = isChosen ? currentTheme().primary : QColor::fromRgba(kIdleGlyph);
    auto *glyph = new ExIconButton(std::move(icon));
    // The glyph is a button itself; without this it would take the presses meant for the item
    // under it.
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(glyph);
    return item;
}

QCoro::Task<std::optional<int>> pick(QWidget *anchor, double offsetY, int chosen)
{
    ListSheetArgs args;
    args.offsetHeight = getOffsetHeight(anchor, offsetY).value_or(0);
    args.backColor = currentTheme().general.scaffoldBackground;
    args.itemCount = int(table().size());
    args.builder = [chosen](int index) -> QWidget * { return sheetItem(index, chosen); };
    const std::optional<int> picked = co_await showListSheet(SheetPosition::top, std::move(args));
    // Picking the metric already chosen is returned like any other pick; the caller decides what
    // that means.
    if (!picked || *picked < 0 || *picked >= table().size())
        co_return std::nullopt;
    co_return picked;
}

QString profitText(double profit)
{
    return UserRights::viewCostPrice() ? roundToCurrency(profit) : QStringLiteral("***");
}

QLabel *figure(const QString &label, const QString &value)
{
    // The label is translated here, so it must be passed untranslated; the value is shown as
    // given.
    return plainLabel(tt(label) + tt(QStringLiteral("：")) + value, 13, currentTheme().page.secondaryText);
}

} // namespace PerformanceMetrics
