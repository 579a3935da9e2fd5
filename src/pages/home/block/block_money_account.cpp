/*
 * Shows today's receipts and payments as a sideways strip of gradient cards, one for each account,
 * three to the strip's width. loadData sets the day's range, fetches the rows and has the cards
 * rebuilt; an event filter on the strip keeps their width in step with its size. A card takes its
 * colours and glyph from a table keyed by subject code. A press on it goes to openLedger, which
 * hands the account, its total and the stored range to the finance detail report.
 */
#include "pages/home/block/block_money_account.h"

#include "entity/report/finance_total_entity.h"
#include "model/firm.h"
#include "network/api_request.h"
#include "pages/home/block/block_parts.h"
#include "pages/report/finance/finance_detail_page.h"
#include "util/env.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/click_item.h"
#include "widgets/layout/box_decoration.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString kPath = QStringLiteral("home/block/money_account");
constexpr double kCardRadius = 9;
constexpr double kShadowBlur = 5;
constexpr int kCardGap = 5;
constexpr int kCardPadding = 10;
constexpr double kNameSize = 14.2;
constexpr double kAmountSize = 14.2;
constexpr double kCaptionSize = 12;
constexpr QRgb kCaption = 0xB8FFFFFF;
constexpr QRgb kZeroAmount = 0x99FFFFFF;
constexpr double kWatermarkOpacity = 0.2;
constexpr int kWatermarkInset = 5;

struct Subject
{
    QString code;
    QRgb from;
    QRgb to;
    int glyph;
};

// Every other code, and none, takes the last line.
const QList<Subject> &subjects()
{
    // The line with the empty code has to stay last, because subjectOf falls back on the table's
    // last line.
    static const QList<Subject> table{
        {QStringLiteral("1001"), 0xFFF89B01, 0xFFE67E00, 0xE784}, // cash: orange
        {QStringLiteral("1002"), 0xFF64BD39, 0xFF54B425, 0xE63A}, // bank: green
        {QStringLiteral("1003"), 0xFF298EE0, 0xFF1B94D6, 0xE646}, // mobile payment: blue
        {QString(), 0xFF434341, 0xFF515151, 0xE69E},              // anything else: dark grey
    };
    return table;
}

// Codes are compared whole: "1002" finds the bank line, while "100201", an empty code and no code
// at all get the fallback. The reference points into the static table, so it stays valid.
const Subject &subjectOf(const std::optional<QString> &code)
{
    const QList<Subject> &table = subjects();
    for (const Subject &s : table)
        if (code && !s.code.isEmpty() && s.code == *code)
            return s;
    return table.last();
}

// A missing amount counts as zero. The comparison is exact, so 0.001 is not zero even where
// rounding would display it as such.
bool isZero(const std::optional<double> &value)
{
    return value.value_or(0) == 0;
}

// One account: the gradient card with its name, what came in and what went out, and the
// subject's glyph faint in the lower right corner. A press gives no highlight.
class AccountCard : public ClickArea
{
public:
    // Everything shown is fixed at construction; new figures mean a new card, which is how
    // rebuildCards works. Colours and glyph are kept in members because paintEvent needs them
    // later.
    AccountCard(const MoneyAccountData &row, std::function<void()> onTap) : ClickArea(std::move(onTap))
    {
        setObjectName(QStringLiteral("moneyAccountCard"));
        const auto [from, to] = BlockMoneyAccount::subjectColors(row.subjectCode);
        m_from = from;
        m_to = to;
        m_glyph = BlockMoneyAccount::subjectGlyph(row.subjectCode);

        auto *column = new QVBoxLayout(this);
        // The card is painted inside a rim of 5 left for its shadow. Adding that rim to the
        // padding puts the texts 15 from the widget's edge, which is 10 from the painted card's
        // edge.
        const int room = int(kShadowBlur);
        column->setContentsMargins(room + kCardPadding, room + kCardPadding, room + kCardPadding, room + kCardPadding);
        column->setSpacing(0);

        SuperRichText::Options nameOptions;
        nameOptions.style = RichTextStyle{kNameSize, QFont::Normal, QColor(Qt::white)};
        nameOptions.maxLines = 2;
        nameOptions.overflow = TextOverflow::Ellipsis;
        auto *name = new SuperRichText({}, row.subjectName.value_or(QString()), nameOptions);
        name->setObjectName(QStringLiteral("moneyAccountName"));
        column->addWidget(name);
        column->addSpacing(15);

        column->addWidget(caption(tt(QStringLiteral("收"))));
        // A missing receipt total leaves the label empty, whereas a missing payment total is shown
        // below as a rounded 0.
        column->addWidget(amount(QStringLiteral("moneyAccountReceipt"),
                                 row.receiptTotal ? roundToTotal(*row.receiptTotal) : QString(),
                                 isZero(row.receiptTotal)));
        column->addSpacing(5);
        column->addWidget(caption(tt(QStringLiteral("支"))));
        // Payments are shown without their sign, as the caption already says that money went out:
        // -120 and 120 look alike here. openLedger works with the signed value.
        const double pay = row.payTotal.value_or(0);
        column->addWidget(amount(QStringLiteral("moneyAccountPay"), roundToTotal(pay < 0 ? -pay : pay), pay == 0));
        column->addStretch(1);
        // Done after all labels exist, so that a press anywhere on the card reaches the ClickArea
        // beneath them.
        for (QWidget *child : findChildren<QWidget *>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    QColor from() const { return m_from; }
    QColor to() const { return m_to; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The inset equals the rim reserved in the constructor's margins; the two have to change
        // together, or the shadow is cut off or the texts shift against the card.
        const QRectF box = QRectF(rect()).adjusted(kShadowBlur, kShadowBlur, -kShadowBlur, -kShadowBlur);
        const CornerRadii radius = CornerRadii::all(kCardRadius);
        paintBoxShadow(painter, box, radius, BoxShadow{currentTheme().general.shadow, kShadowBlur, QPointF()});
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        gradient.setColorAt(0, m_from);
        gradient.setColorAt(1, m_to);
        const QPainterPath shape = roundedPath(box, radius);
        painter.fillPath(shape, gradient);

        // Clip and opacity affect everything drawn after them, so they come once the shadow and
        // the gradient are done. Set earlier, the clip would remove the shadow outside the card
        // and the opacity would fade the card itself.
        painter.setClipPath(shape);
        painter.setOpacity(kWatermarkOpacity);
        painter.setPen(Qt::white);
        painter.setFont(IconFont::font(BlockMoneyAccount::kWatermarkSize));
        // The glyph's square stands on the card's lower edge and 5 in from its right edge;
        // whatever reaches past the rounded corner is cut by the clip.
        const QRectF mark(box.right() - kWatermarkInset - BlockMoneyAccount::kWatermarkSize,
                          box.bottom() - BlockMoneyAccount::kWatermarkSize, BlockMoneyAccount::kWatermarkSize,
                          BlockMoneyAccount::kWatermarkSize);
        painter.drawText(mark, Qt::AlignCenter, IconFont::glyph(m_glyph));
    }

private:
    static QLabel *caption(const QString &text) { return plainLabel(text, kCaptionSize, QColor::fromRgba(kCaption)); }

    // A zero amount is white at 60 % opacity (0x99 of 0xFF), so that accounts with movement stand
    // out.
    static QLabel *amount(const QString &name, const QString &text, bool zero)
    {
        QLabel *label =
            plainLabel(text, kAmountSize, zero ? QColor::fromRgba(kZeroAmount) : QColor(Qt::white), QFont::Bold);
        label->setObjectName(name);
        return label;
    }

    QColor m_from;
    QColor m_to;
    int m_glyph = 0;
};

} // namespace

// Builds the frame and an empty strip; cards come with the first accepted answer. The strip's
// height is fixed, while the width of its cards follows the strip through the event filter
// installed here.
BlockMoneyAccount::BlockMoneyAccount(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock211"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum); // as high as its content
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(BlockParts::kBlockMargin, BlockParts::kBlockMargin, BlockParts::kBlockMargin, 0);
    column->setSpacing(5);

    auto *more = BlockParts::linkButton(
        tt(QStringLiteral("更多")), 12, QColor::fromRgba(BlockParts::kGrey),
        [] {
            BlockParts::openReport(
                {.formRoute = QStringLiteral("FinanceCashForm"), .pageRoute = QStringLiteral("FinanceCashPage")});
        },
        BlockParts::kForwardGlyph);
    more->setObjectName(QStringLiteral("moneyAccountMore"));
    column->addWidget(BlockParts::headerRow(BlockParts::title(tt(QStringLiteral("今日收支"))), more));

    m_cards = new QWidget;
    m_cards->setObjectName(QStringLiteral("moneyAccountCards"));
    m_cardRow = new QHBoxLayout(m_cards);
    m_cardRow->setContentsMargins(0, 0, 0, 0);
    m_cardRow->setSpacing(0);
    m_strip = new MousePanScrollView(m_cards, {.scrollDirection = Qt::Horizontal});
    m_strip->setObjectName(QStringLiteral("moneyAccountStrip"));
    m_strip->setFixedHeight(kStripHeight);
    m_strip->installEventFilter(this);
    // Dragged or wheeled sideways; a bar would cover the cards' lower edge.
    m_strip->scrollArea()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_strip);
}

std::pair<QColor, QColor> BlockMoneyAccount::subjectColors(const std::optional<QString> &code)
{
    const Subject &s = subjectOf(code);
    return {QColor::fromRgba(s.from), QColor::fromRgba(s.to)};
}

int BlockMoneyAccount::subjectGlyph(const std::optional<QString> &code)
{
    return subjectOf(code).glyph;
}

QCoro::Task<void> BlockMoneyAccount::loadData()
{
    // The range is worked out anew for every load, so a refresh after midnight asks for the new
    // day. It is kept in members because openLedger passes it on to the report.
    m_start = TimeUtils::dayStart();
    m_end = TimeUtils::dayEnd();
    // The block can be gone when the answer arrives; the guard is tested before tookAnswer and the
    // members are used.
    QPointer<BlockMoneyAccount> self(this);
    const Json query{{"start_time", queryTime(m_start)}, {"end_time", queryTime(m_end)}};
    const auto answer = co_await apiRequest<MoneyAccountEntity>(Method::GET, kPath, query);
    // The client has shown the failure; the cards stay as they were, under the notice.
    if (!self || !tookAnswer(answer.ok))
        co_return;
    m_rows = BlockParts::drawnRows(dataList(answer));
    rebuildCards();
}

// Each card is followed by a gap, so the gap is taken from its third: a strip of 360 gives 120 - 5
// = 115, and three cards with their gaps fill 360 again. A strip not yet laid out may be narrower
// than the gaps, and the floor of 0 keeps the width from going negative.
int BlockMoneyAccount::cardWidth() const
{
    return std::max(0, m_strip->width() / 3 - kCardGap);
}

void BlockMoneyAccount::rebuildCards()
{
    // The row holds cards and spacers in turn. A spacer has no widget and goes with its layout
    // item, while a card is a separate object that needs its own deletion.
    while (QLayoutItem *item = m_cardRow->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater(); // the press that asked for a reload may come from a card
        }
        delete item;
    }
    const int width = cardWidth();
    for (const MoneyAccountData &row : std::as_const(m_rows)) {
        // The handler keeps its own copy of the account, so it does not depend on m_rows, which
        // the next load replaces.
        auto *card = new AccountCard(row, [this, row] { openLedger(row); });
        card->setFixedSize(width, kStripHeight);
        m_cardRow->addWidget(card);
        m_cardRow->addSpacing(kCardGap);
    }
    // The content widget has to take on the total width of the new cards, since that is the extent
    // the strip scrolls over.
    m_cards->adjustSize();
}

// The cards have fixed widths and would not follow the strip by themselves. They are resized in
// place rather than rebuilt, and the event is passed on, so the strip still handles its own
// resize.
bool BlockMoneyAccount::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_strip && event->type() == QEvent::Resize) {
        const int width = cardWidth();
        for (QWidget *card :
             m_cards->findChildren<QWidget *>(QStringLiteral("moneyAccountCard"), Qt::FindDirectChildrenOnly))
            card->setFixedWidth(width);
        m_cards->adjustSize();
    }
    return HomeBlockState::eventFilter(watched, event);
}

// Opens the ledger of the pressed account. It does nothing for an account without movement,
// without a default owner that has a shop, or when the sum cannot be formed.
void BlockMoneyAccount::openLedger(const MoneyAccountData &row) const
{
    // Both amounts have to be zero. Receipts of 100 against payments of -100 add up to 0 but still
    // open the ledger, because there are entries to see.
    if (isZero(row.receiptTotal) && isZero(row.payTotal))
        return;
    if (!Firm::defaultOwner || !Firm::defaultOwner->shopId)
        return;
    // The signed amounts are added, so receipts of 500 and payments of -120 give a total of 380.
    const Result<double> total = NumUtil::add(row.receiptTotal.value_or(0), row.payTotal.value_or(0));
    if (!total)
        return;
    FinanceTotalData line;
    line.shopId = Firm::defaultOwner->shopId;
    line.subjectCode = row.subjectCode;
    line.subjectName = row.subjectName;
    line.total = *total;
    // This is the shop in the firm's data, 0 if there is none, and is separate from the default
    // owner's shop stored in the line; the report receives both.
    const qint64 userShop = Firm::data.shopId.optional().value_or(0);
    BlockParts::ReportTarget target;
    // The ledger's arguments are its record, not the module's filter: the rights check asks for
    // the route alone.
    target.formRoute = QStringLiteral("FinanceDetailForm");
    target.formArguments = QVariantMap{{QStringLiteral("line"), QVariant::fromValue(line)},
                                       {QStringLiteral("start"), m_start},
                                       {QStringLiteral("end"), m_end},
                                       {QStringLiteral("shopId"), userShop}};
    target.rightsArguments = QVariant();
    // The title is a function, so the suffix is translated whenever the title is asked for, while
    // the account name is fixed now.
    target.tabTitle = [name = row.subjectName.value_or(QString())] { return name + tt(QStringLiteral("明细账")); };
    target.pageRoute = QStringLiteral("FinanceDetailPage");
    // The same four values as in the form's map, here as the page's typed arguments; a change to
    // one set has to be made in the other too.
    target.pageArguments = QVariant::fromValue(
        FinanceDetailPage::Args{.line = line, .start = m_start, .end = m_end, .shopId = userShop});
    BlockParts::openReport(target);
}
