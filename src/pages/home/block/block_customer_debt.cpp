/*
 * Lists the customers who owe money, all inside one self-painted widget instead of a widget per
 * row. BlockCustomerDebt loads the rows and hands them to a new CustomerDebtRows on each build();
 * that widget turns them into text layouts, places them for its width, paints the ones in view and
 * maps mouse positions back to row numbers. It reports taps by row index through two signals, and
 * the block looks the index up in its own m_rows to dial or to open a statement. Both lists must
 * therefore hold the same rows in the same order, which applyRows() keeps by building anew after
 * each change.
 */
#include "pages/home/block/block_customer_debt.h"

#include "network/api_request.h"
#include "pages/home/block/block_parts.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QStaticText>
#include <QVBoxLayout>

namespace {

const QString kNameMark = QStringLiteral("‡");
const QString kDebtMark = QStringLiteral("┋");
constexpr double kTextSize = 11;
constexpr double kNameSize = 13;
constexpr double kDebtSize = 12;
constexpr int kCallGlyph = 0xE62B;
constexpr int kCallSize = 20;
constexpr int kRowGap = 6;
// Text and call button share a row 5 : 1.
constexpr int kTextShare = 5;
constexpr int kShares = 6;

// Built on each call, because the debt takes the primary colour of the theme current at that time.
QList<MarkerText> markers()
{
    return {MarkerText(kNameMark, RichTextStyle{kNameSize, std::nullopt, std::nullopt}),
            MarkerText(kDebtMark, RichTextStyle{kDebtSize, QFont::Bold, currentTheme().primary})};
}

// A number of blanks alone counts as none, so such a row gets no call button.
bool hasPhone(const CustDebtData &row)
{
    return !row.tel.value_or(QString()).trimmed().isEmpty();
}

} // namespace

CustomerDebtRows::CustomerDebtRows(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("customerDebtRows"));
    // Without tracking, move events come only while a button is held, and the cursor would not
    // change on hover.
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Defined here because the header only forward-declares MarkedTextLayout, and destroying the
// unique_ptr members needs the complete type.
CustomerDebtRows::~CustomerDebtRows() = default;

// Name and debt need different marks since each has its own style. A customer "Li" without a debt
// value gives "‡Li‡", a line break and "欠款：┋┋" in the untranslated wording.
QString CustomerDebtRows::markedText(const CustDebtData &row)
{
    const QString debt = row.debt ? roundToTotal(*row.debt) : QString();
    return kNameMark + row.name.value_or(QString()) + kNameMark + u'\n' + tt(QStringLiteral("欠款")) +
           tt(QStringLiteral("：")) + kDebtMark + debt + kDebtMark;
}

// Makes one text layout per row, so m_texts and m_rows share their indexes. Measuring waits until
// arrange() is next called with a width.
void CustomerDebtRows::setRows(const QList<CustDebtData> &rows)
{
    m_rows = rows;
    m_texts.clear();
    m_texts.reserve(size_t(rows.size()));
    const QList<MarkerText> marks = markers();
    const RichTextStyle base{kTextSize, std::nullopt, QColor::fromRgba(BlockParts::kGrey)};
    for (const CustDebtData &row : rows) {
        auto text = std::make_unique<MarkedTextLayout>();
        text->setContent(markedText(row), marks, base);
        m_texts.push_back(std::move(text));
    }
    // No real width equals -1, so the next arrange() cannot take the spans of the old rows for
    // current. A press begun on the old rows is dropped as well, since its index may now mean
    // another customer.
    m_width = -1;
    m_pressed = {};
    updateGeometry();
    update();
}

// Stacks the rows from the top without gaps in m_spans, each as high as its text or the call
// button, whichever is higher, plus kRowGap. At width 300 the text gets 300 * 5 / 6 = 250; a text
// 31.2 high takes 32 + 6 = 38, so the next row starts at 38. Painting and hit testing search
// m_spans by bisection and rely on this ascending order.
void CustomerDebtRows::arrange(int width) const
{
    if (width == m_width)
        return;
    m_width = width;
    m_spans.clear();
    // At least 1, so a widget of no width still gives the text layout a positive width.
    const qreal textWidth = qMax(1, width * kTextShare / kShares);
    int y = 0;
    for (size_t i = 0; i < m_texts.size(); ++i) {
        const int height = qMax(kCallSize, qCeil(m_texts[i]->layout(textWidth).height())) + kRowGap;
        m_spans.append({y, height});
        y += height;
    }
    m_height = y;
}

int CustomerDebtRows::heightForWidth(int width) const
{
    arrange(width);
    return m_height;
}

QSize CustomerDebtRows::sizeHint() const
{
    // Cheap: laying thousands of rows out for a width the layout never gives is wasted. The
    // height the layouts use comes from heightForWidth.
    if (m_width > 0)
        return {m_width, m_height};
    // Before the first layout each row is taken at its least height, 20 + 6 = 26, so ten rows give
    // 260.
    return {300, int(m_rows.size()) * (kCallSize + kRowGap)};
}

QSize CustomerDebtRows::minimumSizeHint() const
{
    return {0, 0};
}

QString CustomerDebtRows::rowText(int row) const
{
    return row >= 0 && size_t(row) < m_texts.size() ? m_texts[size_t(row)]->plainText() : QString();
}

// Arranges first, because m_spans may still belong to another width, for example after
// heightForWidth() was asked about one. An unknown row gives an empty rectangle.
QRect CustomerDebtRows::rowRect(int row) const
{
    arrange(width());
    if (row < 0 || row >= m_spans.size())
        return {};
    return {0, m_spans[row].first, width(), m_spans[row].second};
}

// At width 300 the button's share runs from 250 to 300 and the box starts at 250 + 50 - 20 - 4 =
// 276, 24 wide. In a row 38 high it stands (38 - 6 - 20) / 2 = 6 below the row's top. Painting and
// hit testing both use this box, so the drawn glyph and the tappable area move together.
std::optional<QRect> CustomerDebtRows::callRect(int row) const
{
    if (row < 0 || row >= m_rows.size() || !hasPhone(m_rows[row]))
        return std::nullopt;
    const QRect r = rowRect(row);
    const int left = r.width() * kTextShare / kShares;
    const int share = r.width() - left;
    // The button's own box at the right of its share, centred on the row's text.
    const QRect box(left + share - kCallSize - 4, r.top() + (r.height() - kRowGap - kCallSize) / 2, kCallSize + 4,
                    kCallSize);
    return box;
}

void CustomerDebtRows::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange(width());
}

// Finds the first row by its bottom edge: with rows at 0 to 38 and 38 to 76, a dirty top of 38
// skips the first, which ends right there. The loop then runs on until a row starts below the
// dirty part.
void CustomerDebtRows::paintEvent(QPaintEvent *event)
{
    arrange(width());
    QPainter painter(this);
    const QRect dirty = event->rect();
    // Only the rows in the dirty part: a long list is mostly out of view.
    const auto first = std::lower_bound(m_spans.cbegin(), m_spans.cend(), dirty.top(),
                                        [](const QPair<int, int> &s, int top) { return s.first + s.second <= top; });
    // The call glyph is laid out once and drawn as often as there are numbers in view.
    static QStaticText glyph;
    // Shared by all instances, so it is filled on the first paint only. Preparing it with the icon
    // font makes the size read below that of the glyph in this font.
    if (glyph.text().isEmpty()) {
        glyph.setText(IconFont::glyph(kCallGlyph));
        glyph.setTextFormat(Qt::PlainText);
        glyph.prepare(QTransform(), IconFont::font(kCallSize));
    }
    const QFont glyphFont = IconFont::font(kCallSize);
    const QSizeF glyphSize = glyph.size();
    const QColor primary = currentTheme().primary;
    for (auto it = first; it != m_spans.cend() && it->first < dirty.bottom() + 1; ++it) {
        const int row = int(it - m_spans.cbegin());
        m_texts[size_t(row)]->draw(&painter, QPointF(0, it->first));
        if (const std::optional<QRect> call = callRect(row)) {
            painter.setFont(glyphFont);
            painter.setPen(primary);
            painter.drawStaticText(QRectF(*call).center() - QPointF(glyphSize.width(), glyphSize.height()) / 2, glyph);
        }
    }
}

// Takes the first row whose bottom lies below the point, so y = 38 with rows of 38 belongs to the
// second row. Points above the rows, below them or outside the widget give row -1.
CustomerDebtRows::Hit CustomerDebtRows::hitAt(const QPoint &point) const
{
    arrange(width());
    const auto it = std::upper_bound(m_spans.cbegin(), m_spans.cend(), point.y(),
                                     [](int y, const QPair<int, int> &s) { return y < s.first + s.second; });
    if (it == m_spans.cend() || point.y() < it->first || !rect().contains(point))
        return {};
    const int row = int(it - m_spans.cbegin());
    const std::optional<QRect> call = callRect(row);
    return {row, call && call->contains(point)};
}

void CustomerDebtRows::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = hitAt(event->position().toPoint());
    event->accept();
}

// A tap counts only when press and release hit the same row and the same part of it; sliding from
// the text onto the call button does nothing. The stored press is cleared first, on the release of
// any button, so it cannot pair with a later one.
void CustomerDebtRows::mouseReleaseEvent(QMouseEvent *event)
{
    const Hit pressed = m_pressed;
    m_pressed = {};
    if (event->button() != Qt::LeftButton || pressed.row < 0 || hitAt(event->position().toPoint()) != pressed)
        return;
    if (pressed.call)
        Q_EMIT callTapped(pressed.row);
    else
        Q_EMIT rowTapped(pressed.row);
}

void CustomerDebtRows::mouseMoveEvent(QMouseEvent *event)
{
    setCursor(hitAt(event->position().toPoint()).row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

BlockCustomerDebt::BlockCustomerDebt(QWidget *parent) : HomeBlockState(parent)
{
    setObjectName(QStringLiteral("homeBlock207"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(BlockParts::kBlockMargin, BlockParts::kBlockMargin, BlockParts::kBlockMargin,
                               BlockParts::kBlockMargin);
    column->setSpacing(8);
    column->addWidget(BlockParts::title(tt(QStringLiteral("客户欠款"))));
    m_card = new BlockParts::BlockCard;
    column->addWidget(m_card);
    build();
}

StatementListData BlockCustomerDebt::statementOf(const CustDebtData &row)
{
    StatementListData data;
    data.id = row.id;
    data.name = row.name;
    data.type = 1;
    return data;
}

// Replaces the rows widget and connects the new one each time. Without rows the divider is left
// out, but the "更多" link stays.
void BlockCustomerDebt::build()
{
    m_card->clear();
    QVBoxLayout *column = m_card->column();
    m_rowsWidget = new CustomerDebtRows;
    m_rowsWidget->setRows(m_rows);
    connect(m_rowsWidget, &CustomerDebtRows::rowTapped, this, &BlockCustomerDebt::openStatement);
    // value() yields a default row for an index out of range, so the lookup itself cannot fail.
    connect(m_rowsWidget, &CustomerDebtRows::callTapped, this,
            [this](int row) { BlockParts::dial(m_rows.value(row).tel.value_or(QString())); });
    column->addWidget(m_rowsWidget);
    if (!m_rows.isEmpty()) {
        column->addSpacing(5);
        QWidget *divider = makeDivider(Qt::Horizontal);
        divider->setObjectName(QStringLiteral("blockDivider"));
        column->addWidget(divider);
    }
    ExIconButton *more = BlockParts::linkButton(tt(QStringLiteral("更多")), 12, currentTheme().primary, [] {
        BlockParts::openReport({.formRoute = QStringLiteral("StatementListForm"),
                                .formArguments = QVariantMap{{QStringLiteral("tpType"), 1}},
                                .pageRoute = QStringLiteral("StatementListPage")});
    });
    column->addWidget(more, 0, Qt::AlignHCenter);
}

void BlockCustomerDebt::openStatement(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return;
    // The title function holds its own copy of the name, so it does not depend on m_rows, which a
    // later answer may replace.
    const QVariant statement = QVariant::fromValue(statementOf(m_rows[row]));
    // The tab is titled as the statements list titles a customer's statement.
    BlockParts::openReport(
        {.formRoute = QStringLiteral("StatementDetailForm"),
         .formArguments = statement,
         .tabTitle = [name = m_rows[row].name.value_or(QString())] { return name + tt(QStringLiteral("对账明细")); },
         .pageRoute = QStringLiteral("StatementDetailPage"),
         .pageArguments = statement,
         .rightsArguments = QVariant()});
}

QCoro::Task<void> BlockCustomerDebt::loadData()
{
    QPointer<BlockCustomerDebt> self(this);
    const auto answer = co_await apiRequest<CustDebtEntity>(Method::GET, QStringLiteral("home/block/customer_debt"));
    // The block may be destroyed during the request, hence the test of self before any member is
    // used.
    if (self && tookAnswer(answer.ok))
        applyRows(dataList(answer));
}

void BlockCustomerDebt::applyRows(const QList<CustDebtData> &rows)
{
    m_rows = rows;
    build();
}
