/*
 * Draws the totals strip from the last answer held in m_data and never updates a label in place.
 * The constructor, the refresh event and each finished fetch all call rebuild, which throws the
 * old content away and makes it anew with the current theme, language and figures. Only
 * loadDesktopTotal changes the data; a click on a card opens a report tab and leaves the strip
 * alone.
 */
#include "forms/home/top_total_widget.h"

#include "forms/home/home_card.h"
#include "model/home_model.h"
#include "util/device_utils.h"
#include "util/env.h"
#include "util/state_notify.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/click_item.h"
#include "widgets/layout/box_decoration.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/total_text.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantMap>

using namespace Layouting;

namespace {

const QString kRefreshEvent = QStringLiteral("refreshHomePage");
constexpr int kRefreshGlyph = 0xE8BA;
constexpr int kCardGap = 10;
constexpr int kCardPadding = 12;
constexpr int kFirstLineGap = 10;

// The colours of the totals strip, chosen for the theme in force.
struct TopTotalStyle
{
    QColor title;
    QColor line;
    // Fill and accent of the purchase, stock, sales and money cards.
    QColor fill[4];
    // Both arrays are indexed by Card::colour, in the order purchase, stock, sales, money.
    QColor accent[4];

    static TopTotalStyle current()
    {
        const ThemeData &theme = currentTheme();
        TopTotalStyle s;
        s.title = theme.components.textColor;
        s.line = theme.dark ? QColor::fromRgba(0xFFA5A5A5) : QColor::fromRgba(0xFF666666);
        const QRgb light[4] = {0xFFEAF1FF, 0xFFFFF5E3, 0xFFFFEEF3, 0xFFF3F4F6};
        const QRgb dark[4] = {0xFF24304A, 0xFF3B3222, 0xFF3D2730, 0xFF2C2D30};
        const QRgb accent[4] = {0xFF2979FF, 0xFFF0A020, 0xFFEC5B8C, 0xFF5C6370};
        for (int i = 0; i < 4; ++i) {
            s.fill[i] = QColor::fromRgba(theme.dark ? dark[i] : light[i]);
            // Only the money accent depends on the theme: index 3 takes the text colour in the
            // dark theme and its table entry in the light one, while the other three keep the same
            // accent in both.
            s.accent[i] = i == 3 && theme.dark ? theme.components.textColor : QColor::fromRgba(accent[i]);
        }
        return s;
    }
};

// Builds the form registered under name and opens it in a new tab under that route's module.
void openInNewTab(const QString &name, const QVariant &arguments = QVariant())
{
    FormRoutes::inst().newTab(FormRoutes::named(name, arguments), name, arguments);
}

} // namespace

TopTotalWidget::TopTotalWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("topTotal"));
    // Maximum keeps the strip from growing beyond the height its content asks for, so spare height
    // goes to its neighbours.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The event only redraws: a changed theme, currency or number setting shows without a fetch.
    StateNotify::inst().listen(kRefreshEvent, this, [this](const QVariant &) { rebuild(); });
    // Draws once without data, so that the strip has its cards before the request is answered.
    rebuild();
    loadDesktopTotal(); // not awaited: the figures show "0" until the answer is in
}

// The listener captures this, so it must be cancelled before the widget is gone.
TopTotalWidget::~TopTotalWidget() { StateNotify::inst().cancel(kRefreshEvent, this); }

QCoro::Task<void> TopTotalWidget::loadDesktopTotal()
{
    // The widget may be destroyed during the request; nothing of it may be used afterwards before
    // this check.
    QPointer<TopTotalWidget> self(this);
    std::optional<DesktopTotalData> data = co_await HomeModel::desktopTotal();
    if (!self)
        co_return;
    // The answer replaces the old figures even when it is empty, so a failed refresh does not keep
    // the earlier totals on show.
    m_data = std::move(data);
    rebuild();
}

QWidget *TopTotalWidget::homeLabel(const QString &title, std::optional<double> value, const TextStyle &style,
                                   bool showCurrency)
{
    auto *name = new ElidedLabel(title);
    name->setObjectName(QStringLiteral("homeLabelTitle"));
    name->setFont(style.font());
    QPalette pal = name->palette();
    pal.setColor(QPalette::WindowText, style.color);
    name->setPalette(pal);
    TotalText::Params p;
    p.total = value;
    p.totalStyle = style;
    p.showCurrency = showCurrency;
    // Only a missing value sets this flag. A value that is present and happens to be 0 is passed
    // on as a normal amount.
    p.emptyZero = !value.has_value();
    p.textAlign = Qt::AlignRight;
    auto *amount = new TotalText(p);
    amount->setObjectName(QStringLiteral("homeLabelAmount"));
    // The title takes the width that the amount leaves over and is the part that gets shortened.
    return Row{flex(1, name), Space{6}, amount}.emerge();
}

void TopTotalWidget::rebuild()
{
    // On the first call the pointer is null and delete does nothing. The title, the refresh button
    // and the cards all belong to this content, so a pointer to any of them is invalid after a
    // rebuild.
    delete m_content;
    const TopTotalStyle s = TopTotalStyle::current();
    // Before the first answer, or after an empty one, a default record stands in, and the same
    // code draws the cards without a special case.
    const DesktopTotalData d = m_data.value_or(DesktopTotalData{});

    auto *title = plainLabel(tt(QStringLiteral("经营统计")), 15, s.title, QFont::Bold);
    title->setObjectName(QStringLiteral("topTotalTitle"));
    ExIconButton::Params refresh;
    refresh.icon = kRefreshGlyph;
    refresh.iconSize = 18;
    refresh.color = s.line;
    refresh.onPressed = [this] { loadDesktopTotal(); };
    auto *refreshButton = new ExIconButton(refresh);
    refreshButton->setObjectName(QStringLiteral("topTotalRefresh"));

    struct Line
    {
        // The untranslated text, kept as UTF-8 and translated on each rebuild.
        const char *title;
        std::optional<double> value;
    };
    struct Card
    {
        // Kept in the card instead of being taken from its position in the list: with the stock
        // card removed, sales moves to position 1 but still uses colour 2.
        int colour;
        QString name;
        Line lines[3];
        std::function<void()> open;
    };
    // The lines hold doubles, so the count is converted; a missing count stays missing and is not
    // turned into a value here.
    auto warnCount = d.warnCount ? std::optional<double>(double(*d.warnCount)) : std::nullopt;
    // Purchases and sales open the same form and differ only in the typeId they pass, 1 and 4. The
    // stock card must stay second, because the tablet case below removes it by position.
    QList<Card> cards{
        {0, QStringLiteral("purchase"),
         {{"今日进货", d.todayPurTotal}, {"昨日进货", d.yesterdayPurTotal}, {"七日进货", d.sevenPurTotal}},
         [] { openInNewTab(QStringLiteral("BillTotalForm"), QVariantMap{{QStringLiteral("typeId"), 1}}); }},
        {1, QStringLiteral("stock"),
         {{"库存总额", d.stockTotal}, {"库存数量", d.stockQty}, {"库存预警", warnCount}},
         [] { openInNewTab(QStringLiteral("StockQueryForm")); }},
        {2, QStringLiteral("sale"),
         {{"今日销售", d.todaySaleTotal}, {"昨日销售", d.yesterdaySaleTotal}, {"七日销售", d.sevenSaleTotal}},
         [] { openInNewTab(QStringLiteral("BillTotalForm"), QVariantMap{{QStringLiteral("typeId"), 4}}); }},
        {3, QStringLiteral("money"),
         {{"今日结余", d.balanceTotal}, {"今日收入", d.receiptTotal}, {"今日支出", d.payTotal}},
         [] { openInNewTab(QStringLiteral("FinanceCashForm")); }},
    };
    // A tablet has no room for the stock card.
    if (DeviceUtils::isPad())
        cards.removeAt(1);

    auto *row = new QWidget;
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(kCardGap);
    for (const Card &c : cards) {
        auto *card = new HomeCard(s.fill[c.colour], c.open);
        card->setObjectName(QStringLiteral("totalCard_") + c.name);
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding);
        column->setSpacing(4);
        // Adding a label to the column makes the card its parent, which the search for child
        // widgets below relies on; a label added after that search would keep the mouse presses
        // for itself.
        column->addWidget(homeLabel(tt(QString::fromUtf8(c.lines[0].title)), c.lines[0].value,
                                    TextStyle{14, QFont::Bold, s.accent[c.colour]}, true));
        column->addSpacing(kFirstLineGap - column->spacing());
        for (int i = 1; i < 3; ++i)
            column->addWidget(homeLabel(tt(QString::fromUtf8(c.lines[i].title)), c.lines[i].value,
                                        TextStyle{12.5, QFont::Normal, s.line}, false));
        // The labels pass presses on to the card.
        for (QWidget *child : card->findChildren<QWidget *>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        rowLayout->addWidget(card, 1);
    }

    m_content = Column{Row{title, Space{4}, refreshButton, Stretch{}}, Space{8}, row}.emerge();
    layout()->addWidget(m_content);
}
