/*
 * Builds the rows in which a bill form shows and changes delivery and paperwork values, each
 * working directly on the BM it refers to. A tap on a value starts a coroutine that asks the user,
 * changes the bill and redraws the row. The widget can go while a coroutine waits, so each one
 * tests an Alive watch before it touches members again, and m_busy turns away a second tap
 * meanwhile. The attachment and other-information rows are built once, in their constructors, and
 * have no redraw.
 */
#include "forms/bill/common/bill_footer_info_widgets.h"

#include "widgets/bill/bill_footer_parts.h"

#include "model/bill/bill_edit.h"
#include "model/bill/bm.h"
#include "model/firm.h"
#include "pages/bill/delivery_actions.h"
#include "util/prefs.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/check/check_box_list.h"
#include "widgets/date/date_time_editor.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/media/select_image.h"
#include "widgets/route/routes.h"
#include "widgets/screen/bill_notifiers.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kTrackGlyph = 0xE7A3; // follow the parcel

// Sizes and colours of the footer's information widgets, read from the theme in force.
struct FooterInfoStyle
{
    TextStyle value;                             // a value in the primary style
    TextStyle small;                             // the other information's texts
    QColor secondary;                            // a saved bill's creation-time title
    QColor track = QColor::fromRgba(0xFF4CAF50); // the tracking button (green)
    double trackTextSize = 12;
    int addressMinWidth = 30;
    int addressMaxWidth = 350;
    int addressLines = 4;
    int rowSpacing = 4;
    int infoSpacing = 15;

    // Reads the theme at each call, so a redraw takes the colours in force at that moment rather
    // than those of construction.
    static FooterInfoStyle current()
    {
        const ThemeData &t = currentTheme();
        FooterInfoStyle s;
        s.value = TST::smallPrimary();
        s.small = TextStyle{12, QFont::Normal, t.page.text};
        s.secondary = t.page.secondaryText;
        return s;
    }
};

// Gives "name phone", a line break and the address. The separators stay when parts are missing, so
// the result is never an empty string; ask addressEmpty instead.
QString addressText(const CustomerAddressData &a)
{
    return a.linkman.value_or(QString()) + QLatin1Char(' ') + a.tel.value_or(QString()) + QLatin1Char('\n') +
           a.address.value_or(QString());
}

// Tests the joined parts without separators: one non-empty part is enough to count as an address,
// and an unset part counts as an empty one.
bool addressEmpty(const CustomerAddressData &a)
{
    return (a.linkman.value_or(QString()) + a.tel.value_or(QString()) + a.address.value_or(QString())).isEmpty();
}

// A stored time in the firm's date-time format; a text that reads as no time is shown as it is.
QString shownTime(const QString &stored)
{
    const Result<QString> shown = timeStrToDateTime(stored);
    return shown ? *shown : stored;
}

// Fills row with the label and the tappable value of a typed text of the bill, which is hidden
// when it cannot be edited and holds nothing; the value button, or none when hidden.
ExIconButton *textField(QWidget *owner, QHBoxLayout *row, const QString &word, const QString &value, bool locked,
                        std::function<void()> onTap)
{
    // Comes before the hidden check, so a field that turns hidden gives up its old contents too.
    // Buttons returned by an earlier call must not be used after this.
    retireLayoutItems(row);
    // An empty value that can still be edited stays visible, since its button is the only way to
    // enter one.
    const bool hidden = locked && value.isEmpty();
    owner->setVisible(!hidden);
    if (hidden)
        return nullptr;
    const FooterInfoStyle s = FooterInfoStyle::current();
    row->addWidget(bill_footer::fieldLabel(word + tt(QStringLiteral("："))));
    auto *button = bill_footer::valueButton(value, value.isEmpty(), s.value, locked, std::move(onTap));
    row->addWidget(button);
    return button;
}

// Asks for a new value of one of the bill's texts: none when cancelled, or when the widget (alive)
// or the bill went meanwhile. busy, the widget's own flag, keeps a second dialog from opening over
// the first and is touched only while the widget exists.
QCoro::Task<std::optional<QString>> askBillText(bool &busy, Alive alive, Alive billAlive, QString title,
                                                InputDialogArgs args)
{
    busy = true;
    // title and args are taken by value, so they live in the coroutine's frame while the dialog is
    // open.
    const std::optional<QString> text = co_await showInputDialog(title, args);
    // Must come before busy is touched: busy refers to a member of the widget and dangles once the
    // widget is gone.
    if (!alive)
        co_return std::nullopt;
    // Released before the bill is tested, so a widget that outlives its bill is not left busy.
    busy = false;
    if (!billAlive)
        co_return std::nullopt;
    co_return text;
}

} // namespace

namespace bill_footer {
// Status 0 is editable for every type, status 1 only for type 4: type 4 with status 1 gives true,
// type 5 with status 1 gives false.
bool editableHead(const BM &bill)
{
    return bill.status == 0 || (bill.typeId == 4 && bill.status == 1);
}

// Every number other than 0 and 1 gets the third text. The list in BillInvoiceWidget::choose()
// must keep the same order, as it stores the position as the state.
QString invoiceText(std::optional<qint64> invoice)
{
    if (!invoice)
        return {};
    if (*invoice == 0)
        return tt(QStringLiteral("未开票"));
    if (*invoice == 1)
        return tt(QStringLiteral("已开票"));
    return tt(QStringLiteral("无需票"));
}
} // namespace bill_footer

// --- delivery address --------------------------------------------------------------------------

CustomerAddressWidget::CustomerAddressWidget(BM &bill, BillFooterProvider &, QWidget *parent)
    : QWidget(parent), m_bill(bill)
{
    setObjectName(QStringLiteral("CustomerAddressWidget"));
    m_row = bill_footer::widgetRow(this, FooterInfoStyle::current().rowSpacing);
    // Needs m_row, so the row has to be made first.
    redraw();
}

bool CustomerAddressWidget::shipped() const
{
    return m_bill.status == 2;
}

void CustomerAddressWidget::redraw()
{
    retireLayoutItems(m_row);
    const FooterInfoStyle s = FooterInfoStyle::current();
    QLabel *label = bill_footer::fieldLabel(tt(QStringLiteral("收货地址")) + tt(QStringLiteral("：")));
    // On the first line of the value, which sits inside the button's padding.
    label->setContentsMargins(0, 6, 0, 0);
    m_row->addWidget(label, 0, Qt::AlignTop);
    const CustomerAddressData &a = m_bill.selectAddr;
    QWidget *text = nullptr;
    // A shipped bill gets the text widget even with an empty address. In the other cases an empty
    // address leaves text null, and valueButton below is told that there is no value.
    if (!addressEmpty(a) || shipped()) {
        SuperRichText::Options o;
        o.style.size = s.value.size;
        o.style.color = s.value.color;
        o.maxLines = s.addressLines;
        o.overflow = TextOverflow::Ellipsis;
        auto *rich = new SuperRichText({}, addressText(a), o);
        rich->setObjectName(QStringLiteral("addressText"));
        rich->setMinimumWidth(s.addressMinWidth);
        rich->setMaximumWidth(s.addressMaxWidth);
        // The text lies inside the button; without this it would take the mouse events itself and
        // a click on the address would not reach the button.
        rich->setAttribute(Qt::WA_TransparentForMouseEvents);
        text = rich;
    }
    m_value = bill_footer::valueButton(
        {}, !text, s.value, false, [this] { tap(); }, text);
    // 12 more than the text's own limit: 362 against 350.
    m_value->setMaximumWidth(s.addressMaxWidth + 12);
    m_row->addWidget(m_value, 0, Qt::AlignLeft | Qt::AlignTop);
    m_row->addStretch(1);
}

void CustomerAddressWidget::sendAddress()
{
    // Only a saved, placed bill is told; a draft carries the address with its next save. An
    // empty address has no id to tell.
    if (m_bill.status > 0 && m_bill.id > 0 && m_bill.selectAddr.id)
        BM::modifyTpAddress(m_bill.id, *m_bill.selectAddr.id); // not awaited
}

// Runs in up to two waits: the confirmation for a shipped bill, then the choice of an address.
// After each one both the widget and the bill are tested, because the steps that follow use both.
QCoro::Task<void> CustomerAddressWidget::tap()
{
    if (m_busy)
        co_return;
    const Alive alive = m_life.watch();
    const Alive billAlive = m_bill.alive();
    // Covers every way out of the coroutine, the early returns included. It takes alive as well,
    // since the flag belongs to a widget that may be gone by then.
    const BusyScope busy(m_busy, alive);
    // The goods are on their way to the address the bill has: a change is asked about first.
    if (shipped() && m_bill.customer.id) {
        const bool change = co_await showConfirmDialog(tt(QStringLiteral("已发货，确认修改收货地址码？")));
        if (!alive || !billAlive || !change)
            co_return;
    }
    delivery::AddressChoice choice;
    choice.noAddressQuestion = m_bill.customer.name.value_or(QString()) +
                               tt(QStringLiteral("没有地址，是否立即添加一个")) + QStringLiteral("？");
    choice.editorHeight = 420;
    // The callback lets the address shown here be redrawn while the choice is still going on; the
    // result says whether anything changed in the end.
    const bool changed = co_await delivery::chooseAddress(m_bill, alive, choice, [this] { redraw(); });
    if (!alive || !billAlive || !changed)
        co_return;
    // Comes after the choice because it reads the id from m_bill.selectAddr, not from an argument.
    sendAddress();
    redraw();
}

// --- courier number ----------------------------------------------------------------------------

BillCourierWidget::BillCourierWidget(BM &bill, BillFooterProvider &footer, QWidget *parent)
    : QWidget(parent), m_bill(bill), m_footer(footer)
{
    setObjectName(QStringLiteral("BillCourierWidget"));
    m_row = bill_footer::widgetRow(this, FooterInfoStyle::current().rowSpacing);
    redraw();
}

// Worked out from the bill at each call, so a changed status counts without any update here.
bool BillCourierWidget::locked() const
{
    return !bill_footer::editableHead(m_bill);
}

void BillCourierWidget::redraw()
{
    // The old tracking button leaves with the row's other items in textField(). Clearing the
    // pointer first keeps trackButton() at null when the field is hidden or the number is empty.
    m_track = nullptr;
    m_value = textField(this, m_row, tt(QStringLiteral("快递单号")), m_bill.courierNo, locked(), [this] { input(); });
    if (!m_value)
        return;
    const FooterInfoStyle s = FooterInfoStyle::current();
    if (!m_bill.courierNo.isEmpty()) {
        ExIconButton::Params p;
        p.icon = kTrackGlyph;
        p.iconColor = s.track;
        p.iconSize = 18;
        p.infoStyle = ButtonInfoStyle::RIT;
        auto *label = plainLabel(tt(QStringLiteral("物流\n跟踪")), s.trackTextSize, s.track);
        p.text = label;
        // Tracking works on read-only bills too.
        p.onPressed = [this] { track(); };
        m_track = new ExIconButton(p);
        m_track->setObjectName(QStringLiteral("courierTrack"));
        m_row->addWidget(m_track);
    }
    m_row->addStretch(1);
}

QCoro::Task<void> BillCourierWidget::input()
{
    // The lock is tested again at the tap, because the bill's status may have changed since the
    // row was drawn.
    if (m_busy || locked())
        co_return;
    InputDialogArgs args;
    args.iniValue = m_bill.courierNo;
    args.maxLength = kMaxLength;
    // Letters, digits and signs, as on a keyboard for e-mail addresses.
    args.keyboardType = KeyboardType::text();
    const std::optional<QString> text =
        co_await askBillText(m_busy, m_life.watch(), m_bill.alive(), tt(QStringLiteral("输入快递单号")), args);
    // Only a missing value stops here. An empty string goes on, clears the number and so removes
    // the tracking button at the redraw.
    if (!text)
        co_return;
    {
        // The inner block ends the edit before the row is redrawn.
        const BillEdit edit(&m_bill);
        m_bill.courierNo = *text;
    }
    redraw();
}

QCoro::Task<void> BillCourierWidget::track()
{
    // Does not ask locked(), unlike input(): a number is all that tracking needs.
    if (m_busy || m_bill.courierNo.isEmpty())
        co_return;
    const Alive alive = m_life.watch();
    m_busy = true;
    std::optional<LogisticsData> record = co_await delivery::trackCourier(m_bill);
    // Tested before m_busy is reset, since the flag is gone together with the widget.
    if (!alive)
        co_return;
    m_busy = false;
    // No record: the request has told the user why; nothing opens.
    if (!record)
        co_return;
    redraw();
    // The delivery company beside this widget shows the new name; the host may build its footer
    // anew, so nothing of this widget is used after it.
    m_footer.refresh();
    // record belongs to the coroutine's frame, not to the widget, so it is still valid if the
    // refresh has destroyed the widget.
    delivery::openCourierPage(std::move(*record));
}

// --- delivery company --------------------------------------------------------------------------

BillDeliveryWidget::BillDeliveryWidget(BM &bill, BillFooterProvider &, QWidget *parent) : QWidget(parent), m_bill(bill)
{
    setObjectName(QStringLiteral("BillDeliveryWidget"));
    m_row = bill_footer::widgetRow(this, FooterInfoStyle::current().rowSpacing);
    redraw();
}

bool BillDeliveryWidget::locked() const
{
    return !bill_footer::editableHead(m_bill);
}

void BillDeliveryWidget::redraw()
{
    m_value =
        textField(this, m_row, tt(QStringLiteral("物流公司")), m_bill.deliveryName, locked(), [this] { input(); });
    // m_value is null when textField() has hidden the row, which then needs no stretch.
    if (m_value)
        m_row->addStretch(1);
}

QCoro::Task<void> BillDeliveryWidget::input()
{
    if (m_busy || locked())
        co_return;
    InputDialogArgs args;
    args.iniValue = m_bill.deliveryName;
    // Sets no length limit of its own, unlike the courier number. m_busy is set and released
    // inside askBillText().
    const std::optional<QString> text =
        co_await askBillText(m_busy, m_life.watch(), m_bill.alive(), tt(QStringLiteral("输入物流公司名称")), args);
    if (!text)
        co_return;
    {
        const BillEdit edit(&m_bill);
        m_bill.deliveryName = *text;
    }
    // Reached only with an entered text, so a cancelled dialog leaves the stored name as it was.
    // An empty text is stored as well.
    Prefs::getInstance().putString(QStringLiteral("deliveryName"), *text);
    redraw();
}

// --- invoice state -----------------------------------------------------------------------------

BillInvoiceWidget::BillInvoiceWidget(BM &bill, BillFooterProvider &, QWidget *parent) : QWidget(parent), m_bill(bill)
{
    setObjectName(QStringLiteral("BillInvoiceWidget"));
    m_row = bill_footer::widgetRow(this, FooterInfoStyle::current().rowSpacing);
    redraw();
}

void BillInvoiceWidget::redraw()
{
    retireLayoutItems(m_row);
    m_row->addWidget(bill_footer::fieldLabel(tt(QStringLiteral("开票状态")) + tt(QStringLiteral("："))));
    // Never locked: a saved bill's invoice state changes too.
    m_value = bill_footer::valueButton(bill_footer::invoiceText(m_bill.invoice),
                                       bill_footer::invoiceText(m_bill.invoice).isEmpty(), TST::smallPrimaryBold(),
                                       false, [this] { choose(); });
    m_row->addWidget(m_value);
    m_row->addStretch(1);
}

QCoro::Task<void> BillInvoiceWidget::choose()
{
    if (m_busy)
        co_return;
    const Alive alive = m_life.watch();
    const Alive billAlive = m_bill.alive();
    m_busy = true;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("invoiceChoice"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(15, 10, 15, 10);
    const QString gap(4, QLatin1Char(' '));
    CheckBoxList::Params p;
    // An entry's position is the state it stands for: picking the second one stores 1, which
    // invoiceText() shows with the same wording.
    p.items = {tt(QStringLiteral("未开票")) + gap, tt(QStringLiteral("已开票")) + gap, tt(QStringLiteral("无需票"))};
    // A bill without a state starts at entry 0, but its own value stays unset until the user picks
    // something.
    p.initialIndex = int(m_bill.invoice.value_or(0));
    p.textStyle = TextStyle{13.6, QFont::Normal, currentTheme().page.text};
    // Becomes null by itself when the content is destroyed, so the handler below can tell that the
    // dialog's content is gone. It also captures the bill directly instead of this.
    QPointer<QWidget> holder(content);
    // The dialog may outlive this widget (a footer rebuilt meanwhile), not the bill.
    p.onChanged = [bill = &m_bill, holder, billAlive](const QList<int> &chosen) {
        // Taking the tick away can leave nothing chosen; the dialog then stays open and the bill
        // keeps its state.
        if (chosen.isEmpty() || !holder || !billAlive)
            return;
        // Stored before the dialog closes, so the waiting coroutine finds the new state in the
        // bill when it redraws.
        bill->setInvoice(chosen.first());
        popDialog(holder, true);
    };
    auto *list = new CheckBoxList(p);
    list->setObjectName(QStringLiteral("invoiceList"));
    column->addWidget(list);
    ScaffoldDialogArgs args;
    args.title = tt(QStringLiteral("开票状态"));
    args.height = 120;
    // Only the handler's popDialog gives true here. An invalid QVariant reads as false, so the row
    // is not redrawn for it.
    const QVariant result = co_await showScaffoldDialog(content, args);
    if (!alive)
        co_return;
    m_busy = false;
    if (result.toBool())
        redraw();
}

// --- attachments -------------------------------------------------------------------------------

BillAttachWidget::BillAttachWidget(BM &bill, BillFooterProvider &, QWidget *parent) : QWidget(parent), m_bill(bill)
{
    setObjectName(QStringLiteral("BillAttachWidget"));
    // Decided once: a later change of status neither locks nor frees this row until the widget is
    // built anew.
    const bool editable = bill_footer::editableHead(m_bill);
    auto *row = bill_footer::widgetRow(this, FooterInfoStyle::current().rowSpacing);
    // With nothing to show and nothing to add, the row stays empty and imageList() returns null,
    // so callers must test it.
    if (!editable && m_bill.imageFiles.isEmpty()) {
        setVisible(false);
        return;
    }
    row->addWidget(bill_footer::fieldLabel(tt(QStringLiteral("单据附件")) + tt(QStringLiteral("："))));
    SelectImageList::Params p;
    // The list widget keeps working on this address, so the bill must outlive it.
    p.imgList = &m_bill.imageFiles; // the bill's own list, changed in place
    p.size = kThumbSize;
    p.maxCount = kMaxCount;
    p.readOnly = !editable;
    p.margin = QMargins(2, 2, 2, 2);
    // The list is the bill's own: its screens hear of each change as of any other edit.
    p.onChanged = [bill = &m_bill] { const BillEdit edit(bill); };
    m_images = new SelectImageList(p);
    m_images->setObjectName(QStringLiteral("attachImages"));
    row->addWidget(m_images, 1);
}

// --- other information -------------------------------------------------------------------------

BillOtherInfoWidget::BillOtherInfoWidget(BM &bill, BillFooterProvider &, QWidget *parent)
    : QWidget(parent), m_bill(bill)
{
    // Adds a text for each value the bill has and skips the empty ones, so the number of items
    // differs from bill to bill. The values are read only now; later changes of the bill do not
    // show.
    setObjectName(QStringLiteral("BillOtherInfoWidget"));
    const FooterInfoStyle s = FooterInfoStyle::current();
    m_row = bill_footer::widgetRow(this, s.infoSpacing);
    auto text = [&](const QString &t) {
        auto *l = plainLabel(t, s.small.size, s.small.color, s.small.weight);
        l->setObjectName(QStringLiteral("otherInfoText"));
        m_row->addWidget(l);
    };
    const QString colon = tt(QStringLiteral("："));
    // The names of the type's first and second action, put before the person and time of that step
    // further down.
    const QString name1 = BS::getActionName(m_bill.typeId, 1);
    const QString name2 = BS::getActionName(m_bill.typeId, 2);
    // Maker and creation time show only for a bill with an id.
    if (m_bill.id > 0) {
        text(tt(QStringLiteral("制单人")) + colon + m_bill.makerName);
        if (!m_bill.createTime.isEmpty()) {
            // These are not opposites: a negative status is neither, so its title keeps the normal
            // colour and its time cannot be edited.
            const bool saved = m_bill.status > 0;
            const bool draft = m_bill.status == 0;
            DateTimeEditor::Params p;
            p.title = plainLabel(tt(QStringLiteral("创建时间")) + QStringLiteral(":"), s.small.size,
                                 saved ? s.secondary : s.small.color);
            const Result<std::optional<QDateTime>> read = strToTime(m_bill.createTime);
            // Two tests: the first for a text that could not be read, the second for a reading
            // that holds no time. In both cases the editor gets no value from the bill.
            if (read && *read)
                p.value = **read;
            p.enabled = draft;
            p.height = 24;
            p.style = s.small;
            // Writes the moment back as text, in the form timeToDateTime gives. The edit lasts
            // until the handler returns, so the new value is in place when it ends.
            p.onChange = [this](const QDateTime &moment) {
                const BillEdit edit(&m_bill);
                m_bill.createTime = timeToDateTime(moment);
            };
            m_createTime = new DateTimeEditor(p);
            m_createTime->setObjectName(QStringLiteral("otherInfoCreateTime"));
            m_row->addWidget(m_createTime);
        }
    }
    if (!m_bill.accountName.isEmpty())
        text(name1 + QLatin1Char(' ') + tt(QStringLiteral("人")) + colon + m_bill.accountName);
    if (!m_bill.accountTime.isEmpty())
        text(name1 + QLatin1Char(' ') + tt(QStringLiteral("时间")) + colon + shownTime(m_bill.accountTime));
    // The time decides for both texts: without it the name is left out too, whereas the first
    // action's name and time are tested one by one.
    if (!m_bill.sendTime.isEmpty()) {
        text(name2 + QLatin1Char(' ') + tt(QStringLiteral("人")) + colon + m_bill.sendName);
        text(name2 + QLatin1Char(' ') + tt(QStringLiteral("时间")) + colon + shownTime(m_bill.sendTime));
    }
    if (m_bill.printCount != 0)
        text(tt(QStringLiteral("打印次数")) + colon + toIntStr(m_bill.printCount));
    m_row->addStretch(1);
}

// Reads the row back in layout order instead of keeping a list. The creation-time editor is no
// label, so its title stands in for it.
QStringList BillOtherInfoWidget::texts() const
{
    QStringList out;
    for (int i = 0; i < m_row->count(); ++i) {
        // Null for the stretch at the end of the row. m_createTime is null as well when no editor
        // was made, so the test below also asks that it is set; otherwise the stretch would be
        // listed as a creation time.
        QWidget *w = m_row->itemAt(i)->widget();
        if (auto *l = qobject_cast<QLabel *>(w))
            out << l->text();
        else if (w == m_createTime && m_createTime)
            out << tt(QStringLiteral("创建时间"));
    }
    return out;
}
