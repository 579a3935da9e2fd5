/*
 * Shows a bill's delivery data as up to three tappable lines and runs the dialogs that fill them
 * in. The constructor and both notifiers lead to redraw(), the notifiers through a comparison of
 * shownState() with the text kept at the last redraw. Each action is a coroutine that turns back
 * if m_busy is set, and the two text dialogs and the scan all end in askAndSet(), which does the
 * writing. The bill may outlive the block during a wait, so an answer is still used then, and the
 * body notifier is told in place of a direct redraw.
 */
#include "pages/bill/info/normal_send.h"

#include "model/bill/bill_edit.h"
#include "model/bill/bm.h"
#include "model/firm.h"
#include "pages/bill/delivery_actions.h"
#include "pages/bill/info/bill_head_selectors.h"
#include "services/permission_util.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/divider_line.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/text_editor.h"
#include "widgets/layout/flex_list.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/screen/bill_notifiers.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/icon_font.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QVBoxLayout>

namespace {

constexpr int kChooserGlyph = 59148;
constexpr int kScanGlyph = 0xE645;
constexpr int kTitleWidth = 70;
constexpr int kAddressLines = 4;
// Marks the start and the end of the bold part in the address text; the same character is given to
// the MarkerText that styles it.
const QString kBold = QStringLiteral("┋");

QWidget *divider()
{
    return dividerLine(BillHeadRowStyle::current().divider, QStringLiteral("sendDivider"));
}

QLabel *chooserArrow()
{
    const BillHeadRowStyle s = BillHeadRowStyle::current();
    QLabel *arrow = plainLabel(IconFont::glyph(kChooserGlyph), 20, s.grey);
    // The character exists as a picture only in the icon font, so the label's ordinary font has to
    // be replaced.
    arrow->setFont(IconFont::font(20));
    arrow->setObjectName(QStringLiteral("sendChooserArrow"));
    return arrow;
}

// A value of the block in one line, cut with an ellipsis.
QLabel *valueLabel(const QString &text, const QColor &color, const QString &name)
{
    auto *label = new ElidedLabel(text);
    label->setObjectName(name);
    label->setFont(sysFont(BillHeadRowStyle::current().valueSize));
    // The colour goes through the palette, which leaves the font set just above untouched.
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}

// One tappable line of the block: its title in a column of its own, then what the caller adds.
BillHeadTapArea *sendRow(const QString &name, const QString &title, bool editable, std::function<void()> onTap,
                         QHBoxLayout **line, Qt::Alignment titleAlign = Qt::AlignVCenter)
{
    const BillHeadRowStyle s = BillHeadRowStyle::current();
    auto *row = new BillHeadTapArea(std::move(onTap));
    row->setObjectName(name);
    row->setTapEnabled(editable);
    // The caller receives this layout through the line parameter and appends the value and buttons
    // to it. redraw() uses one variable for all rows, so a row must be filled before the next
    // sendRow() call overwrites it.
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(0, 10, 0, 10);
    l->setSpacing(6);
    QLabel *t = plainLabel(title, s.titleSize, s.grey);
    t->setFixedWidth(kTitleWidth);
    t->setWordWrap(true); // a title longer than the column, as in English, takes two lines
    l->addWidget(t, 0, titleAlign);
    *line = l;
    return row;
}

} // namespace

// All three references must outlive the block. The final redraw() also fills m_shown, so the first
// notice already has something to compare with.
NormalSend::NormalSend(BM &bm, BillHeadProvider &head, BillBodyProvider &body, QWidget *parent)
    : QWidget(parent), m_bm(bm), m_head(head), m_body(body)
{
    setObjectName(QStringLiteral("normalSend"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(10, 0, 10, 10);
    m_column->setSpacing(0);
    // The body is told of every typed quantity: the block redraws only when it would differ.
    connect(&m_body, &ChangeNotifier::changed, this, &NormalSend::redrawIfChanged);
    connect(&m_head, &ChangeNotifier::changed, this, &NormalSend::redrawIfChanged);
    redraw();
}

// Everything redraw() reads from the bill has to be in this list, or a change to it would not show
// after a notice. The 0x1F character between the parts keeps neighbouring fields apart: a contact
// "ab" with phone "c" and a contact "a" with phone "bc" would otherwise give the same text. An
// absent address part counts as empty.
QString NormalSend::shownState() const
{
    const CustomerAddressData &a = m_bm.selectAddr;
    return QStringList{QString::number(m_bm.typeId),
                       QString::number(int(showsFor(m_bm.typeId))),
                       QString::number(int(editable())),
                       a.linkman.value_or(QString()),
                       a.tel.value_or(QString()),
                       a.address.value_or(QString()),
                       m_bm.courierNo,
                       m_bm.deliveryName}
        .join(QChar(0x1f));
}

void NormalSend::redrawIfChanged()
{
    if (shownState() != m_shown)
        redraw();
}

bool NormalSend::showsFor(qint64 billType)
{
    if (!BT::isSaleBill(billType) && !BT::isPurchaseBill(billType))
        return false;
    // constFind looks without inserting, so asking about an unconfigured type adds no entry to the
    // shared list; such a type simply does not show.
    const auto it = Firm::billConfigList.constFind(billType);
    return it != Firm::billConfigList.cend() && it->showSend;
}

// The bill decides. The input actions ask again when they start, since the answer may have changed
// after the rows were drawn.
bool NormalSend::editable() const
{
    return m_bm.editBeforeSend();
}

void NormalSend::redraw()
{
    // Stored before the early return below, so a hidden block is not redrawn at each notice
    // either. The type and the result of showsFor() are part of the text, which lets the block
    // appear again when one of them changes.
    m_shown = shownState();
    retireLayoutItems(m_column);
    m_addressRow = nullptr;
    m_addressText = nullptr;
    m_courierRow = nullptr;
    m_companyRow = nullptr;
    m_courierValue = nullptr;
    m_companyValue = nullptr;
    m_track = nullptr;
    m_scan = nullptr;
    const bool shown = showsFor(m_bm.typeId);
    // A hidden block leaves with an empty column and null row pointers, so users of the getters
    // must expect null.
    setVisible(shown);
    if (!shown)
        return;

    const BillHeadRowStyle s = BillHeadRowStyle::current();
    const bool canEdit = editable();
    // The accent colour tells the user that a value can be changed; a locked bill shows it in the
    // plain text colour.
    const QColor valueColor = canEdit ? s.accent : s.text;
    QList<QWidget *> lines;
    QHBoxLayout *line = nullptr;

    if (BT::isSaleBill(m_bm.typeId)) {
        m_addressRow = sendRow(
            QStringLiteral("sendAddressRow"), tt(QStringLiteral("客户地址")), canEdit, [this] { chooseAddress(); },
            &line, Qt::AlignTop);
        const CustomerAddressData &a = m_bm.selectAddr;
        SuperRichText::Options o;
        o.style.size = s.valueSize;
        o.style.color = valueColor;
        o.maxLines = kAddressLines;
        o.overflow = TextOverflow::Ellipsis;
        // The receiver's line only when there is a receiver or a phone.
        const QString receiver =
            (a.linkman.value_or(QString()) + QLatin1Char(' ') + a.tel.value_or(QString())).trimmed();
        // With contact "Li" and phone "555" the text becomes "┋Li 555┋", a line break and the
        // address, so the first line is bold. With neither, the trimmed receiver is empty and the
        // address stands alone, without a blank line on top.
        const QString text = receiver.isEmpty()
                                 ? a.address.value_or(QString())
                                 : kBold + receiver + kBold + QLatin1Char('\n') + a.address.value_or(QString());
        m_addressText = new SuperRichText({MarkerText(kBold, RichTextStyle{.weight = QFont::Bold})}, text, o);
        m_addressText->setObjectName(QStringLiteral("sendAddressText"));
        // Lets a tap on the text through to the row, which opens the address choice.
        m_addressText->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(m_addressText, 1);
        if (canEdit)
            line->addWidget(chooserArrow(), 0, Qt::AlignVCenter);
        lines << m_addressRow << divider();
    }

    m_courierRow = sendRow(
        QStringLiteral("sendCourierRow"), tt(QStringLiteral("快递单号")), canEdit, [this] { inputCourier(); }, &line);
    m_courierValue = valueLabel(m_bm.courierNo, valueColor, QStringLiteral("sendCourierValue"));
    line->addWidget(m_courierValue, 1);
    // The end of the row depends on the number: a filled one gets the tracking button, an empty
    // one gets the scan button if the bill can be edited, and an empty one on a locked bill gets
    // neither.
    if (!m_bm.courierNo.isEmpty()) {
        ExIconButton::Params p;
        p.text = plainLabel(tt(QStringLiteral("跟踪")), s.smallSize, currentTheme().primary);
        p.padding = QMargins(10, 2, 10, 2);
        p.borderColor = currentTheme().primary;
        p.borderRadius = CornerRadii::all(12);
        // Tracking works at every status.
        p.onPressed = [this] { track(); };
        m_track = new ExIconButton(std::move(p));
        m_track->setObjectName(QStringLiteral("sendTrack"));
        line->addWidget(m_track, 0, Qt::AlignVCenter);
    } else if (canEdit) {
        ExIconButton::Params p;
        p.icon = kScanGlyph;
        p.iconSize = 20;
        p.iconColor = currentTheme().primary;
        p.onPressed = [this] { scanCourier(); };
        m_scan = new ExIconButton(std::move(p));
        m_scan->setObjectName(QStringLiteral("sendScan"));
        line->addWidget(m_scan, 0, Qt::AlignVCenter);
    }
    lines << m_courierRow << divider();

    m_companyRow = sendRow(
        QStringLiteral("sendCompanyRow"), tt(QStringLiteral("物流公司")), canEdit, [this] { inputCompany(); }, &line);
    m_companyValue = valueLabel(m_bm.deliveryName, valueColor, QStringLiteral("sendCompanyValue"));
    line->addWidget(m_companyValue, 1);
    if (canEdit)
        line->addWidget(chooserArrow(), 0, Qt::AlignVCenter);
    lines << m_companyRow;

    FlexList::Params card;
    card.children = lines;
    card.axis = FlexAxis::column;
    card.crossAxisAlignment = CrossAxisAlignment::stretch;
    card.padding = QMargins(15, 0, 15, 0);
    card.color = currentTheme().page.card;
    card.borderRadius = CornerRadii::all(10);
    auto *box = new FlexList(std::move(card));
    box->setObjectName(QStringLiteral("sendCard"));
    m_column->addWidget(box);
}

QCoro::Task<void> NormalSend::chooseAddress()
{
    if (m_busy || !editable())
        co_return;
    // The watch is taken before the flag is raised and is handed to the scope with it: the flag is
    // a member of this block, which may be gone by the time the scope ends.
    const Alive alive = m_life.watch();
    const BusyScope busy(m_busy, alive);
    delivery::AddressChoice choice;
    choice.noAddressQuestion = m_bm.customer.name.value_or(QString()) + QLatin1Char(' ') +
                               tt(QStringLiteral("没有收货地址，是否立即添加一个？"));
    // The bill takes the customer's default address again before the sheet opens.
    choice.reloadFirst = true;
    // The page may build this block anew while the choice is open: the choice lives as long as
    // the bill, and every block of the bill redraws through the body's notifier.
    const QPointer<BillBodyProvider> body(&m_body);
    const auto redrawBlocks = [body] {
        if (body)
            body->notifyListeners();
    };
    // The callback lets the choice redraw the blocks while it is still running; a true result
    // brings one more notice at the end. Nothing after this wait touches a member, so it does not
    // matter whether the block still exists.
    const bool changed = co_await delivery::chooseAddress(m_bm, m_bm.alive(), choice, redrawBlocks);
    if (changed)
        redrawBlocks();
}

QCoro::Task<void> NormalSend::inputCourier()
{
    if (m_busy || !editable())
        co_return;
    InputDialogArgs args;
    args.iniValue = m_bm.courierNo;
    // Letters and digits.
    args.keyboardType = KeyboardType::text();
    // The member pointer tells askAndSet() which text of the bill to replace; the company dialog
    // differs from this one only in its title and field.
    co_await askAndSet(showInputDialog(tt(QStringLiteral("输入快递单号")), args), &BM::courierNo);
}

QCoro::Task<void> NormalSend::inputCompany()
{
    if (m_busy || !editable())
        co_return;
    InputDialogArgs args;
    args.iniValue = m_bm.deliveryName;
    co_await askAndSet(showInputDialog(tt(QStringLiteral("输入物流公司名称")), args), &BM::deliveryName);
}

// Scanning fills the same field as typing the number and follows the same path, with the scanner
// in place of the dialog.
QCoro::Task<void> NormalSend::scanCourier()
{
    if (m_busy || !editable())
        co_return;
    co_await askAndSet(
        []() -> QCoro::Task<std::optional<QString>> {
            // askAndSet() writes any value it receives, even an empty one, so an empty scan has to
            // be turned into no value here or it would erase the number.
            const QString code = co_await PermissionUtil::scan();
            // Nothing read (cancelled, no camera right, no camera): the number stays.
            if (code.isEmpty())
                co_return std::nullopt;
            co_return code;
        }(),
        &BM::courierNo);
}

// The task is taken by value and so belongs to this coroutine for as long as it waits. No value
// means the bill stays as it was; an empty text that does arrive is written and clears the field.
QCoro::Task<void> NormalSend::askAndSet(QCoro::Task<std::optional<QString>> asking, QString BM::*field)
{
    const Alive alive = m_life.watch();
    const BusyScope busy(m_busy, alive);
    // What the user gave counts while the bill lives, even when the page built this block anew
    // meanwhile: the new block is then redrawn through the body's notifier.
    BM &bm = m_bm;
    // Fetched before the wait, together with the local reference to the bill, since reading m_bm
    // or m_body afterwards would go through a block that may no longer exist.
    const Alive billAlive = bm.alive();
    const QPointer<BillBodyProvider> body(&m_body);
    const std::optional<QString> value = co_await std::move(asking);
    if (!billAlive || !value)
        co_return;
    {
        // The braces end the edit before anything is redrawn from the bill.
        const BillEdit edit(&bm);
        bm.*field = *value;
    }
    // A living block redraws itself directly, without a notice to the others. That also renews
    // m_shown, so a later notice with the same values does nothing.
    if (alive)
        redraw();
    else if (body)
        body->notifyListeners();
}

// Needs a number but does not ask editable(), which is what lets the button work on a locked bill.
QCoro::Task<void> NormalSend::track()
{
    if (m_busy || m_bm.courierNo.isEmpty())
        co_return;
    const Alive alive = m_life.watch();
    const BusyScope busy(m_busy, alive);
    // As with the address: the answer counts while the bill lives, whatever became of this block.
    const QPointer<BillBodyProvider> body(&m_body);
    std::optional<LogisticsData> record = co_await delivery::trackCourier(m_bm);
    if (!record)
        co_return;
    if (alive)
        redraw();
    else if (body)
        body->notifyListeners();
    // Comes last because it gives the record away; the block, or its successor, has been brought
    // up to date by then.
    delivery::openCourierPage(std::move(*record));
}
