/*
 * Builds the sheet that asks whether a batch of bills should be placed or shipped. The count only
 * shapes the question text, while the two callbacks go unchanged into the two buttons. The widget
 * keeps no state of the batch and does not close itself, so a callback has to do both the closing
 * and the work.
 */
#include "pages/bill/list/bill_batch_process.h"

#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kPlaceGlyph = 0xE834;
constexpr int kShipGlyph = 0xE7A3;
const QColor kOrange = QColor::fromRgba(0xFFFF9800);
const QColor kLightBlue = QColor::fromRgba(0xFF03A9F4);
const QColor kAmber = QColor::fromRgba(0xFFFFC107);

// Icon and caption share one colour, so each action reads as one coloured unit.
ExIconButton *actionButton(const QString &text, int glyph, const QColor &colour, std::function<void()> onPressed)
{
    ExIconButton::Params p;
    p.icon = glyph;
    p.iconSize = 40;
    p.color = colour;
    p.text = plainLabel(text, 14, colour, QFont::Bold);
    p.infoStyle = ButtonInfoStyle::CIT;
    p.onPressed = std::move(onPressed);
    return new ExIconButton(std::move(p));
}

} // namespace

QString BillBatchProcess::questionText(int count)
{
    QString text = tt(QStringLiteral("你选择了")) + QStringLiteral(" ┋") + QString::number(count) +
                   QStringLiteral("┋ ") + tt(QStringLiteral("张单据")) + QStringLiteral("，");
    // The limit itself does not warn: 100 bills give the plain question, 101 add the warning.
    if (count > kSlowCount)
        text += tt(QStringLiteral("单据较多, 处理会比较慢..."));
    text += tt(QStringLiteral("确认进行处理吗？")) + QStringLiteral("\n");
    return text;
}

BillBatchProcess::BillBatchProcess(int count, std::function<void()> onPlace, std::function<void()> onShip,
                                   QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("billBatchProcess"));
    const ThemeData &theme = currentTheme();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 40, 20, 40);
    column->setSpacing(0);

    SuperRichText::Options o;
    o.style = RichTextStyle{15, int(QFont::Normal), theme.components.textColor};
    // The marker sign here must match the pair that questionText() puts around the number, or the
    // count loses its orange bold style.
    m_question = new SuperRichText({MarkerText(QStringLiteral("┋"), RichTextStyle{std::nullopt, 700, kOrange})},
                                   questionText(count), o);
    m_question->setObjectName(QStringLiteral("batchQuestion"));
    column->addWidget(m_question);

    auto *note = plainLabel(
        tt(QStringLiteral(
            "提示，你选择的单据中：\n\n1、只有草稿才能进行批量下单\n2、另外只有销售类单据才能进行批量发货\n\n")),
        12, theme.page.secondaryText);
    note->setObjectName(QStringLiteral("batchNote"));
    note->setWordWrap(true);
    column->addWidget(note);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(40);
    // With the equal stretch added after the buttons, this keeps the pair centred at any width.
    row->addStretch(1);
    // The callbacks are moved into the buttons, so onPlace and onShip must not be used again after
    // this point.
    m_place = actionButton(tt(QStringLiteral("批量下单")), kPlaceGlyph, kLightBlue, std::move(onPlace));
    m_place->setObjectName(QStringLiteral("batchPlace"));
    m_ship = actionButton(tt(QStringLiteral("批量发货")), kShipGlyph, kAmber, std::move(onShip));
    m_ship->setObjectName(QStringLiteral("batchShip"));
    row->addWidget(m_place);
    row->addWidget(m_ship);
    row->addStretch(1);
    column->addLayout(row);
}
