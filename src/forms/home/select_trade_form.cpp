/*
 * Lets the user pick a trade, shows which features that trade brings, and logs in to the demo for
 * it. A pick travels from the trade buttons through selectTrade, which looks the id up in a fixed
 * table and writes the line below them. The enter button starts a coroutine that gets the trade
 * id, sets the zone, logs in and hands the answer to enterMainWindow. While it waits, m_busy turns
 * further presses away, and after each wait the form checks that it still exists.
 */
#include "forms/home/select_trade_form.h"

#include "forms/login/login_dialog_parts.h"
#include "forms/login/trade_choice.h"
#include "model/firm.h"
#include "model/login_model.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/select_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPointer>

#include <array>
#include <initializer_list>

using namespace Layouting;

namespace {

constexpr int kCloseGlyph = 0xE6F3;
constexpr int kCellWidth = 90;
constexpr int kCellGap = 8;
constexpr int kCellHeight = 36; // 2.5 times narrower than wide

// One feature name and the trades that have it. The name is a function so that it is translated at
// each call, in the language then in force, and not once when the static table is built.
struct Feature
{
    QString (*text)(); // translated
    std::initializer_list<qint64> tradeIds;
};

const std::array<Feature, 5> &featureTable()
{
    // The braces initialise the static table directly, so the id lists live as long as the table.
    // Copying a Feature copies only a view of its ids, not the ids themselves. The row order is
    // the order in which the names are shown.
    static const std::array<Feature, 5> table{{
        {[] { return tt(QStringLiteral("颜色尺码")); }, {1, 8}},
        {[] { return tt(QStringLiteral("序列号")); }, {6, 0}},
        {[] { return tt(QStringLiteral("批次保质期")); }, {4, 5, 8, 0}},
        {[] { return tt(QStringLiteral("多规格")); }, {0, 1, 2, 3, 4, 5, 8, 6, 7, 9, 10}},
        {[] { return tt(QStringLiteral("车型车系")); }, {10}},
    }};
    return table;
}

} // namespace

// Trade 8 stands in the first, third and fourth rows and so gets three names, trade 10 gets the
// last two, and trade 2 only the fourth. An id found in no row gives an empty list.
QStringList SelectDemoTradeForm::featuresOf(qint64 tradeId)
{
    QStringList features;
    for (const Feature &f : featureTable()) {
        for (const qint64 id : f.tradeIds) {
            if (id == tradeId) {
                features << f.text();
                // One match is enough; a row adds its name at most once even if an id were listed
                // twice.
                break;
            }
        }
    }
    return features;
}

QString SelectDemoTradeForm::featureLine(const QStringList &features)
{
    if (features.isEmpty())
        return QString();
    return ttArgs(QStringLiteral("含有%s的行业特性管理"), {features.join(tt(QStringLiteral("、")))});
}

SelectDemoTradeForm::SelectDemoTradeForm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("selectDemoTradeForm"));
    setFixedWidth(width);
    const ThemeData &theme = currentTheme();
    const QColor grey = theme.dialog.grey;

    auto *title = plainLabel(tt(QStringLiteral("请选择你体验的行业")), 16, {}, QFont::Bold);
    auto *close = new ExIconButton(ExIconButton::Params{
        .icon = kCloseGlyph, .onPressed = [this] { popDialog(this); }, .iconSize = 20, .color = grey});
    close->setObjectName(QStringLiteral("demoClose"));

    // Picking goes through two callbacks: each button gets pick as its tap action, and the choice
    // then reports the index to selectTrade.
    m_trades = new TradeChoice(TradeChoice::Params{
        .spacing = kCellGap,
        .lineSpacing = kCellGap,
        .makeOption = [](const QString &name, bool picked, std::function<void()> pick) -> QWidget * {
            return new SelectButton(SelectButton::Params{.text = name,
                                                         .selected = picked,
                                                         .onTap = std::move(pick),
                                                         .width = kCellWidth,
                                                         .height = kCellHeight});
        },
        .onPicked = [this](int index) { selectTrade(index); },
    });
    m_trades->setObjectName(QStringLiteral("tradeButtons"));

    m_featureLine = plainLabel(QString(), 12, grey);
    m_featureLine->setObjectName(QStringLiteral("featureLine"));
    m_featureLine->setWordWrap(true);

    auto *enter = new ExIconButton(ExIconButton::Params{
        .text = buttonLabel(tt(QStringLiteral("进入系统")), TextStyle{15, QFont::Normal, theme.dialog.onPrimary}),
        .onPressed = [this] { enterSystem(); }, // not awaited
        .padding = QMargins(24, 8, 24, 8),
        .backgroundColor = theme.primary,
    });
    enter->setObjectName(QStringLiteral("enterSystem"));

    Column{Margins{20, 12, 12, 20},
           Row{flex(1, title), close},
           Space{12},
           Row{flex(1, m_trades), Space{8}},
           Space{12},
           Row{flex(1, m_featureLine), Space{8}},
           Space{16},
           align(Qt::AlignHCenter, enter)}
        .attachTo(this);

    // Loading comes last because a pick writes to m_featureLine, which has to exist by then.
    m_trades->load(); // not awaited
}

void SelectDemoTradeForm::paintEvent(QPaintEvent *)
{
    paintLoginDialogPanel(this, currentTheme().dialog.card);
}

int SelectDemoTradeForm::selectedTrade() const
{
    return m_trades->picked();
}

void SelectDemoTradeForm::selectTrade(int index)
{
    // An index outside the list gives a default entry from value() instead of an invalid access.
    m_features = featuresOf(Firm::tradeList.value(index).id);
    m_featureLine->setText(featureLine(m_features));
}

QCoro::Task<void> SelectDemoTradeForm::enterSystem()
{
    if (m_busy)
        co_return;
    // Set before the first wait, so a second press during the request returns at once.
    m_busy = true;
    QPointer<SelectDemoTradeForm> self(this);
    const std::optional<qint64> tradeId = co_await m_trades->tradeToSend();
    if (!self)
        co_return;
    // Without a trade to send the attempt ends here, and the flag is released so that the button
    // works again.
    if (!tradeId) {
        m_busy = false;
        co_return;
    }
    // The zone is set before the login request and awaited, so the two never run side by side.
    co_await LoginModel::setAvailableZone(QString());
    if (!self)
        co_return;
    LoginResult answer = co_await LoginModel::loginDemo(*tradeId);
    if (!self)
        co_return;
    // Released before the handover: once enterMainWindow has been called, this coroutine touches
    // no member any more, and the form may be gone by the time it returns.
    m_busy = false;
    co_await enterMainWindow(this, std::move(answer));
}
