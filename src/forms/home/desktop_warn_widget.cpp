/*
 * Draws a strip of warning buttons from counts that are fetched once. warnButtons turns the counts
 * into at most three button descriptions, and rebuild replaces the whole strip with buttons made
 * from them. The constructor draws an empty strip first and starts the fetch, whose answer draws
 * it again. The home refresh event also redraws, but from the counts already held.
 */
#include "forms/home/desktop_warn_widget.h"

#include "model/home_model.h"
#include "util/pub_function.h"
#include "util/state_notify.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/route/routes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace {

const QString kRefreshEvent = QStringLiteral("refreshHomePage");
constexpr double kTextSize = 12;
constexpr int kStockGlyph = 58959;
constexpr int kShelfLifeGlyph = 58928;
constexpr int kArrearsGlyph = 0xE784;
// The expiry state of the batch report that shows expired and near-expiry batches.
constexpr int kExpiredAndNear = 1;

QString qty(qint64 count) { return roundToQty(count); }

// One count item: the name, the count and "款", blank-separated.
QString countItem(const char *name, qint64 count)
{
    return tt(QString::fromUtf8(name)) + u' ' + qty(count) + u' ' + tt(QStringLiteral("款"));
}

// Builds the form registered under name and selects the open tab of its module, or adds it.
void openTab(const QString &name, const char *property = nullptr, const QVariant &value = QVariant())
{
    // The builder copies name and value but keeps property as a bare pointer, so callers must pass
    // text that outlives the call, such as a literal.
    FormRoutes::inst().toTab(
        [name, property, value]() -> QWidget * {
            QWidget *form = FormRoutes::inst().buildNamed(name);
            if (form && property)
                form->setProperty(property, value);
            return form;
        },
        name);
}

// name only ends up in the button's object name; text is what the user sees.
struct WarnButton
{
    QString name;
    QString text;
    int glyph;
    QColor colour;
    std::function<void()> open;
};

// The order of the blocks is the order on the strip. With lowerCount 3, expireCount 2 and the rest
// 0, the stock and shelf life buttons appear and the arrears one does not.
QList<WarnButton> warnButtons(const DesktopWarnData &d)
{
    QList<WarnButton> buttons;
    if (d.lowerCount != 0 || d.upperCount != 0) {
        QString text = tt(QStringLiteral("库存")) + u' ';
        if (d.lowerCount != 0)
            text += countItem("缺货", d.lowerCount);
        if (d.upperCount != 0)
            text += countItem("积压", d.upperCount);
        buttons.append({QStringLiteral("stock"), text, kStockGlyph, QColor::fromRgba(0xFF2979FF),
                        [] { openTab(QStringLiteral("StockWarnListForm")); }});
    }
    if (d.adventCount != 0 || d.expireCount != 0) {
        QString text = tt(QStringLiteral("保质期")) + u' ';
        if (d.adventCount != 0)
            text += countItem("临期", d.adventCount);
        if (d.expireCount != 0)
            text += u' ' + countItem("过期", d.expireCount);
        // One button stands for both counts, so its report opens on both states even when just one
        // count is above zero.
        buttons.append({QStringLiteral("shelfLife"), text, kShelfLifeGlyph, QColor::fromRgba(0xFF8E5CE6), [] {
                            openTab(QStringLiteral("BatchExpQueryForm"), "expState", kExpiredAndNear);
                        }});
    }
    // arrearsTpCount alone decides whether the button appears; arrearsCount only goes into the
    // text.
    if (d.arrearsTpCount != 0) {
        // One text, so that each language words the counts its own way.
        const QString text = ttArgs(QStringLiteral("超期未收款 %s 客户 %s 单"),
                                    {QString::number(d.arrearsTpCount), qty(d.arrearsCount)});
        buttons.append({QStringLiteral("arrears"), text, kArrearsGlyph, QColor::fromRgba(0xFFF0A020),
                        [] { openTab(QStringLiteral("ExpireStatementListForm")); }});
    }
    return buttons;
}

} // namespace

DesktopWarnWidget::DesktopWarnWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("desktopWarn"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    StateNotify::inst().listen(kRefreshEvent, this, [this](const QVariant &) { rebuild(); });
    rebuild();
    loadDesktopTotal(); // not awaited: fetched once for the life of the title bar
}

// The listener captures this, so it must not outlast the widget.
DesktopWarnWidget::~DesktopWarnWidget() { StateNotify::inst().cancel(kRefreshEvent, this); }

QCoro::Task<void> DesktopWarnWidget::loadDesktopTotal()
{
    // Made before the wait, so that it turns null if the widget is destroyed while the request
    // runs.
    QPointer<DesktopWarnWidget> self(this);
    std::optional<DesktopWarnData> data = co_await HomeModel::desktopWarn();
    if (!self)
        co_return;
    // An empty answer is stored too, and rebuild then draws no buttons.
    m_data = std::move(data);
    rebuild();
}

void DesktopWarnWidget::rebuild()
{
    // Deleting the old content also removes it from the layout, so the new strip takes its place.
    // On the first call the pointer is null and nothing happens.
    delete m_content;
    m_content = new QWidget;
    auto *row = new QHBoxLayout(m_content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (m_data) {
        for (const WarnButton &b : warnButtons(*m_data)) {
            ExIconButton::Params p;
            p.icon = b.glyph;
            p.iconSize = 16;
            p.color = b.colour;
            p.text = buttonLabel(b.text, TextStyle{kTextSize, QFont::Normal, b.colour});
            p.infoStyle = ButtonInfoStyle::RIT;
            p.padding = QMargins(6, 2, 8, 2);
            QColor fill = b.colour;
            // The background is the button's own colour at alpha 26 of 255, about a tenth, behind
            // text and icon in the full colour.
            fill.setAlpha(26);
            p.backgroundColor = fill;
            p.borderRadius = CornerRadii::all(12);
            p.onPressed = b.open;
            auto *button = new ExIconButton(p);
            button->setObjectName(QStringLiteral("warn_") + b.name);
            row->addWidget(button);
        }
    }
    // The stretch takes up the spare width, keeping the buttons together at the left.
    row->addStretch();
    layout()->addWidget(m_content);
}
