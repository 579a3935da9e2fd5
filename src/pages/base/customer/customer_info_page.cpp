/*
 * Shows one customer's record for changing, or a form for a new customer. Widgets are built from
 * CustInfoModel and write typed text straight back into it; choices made in dialogs change the
 * model and then call redraw(). m_customerId tells a stored customer from a new one, which decides
 * whether an edited address is read back from the server or kept in the model until the save.
 * Actions that wait for a dialog share m_busy so that they do not overlap, and test a QPointer
 * after the wait. save() sends the model and hands the saved record to closeSaved().
 */
#include "pages/base/customer/customer_info_page.h"

#include "entity/base/owner_entity.h"
#include "model/cust_address_model.h"
#include "model/cust_info_model.h"
#include "model/firm.h"
#include "pages/base/customer/batch_edit_customer_page.h"
#include "pages/base/customer/info_address_page.h"
#include "pages/base/customer/points_list_page.h"
#include "platform/file_opener.h"
#include "util/env.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/field_card.h"
#include "widgets/card/grey_divider.h"
#include "widgets/card/label_card.h"
#include "widgets/date/date_selector.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/select_dialogs.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/list/value_sheet.h"
#include "widgets/media/select_image.h"
#include "widgets/route/bill_form_args.h"
#include "widgets/screen/page_parts.h"
#include "widgets/switch/status_bar.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/total_text.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Shared by the field rows so that their values line up; the settlement row has a wider title of
// its own.
constexpr int kTitleWidth = 90;
constexpr int kPasteGlyph = 0xE14F;
constexpr int kCallGlyph = 0xE0B0;
constexpr int kMapGlyph = 0xE55F;
// pickBirthday() both reads and writes the model's birthday in this form. With a different format
// on one side, a picked date would not be recognised when the picker is opened again.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

QLabel *fieldTitle(const QString &text)
{
    return plainLabel(text, 14.2, currentTheme().page.text);
}

GreyDivider *band(const QString &title)
{
    GreyDivider::Params p;
    p.title = title;
    p.padding = QMargins(15, 8, 15, 8);
    return new GreyDivider(std::move(p));
}

ExIconButton *glyphButton(int glyph, const QString &tooltip, const QString &name, std::function<void()> onPressed)
{
    ExIconButton::Params p;
    p.icon = glyph;
    p.iconSize = 20;
    p.color = currentTheme().general.primary;
    p.tooltip = tooltip;
    p.onPressed = std::move(onPressed);
    auto *button = new ExIconButton(std::move(p));
    button->setObjectName(name);
    return button;
}

QLabel *suffixLabel(const QString &text)
{
    QLabel *l = plainLabel(text, 14.2, currentTheme().page.text);
    l->setContentsMargins(6, 0, 0, 0);
    return l;
}

// Read from the firm's settings at each call, so a rebuilt form uses the present number of
// decimals.
int totalDecimals()
{
    return int(Firm::cfg().decimalTotal);
}

int discountDecimals()
{
    return int(Firm::cfg().decimalDiscount);
}

} // namespace

Result<CustomerInfoPage::Args> CustomerInfoPage::Args::fromVariant(const QVariant &arguments)
{
    return readArgs(arguments, QStringLiteral("customer"), &Args::customer);
}

CustomerInfoPage::CustomerInfoPage(const Args &args) : m_args(args), m_model(std::make_unique<CustInfoModel>())
{
    setObjectName(QStringLiteral("CustomerInfoPage"));
    // Without a customer in the arguments m_customerId stays empty, which marks the form as one
    // for a new customer.
    if (m_args.customer)
        m_customerId = m_args.customer->id.optional();
    presetModel(*m_model, m_args, !m_args.customer);
}

// Defined here, where CustInfoModel is a complete type, because the unique_ptr needs that to
// delete it.
CustomerInfoPage::~CustomerInfoPage() = default;

QWidget *CustomerInfoPage::title()
{
    return centredTitle(tt(QStringLiteral("客户详情")));
}

// Fills the model first and draws it afterwards. The order matters: initialName is set after the
// copy, so it replaces the record's name, and the focus is set after redraw(), because
// buildBasicRows() makes the field that m_name points to.
QCoro::Task<void> CustomerInfoPage::loadData()
{
    const QPointer<CustomerInfoPage> self(this);
    if (m_args.customer) {
        co_await m_model->copyCustomerInfo(m_args.customer);
        if (!self)
            co_return;
        // A level the firm no longer lists is shown by the record's name and kept by the save.
        if (!m_model->priceLevel)
            m_unlistedLevelName = m_args.customer->levelName.value_or(QString());
    }
    if (!m_args.initialName.isEmpty())
        m_model->nameText = m_args.initialName;
    // From here on onShow() may focus the name field as well; before this the form is still
    // waiting for its data.
    m_loaded = true;
    redraw();
    if (!m_args.customer && m_name)
        m_name->focusField();
}

void CustomerInfoPage::onShow()
{
    // A new customer is typed from its name on.
    if (!m_args.customer && m_loaded && m_name)
        m_name->focusField();
}

// Rebuilds the body after a change and keeps the user's place in a long form. A scroll bar clamps
// a value to its range, so setting 300 before the new body has its height could end at 0. The page
// is the timer's context, so closing it drops the pending call.
void CustomerInfoPage::redraw()
{
    QScrollBar *bar = scrollController->scrollArea()->verticalScrollBar();
    const int top = bar->value();
    rebuild();
    // The new body is laid out on the next turn; the position is kept once it can be.
    QTimer::singleShot(0, this, [this, top] { scrollController->scrollArea()->verticalScrollBar()->setValue(top); });
}

// Takes the focus from a field of this page and gives it to the page itself, so that no editor
// here goes on receiving keys while the form is filled in or another page opens. A focused widget
// outside the page is not cleared.
void CustomerInfoPage::dropFocus()
{
    if (QWidget *w = QApplication::focusWidget(); w && isAncestorOf(w))
        w->clearFocus();
    setFocus(Qt::OtherFocusReason);
}

// One bill or one receipt is enough, and missing totals count as none. The answer decides which of
// its two forms buildDebtRow() takes.
bool CustomerInfoPage::hasBills() const
{
    const std::optional<AcntTotalData> &t = m_model->accountTotal;
    return t && (t->billCount >= 1 || t->acntCount >= 1);
}

QWidget *CustomerInfoPage::buildBody()
{
    // The old button belongs to the body being replaced; buildBasicRows() points this at the new
    // one.
    m_callButton.clear();
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(band(tt(QStringLiteral("基本信息"))));
    column->addWidget(buildBasicRows());
    column->addWidget(band(tt(QStringLiteral("其他信息"))));
    column->addWidget(buildOtherRows());
    column->addWidget(buildAddressRows());
    column->addSpacing(80);
    column->addStretch(1);
    return body;
}

// The widgets made here keep pointers into the model, for the picture as well as for the texts, so
// the model object must stay in place for as long as they exist.
QWidget *CustomerInfoPage::buildBasicRows()
{
    CustInfoModel &m = *m_model;
    QList<QWidget *> rows;
    const auto divider = [&rows] { rows << makeDivider(Qt::Horizontal); };

    SelectImage::Params ip;
    ip.imgData = &m.image;
    ip.title = fieldTitle(tt(QStringLiteral("客户头像")));
    ip.titleWidth = kTitleWidth;
    ip.width = 60;
    ip.height = 60;
    ip.showDelete = true;
    ip.fileName = m.nameText;
    auto *avatar = new SelectImage(std::move(ip));
    avatar->setObjectName(QStringLiteral("customerAvatar"));
    rows << avatar;
    divider();

    const auto textRow = [&](const QString &title, QString *value, int maxLength, const QString &name,
                             KeyboardType keyboard = KeyboardType::text()) {
        // Returns the parameters and not a finished widget, so that a row can still add a suffix,
        // a hint or another callback before its editor is made.
        ItemEditor::Params p;
        p.title = fieldTitle(title);
        p.titleWidth = kTitleWidth;
        p.iniValue = *value;
        p.maxLength = maxLength;
        p.keyboardType = keyboard;
        // value points at a field of the model and not at a local variable, so the callback stays
        // valid after this method has returned.
        p.onChanged = [value](const QString &text) { *value = text; };
        return p;
    };

    {
        ItemEditor::Params p = textRow(tt(QStringLiteral("客户名称")), &m.nameText, kMaxName, {});
        p.suffix = glyphButton(kPasteGlyph, tt(QStringLiteral("可先在微信等复制客户信息，点此处粘贴引入")),
                               QStringLiteral("customerPaste"), [this] { pasteToFill(); });
        auto *item = new ItemEditor(std::move(p));
        item->setObjectName(QStringLiteral("customerName"));
        // Kept for setting the focus later: loadData(), onShow() and clearForNext() put the cursor
        // into this field.
        m_name = item->editor();
        rows << item;
        divider();
    }
    {
        ItemEditor::Params p = textRow(tt(QStringLiteral("电话")), &m.telText, kMaxTel, {}, KeyboardType::number());
        auto *call = glyphButton(kCallGlyph, QString(), QStringLiteral("customerCall"),
                                 [this] { callPhone(m_model->telText.trimmed()); });
        // Shown when there is a number to call; spaces alone do not count. The same test is
        // repeated in onChanged below, since typing does not rebuild the form.
        call->setVisible(!m.telText.trimmed().isEmpty());
        m_callButton = call;
        p.suffix = call;
        // Replaces the callback that textRow() has set, so it must store the text itself besides
        // switching the button.
        p.onChanged = [this](const QString &text) {
            m_model->telText = text;
            if (m_callButton)
                m_callButton->setVisible(!text.trimmed().isEmpty());
        };
        auto *item = new ItemEditor(std::move(p));
        item->setObjectName(QStringLiteral("customerTel"));
        m_tel = item->editor();
        rows << item;
        divider();
    }
    {
        auto *item = new ItemEditor(textRow(tt(QStringLiteral("电子邮箱")), &m.emailText, kMaxEmail, {}));
        item->setObjectName(QStringLiteral("customerEmail"));
        rows << item;
        divider();
    }
    rows << buildDebtRow();
    divider();

    {
        // Missing totals are replaced by a default record, so the row still has numbers to show.
        const AcntTotalData total = m.accountTotal.value_or(AcntTotalData{});
        ClickItem::Params p;
        p.title = tt(QStringLiteral("交易信息"));
        p.titleWidth = kTitleWidth;
        // The values follow the order of the placeholders: number of bills, their total, number of
        // receipts, their total.
        p.value = ttArgs(QStringLiteral("交易%s单%s，收款%s笔%s"),
                         {QString::number(total.billCount), roundToTotal(NumArg(total.billTotal)),
                          QString::number(total.acntCount), roundToTotal(NumArg(total.acntTotal))});
        p.onTap = [this] { showStatement(); };
        auto *item = new ClickItem(std::move(p));
        item->setObjectName(QStringLiteral("customerTrade"));
        rows << item;
        divider();
    }
    {
        ClickItem::Params p;
        p.title = tt(QStringLiteral("报价类型"));
        p.titleWidth = kTitleWidth;
        // A level object wins over the fallback name, so once changeLevel() has set one,
        // m_unlistedLevelName is no longer shown.
        p.value = m.priceLevel ? m.priceLevel->name.get() : m_unlistedLevelName;
        p.onTap = [this] { changeLevel(); };
        auto *item = new ClickItem(std::move(p));
        item->setObjectName(QStringLiteral("customerLevel"));
        rows << item;
        divider();
    }
    {
        ItemEditor::Params p =
            textRow(tt(QStringLiteral("享受折扣")), &m.discountText, kMaxDiscount, {}, KeyboardType::number(true));
        p.hint = tt(QStringLiteral("留空即不打折，输入0.85即85折"));
        p.decimal = discountDecimals();
        p.suffix = suffixLabel(tt(QStringLiteral("折")));
        auto *item = new ItemEditor(std::move(p));
        item->setObjectName(QStringLiteral("customerDiscount"));
        rows << item;
    }
    return FieldCard::column(rows);
}

// Takes one of two forms. Without bills and receipts the opening debt can still be typed;
// otherwise the row shows the debt as a total with a button to collect it. A customer with 0 bills
// but 1 receipt already gets the second form.
QWidget *CustomerInfoPage::buildDebtRow()
{
    CustInfoModel &m = *m_model;
    if (!hasBills()) {
        ItemEditor::Params p;
        p.title = fieldTitle(tt(QStringLiteral("期初欠款")));
        p.titleWidth = kTitleWidth;
        p.iniValue = m.iniDebtText;
        p.keyboardType = KeyboardType::number(true, true);
        p.decimal = totalDecimals();
        p.onChanged = [this](const QString &text) { m_model->iniDebtText = text; };
        auto *item = new ItemEditor(std::move(p));
        item->setObjectName(QStringLiteral("customerIniDebt"));
        return item;
    }
    TotalText::Params tp;
    // The total comes from the record the page was opened with and not from the model, so edits
    // made on this page do not change it.
    tp.total = m_args.customer ? m_args.customer->debt.value_or(0.0) : 0.0;
    tp.showCurrency = false;
    tp.totalStyle = TextStyle{14.2, QFont::Bold, currentTheme().page.text};
    auto *debt = new TotalText(std::move(tp));
    debt->setObjectName(QStringLiteral("customerDebtTotal"));

    ExButton::Params bp;
    bp.text = tt(QStringLiteral("去收款"));
    bp.style = TextStyle{13, QFont::Normal, currentTheme().general.primary};
    bp.borderColor = currentTheme().general.primary;
    bp.padding = QMargins(10, 4, 10, 4);
    bp.height = 30;
    bp.onPressed = [this] { goReceipt(); };
    auto *receipt = new ExButton(std::move(bp));
    receipt->setObjectName(QStringLiteral("customerReceipt"));
    receipt->setFixedHeight(30);

    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("customerDebt"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *titleBox = fieldTitle(tt(QStringLiteral("累计欠款")));
    titleBox->setFixedWidth(kTitleWidth);
    layout->addWidget(titleBox);
    layout->addWidget(debt, 1);
    layout->addWidget(receipt);
    // Keeps this row, laid out by hand, at least as high as a ClickItem row.
    row->setMinimumHeight(ClickItem::kDefaultHeight);
    return row;
}

QWidget *CustomerInfoPage::buildOtherRows()
{
    CustInfoModel &m = *m_model;
    QList<QWidget *> rows;
    const auto divider = [&rows] { rows << makeDivider(Qt::Horizontal); };
    // Adds a row that shows a value and runs onTap. It leaves the divider to the caller, which is
    // how the last row of the card goes without one.
    const auto tapRow = [&](const QString &title, const QString &value, const QString &name,
                            std::function<void()> onTap) {
        ClickItem::Params p;
        p.title = title;
        p.titleWidth = kTitleWidth;
        p.value = value;
        p.onTap = std::move(onTap);
        auto *item = new ClickItem(std::move(p));
        item->setObjectName(name);
        rows << item;
    };

    {
        ItemEditor::Params p;
        p.title = fieldTitle(tt(QStringLiteral("备注")));
        p.titleWidth = kTitleWidth;
        p.iniValue = m.commentText;
        p.maxLength = kMaxComment;
        p.onChanged = [this](const QString &text) { m_model->commentText = text; };
        auto *item = new ItemEditor(std::move(p));
        item->setObjectName(QStringLiteral("customerComment"));
        rows << item;
        divider();
    }
    // Without an id the row is left out altogether, so the callback can read *m_customerId without
    // a test of its own.
    if (m_customerId) {
        tapRow(tt(QStringLiteral("积分")), toIntStr(NumArg(m.points)), QStringLiteral("customerPoints"), [this] {
            Routes::inst().to<PointsListPage>({.tpId = *m_customerId}); // not awaited
        });
        divider();
    }
    {
        auto *labels = new QWidget;
        labels->setObjectName(QStringLiteral("customerLabels"));
        auto *column = new QVBoxLayout(labels);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        ClickItem::Params p;
        p.title = tt(QStringLiteral("客户属性"));
        p.titleWidth = kTitleWidth;
        p.value = QString();
        p.onTap = [this] { pickLabels(); };
        auto *item = new ClickItem(std::move(p));
        item->setObjectName(QStringLiteral("customerLabelRow"));
        column->addWidget(item);
        // A tap on the chips opens the chooser as the row does.
        if (!m.labelList.isEmpty())
            column->addWidget(labelChips(m.labelList, currentTheme().general.primary, 8,
                                         QStringLiteral("customerLabelChips"), QStringLiteral("customerLabelChip"),
                                         [this] { pickLabels(); }));
        rows << labels;
        divider();
    }
    {
        QString shown;
        if (!m.birthday.isEmpty()) {
            // A birthday that cannot be read as a date is shown as it is stored, instead of
            // leaving the row blank.
            const Result<QString> date = timeStrToDate(m.birthday);
            shown = date ? *date : m.birthday;
        }
        tapRow(tt(QStringLiteral("生日")), shown, QStringLiteral("customerBirthday"), [this] { pickBirthday(); });
        divider();
    }
    {
        ItemEditor::Params p;
        p.title = fieldTitle(tt(QStringLiteral("结算期限")));
        // The caption is kept on one line: the title column is as wide as it.
        p.subTitle = plainLabel(tt(QStringLiteral("多少天内需要结清未付款单据")), 11, currentTheme().page.secondaryText);
        p.titleWidth = 160;
        p.iniValue = m.settleDaysText;
        p.maxLength = kMaxSettleDays;
        p.keyboardType = KeyboardType::number();
        p.hint = tt(QStringLiteral("不限期"));
        p.suffix = suffixLabel(tt(QStringLiteral("天")));
        p.onChanged = [this](const QString &text) { m_model->settleDaysText = text; };
        auto *item = new ItemEditor(std::move(p));
        item->setObjectName(QStringLiteral("customerSettleDays"));
        rows << item;
        divider();
    }
    tapRow(tt(QStringLiteral("业务员")), m.ownerName, QStringLiteral("customerOwner"), [this] { pickOwner(); });
    divider();
    {
        StatusBar::Params sp;
        sp.title = fieldTitle(tt(QStringLiteral("状态")));
        sp.titleWidth = kTitleWidth;
        sp.captions = QStringList{QStringLiteral("停用"), QStringLiteral("启用")};
        sp.status = m.status;
        sp.onChanged = [this](bool on) { m_model->status = on; };
        auto *status = new StatusBar(std::move(sp));
        status->setObjectName(QStringLiteral("customerStatus"));
        rows << status;
    }
    return FieldCard::column(rows);
}

// The header with its add button is there for an empty list too; the card below it appears with
// the first address.
QWidget *CustomerInfoPage::buildAddressRows()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget;
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(15, 8, 10, 8);
    headerRow->addWidget(plainLabel(tt(QStringLiteral("客户收货地址")), 13, currentTheme().page.secondaryText), 1);
    ExButton::Params ap;
    ap.text = tt(QStringLiteral("添加"));
    ap.style = TextStyle{13, QFont::Normal, currentTheme().general.primary};
    ap.padding = QMargins(10, 4, 10, 4);
    ap.borderColor = currentTheme().general.primary;
    ap.onPressed = [this] { addAddress(); };
    auto *add = new ExButton(std::move(ap));
    add->setObjectName(QStringLiteral("customerAddAddress"));
    headerRow->addWidget(add);
    column->addWidget(header);

    if (!m_model->addrList.isEmpty()) {
        QList<QWidget *> rows;
        for (int i = 0; i < m_model->addrList.size(); ++i) {
            // Dividers go between the rows: 3 addresses get 2 of them.
            if (i > 0)
                rows << makeDivider(Qt::Horizontal);
            rows << buildAddressRow(i);
        }
        column->addWidget(FieldCard::column(rows));
    }
    return box;
}

// Builds the row for the address at index. The callbacks keep that index, so a change to addrList
// has to be followed by redraw(); otherwise a tap could reach a neighbouring address.
QWidget *CustomerInfoPage::buildAddressRow(int index)
{
    const CustomerAddressData &a = m_model->addrList.at(index);
    const PageStyle &st = currentTheme().page;
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(10, 8, 10, 8);
    // A copy for the callback of the map button. The reference a points into addrList, whose
    // entries can move or go while the row exists, so it must not be captured.
    const QString address = a.address.value_or(QString());
    row->addWidget(glyphButton(kMapGlyph, tt(QStringLiteral("打开地图导航")), QStringLiteral("customerAddressMap"),
                               [address] { FileOpener::instance().open(mapSearchUrl(address)); }));
    auto *texts = new QWidget;
    auto *textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(6, 0, 6, 0);
    textColumn->setSpacing(4);
    QLabel *who = plainLabel(a.linkman.value_or(QString()) + QLatin1Char(' ') + a.tel.value_or(QString()), 14.2,
                             st.text, QFont::Bold);
    who->setObjectName(QStringLiteral("customerAddressWho"));
    QLabel *where = plainLabel(address, 13, st.text);
    where->setObjectName(QStringLiteral("customerAddressText"));
    where->setWordWrap(true);
    textColumn->addWidget(who);
    textColumn->addWidget(where);
    row->addWidget(texts, 1);
    // The default address carries a tag in the place where the others have an arrow; the row
    // answers taps in both cases.
    if (a.defAddress.value_or(false)) {
        LabelCard::Params p;
        p.text = tt(QStringLiteral("默认"));
        p.fontSize = 11;
        p.padding = QMargins(5, 1, 5, 1);
        p.borderRadius = 4;
        p.color = currentTheme().general.primary;
        p.borderColor = currentTheme().general.primary;
        auto *tag = new LabelCard(std::move(p));
        tag->setObjectName(QStringLiteral("customerAddressDefault"));
        row->addWidget(tag);
    } else {
        ExIconButton::Params arrow;
        arrow.icon = ClickItem::kArrowGlyph;
        arrow.iconSize = ClickItem::kGlyphSize;
        arrow.color = st.secondaryText;
        row->addWidget(new ExIconButton(std::move(arrow)));
    }
    auto *button = new statepage::RowButton(content, st.rowOverlay);
    button->setObjectName(QStringLiteral("customerAddress"));
    // A tap edits and a long press offers deletion. Both methods check the index again and return
    // at once while another action is running.
    connect(button, &statepage::RowButton::clicked, this, [this, index] { editAddress(index); });
    connect(button, &statepage::RowButton::longPressed, this, [this, index] { askDeleteAddress(index); });
    return button;
}

// --- actions -------------------------------------------------------------------------------

void CustomerInfoPage::showStatement()
{
    // A new customer has no id to ask a statement for, so a toast answers the tap instead.
    if (!m_customerId) {
        uiToast(tt(QStringLiteral("目前无任何交易信息")));
        return;
    }
    openStatement(*m_customerId, m_model->nameText, 1);
}

void CustomerInfoPage::goReceipt()
{
    // Copied before the page is closed below, so that the form can be opened without reading a
    // member of a page that may be gone.
    const std::optional<qint64> id = m_customerId;
    if (!id)
        return;
    // Outside desktop mode the receipt opens as a named page on top of this one, with a map as its
    // arguments. In desktop mode this page closes first and the receipt opens through the form
    // routes. Both ways pass the same type and customer id, so a change to one belongs in the
    // other too.
    if (!ENV::desktopMode) {
        const QVariantMap arguments{{QStringLiteral("typeId"), 14}, {QStringLiteral("tpId"), *id}};
        Routes::inst().toNamed(QStringLiteral("BillInfoPage"), arguments); // not awaited
        return;
    }
    Routes::inst().back();
    GoBillFormArgs args;
    args.tpId = *id;
    FormRoutes::inst().goBillForm(14, std::move(args));
}

// Holds m_busy from the question through to the choice, so that no other guarded action starts in
// between. While the page lives, each way out has to release it, or save() and the other actions
// would stay blocked.
QCoro::Task<void> CustomerInfoPage::changeLevel()
{
    if (m_busy)
        co_return;
    const QPointer<CustomerInfoPage> self(this);
    m_busy = true;
    CustInfoModel &m = *m_model;
    // A system customer whose present level has type "R" needs a confirmation first; in other
    // cases the choice opens straight away.
    if (m.sys && m.priceLevel && m.priceLevel->type.get() == QStringLiteral("R")) {
        const bool go = co_await showConfirmDialog(tt(QStringLiteral("确认修改系统默认零售客户的报价类型？")));
        if (!self)
            co_return;
        if (!go) {
            m_busy = false;
            co_return;
        }
    }
    SelectPriceLevelArgs args;
    args.multiSelect = false;
    if (m.priceLevel)
        args.selectLevelList = {*m.priceLevel};
    const QList<PriceLevelData> picked = co_await selectPriceLevel(std::move(args));
    if (!self)
        co_return;
    // Released before the answer is examined, so the early return below needs no release of its
    // own.
    m_busy = false;
    if (picked.isEmpty())
        co_return;
    m_model->priceLevel = picked.first();
    redraw();
}

// Has names, telephone numbers and an address picked out of the copied text, shows them for
// confirmation and changes the model after a yes. Three cases end it with a toast before that: an
// empty clipboard, no result from the analysis, and a result whose three parts are all empty.
QCoro::Task<void> CustomerInfoPage::pasteToFill()
{
    if (m_busy)
        co_return;
    const QPointer<CustomerInfoPage> self(this);
    dropFocus();
    const QString text = QGuiApplication::clipboard() ? QGuiApplication::clipboard()->text() : QString();
    if (text.isEmpty()) {
        uiToast(tt(QStringLiteral("你没有复制任何地址信息，无法识别！")));
        co_return;
    }
    m_busy = true;
    const std::optional<AnalysisAddressData> found = co_await CustAddressModel::analysisAddress(text);
    if (!self)
        co_return;
    m_busy = false;
    if (!found) {
        uiToast(tt(QStringLiteral("信息识别失败！")));
        co_return;
    }
    // Several names go into the one field separated by commas, so "A" and "B" become "A,B"; a
    // missing list gives an empty text. Telephone numbers are treated the same way.
    const QString names = found->names.value_or(QList<QString>{}).join(QLatin1Char(',')).trimmed();
    const QString tels = found->tels.value_or(QList<QString>{}).join(QLatin1Char(',')).trimmed();
    const QString address = found->address.value_or(QString()).trimmed();
    if (names.isEmpty() && tels.isEmpty() && address.isEmpty()) {
        uiToast(tt(QStringLiteral("你没有粘贴有效的客户信息，无法识别")));
        co_return;
    }
    const QString colon = tt(QStringLiteral("："));
    const QString message = tt(QStringLiteral("你从其他地方复制了")) + QStringLiteral("【") + text +
                            QStringLiteral("】") + QLatin1Char('\n') + tt(QStringLiteral("已生成了如下信息：")) +
                            QStringLiteral("\n\n") + tt(QStringLiteral("客户名称")) + colon + names +
                            QLatin1Char('\n') + tt(QStringLiteral("电话")) + colon + tels + QLatin1Char('\n') +
                            tt(QStringLiteral("地址")) + colon + address + QStringLiteral("\n\n") +
                            tt(QStringLiteral("确认覆盖客户信息吗？"));
    ConfirmDialogArgs args;
    args.style = RichTextStyle{13, std::nullopt, std::nullopt};
    args.textAlign = Qt::AlignLeft;
    // Taken again for the second wait. Nothing between the release above and this line suspends
    // the coroutine, so no other action can slip in.
    m_busy = true;
    const bool go = co_await showConfirmDialog(message, std::move(args));
    if (!self)
        co_return;
    m_busy = false;
    if (!go)
        co_return;
    // Name and telephone replace what the form held, while the address is added to the list and
    // leaves the earlier ones alone. This changes the model; no request is sent here.
    m_model->nameText = names;
    m_model->telText = tels;
    CustomerAddressData a;
    // Stays empty for a new customer, who has no id yet.
    a.tpId = m_customerId;
    a.linkman = names;
    a.tel = tels;
    a.address = address;
    m_model->addrList.append(a);
    redraw();
}

QCoro::Task<void> CustomerInfoPage::pickLabels()
{
    if (m_busy)
        co_return;
    const QPointer<CustomerInfoPage> self(this);
    m_busy = true;
    auto picked = co_await chooseLabels(tt(QStringLiteral("客户属性")), m_model->labelList);
    if (!self)
        co_return;
    m_busy = false;
    // Leaving the chooser gives no value and keeps the labels. An empty list is a real answer and
    // is passed on to the model.
    if (!picked)
        co_return;
    m_model->setLabels(std::move(*picked));
    redraw();
}

QCoro::Task<void> CustomerInfoPage::pickBirthday()
{
    if (m_busy)
        co_return;
    const QPointer<CustomerInfoPage> self(this);
    std::optional<QDate> current;
    // A birthday that is empty or not in this format opens the picker without a current date.
    if (const QDate d = QDate::fromString(m_model->birthday, kDateFormat); d.isValid())
        current = d;
    m_busy = true;
    const std::optional<QDate> picked = co_await pickDate(current, QDate(1800, 1, 1), QDate(2200, 1, 1));
    if (!self)
        co_return;
    m_busy = false;
    if (!picked)
        co_return;
    m_model->birthday = picked->toString(kDateFormat);
    redraw();
}

void CustomerInfoPage::pickOwner()
{
    std::optional<OwnerData> current;
    // The model keeps the owner as a separate id and name, so an OwnerData is put together from
    // them to tell the sheet who is chosen now.
    if (m_model->ownerId) {
        OwnerData o;
        o.id = m_model->ownerId;
        o.name = m_model->ownerName;
        current = o;
    }
    const QPointer<CustomerInfoPage> self(this);
    // The callback may run after the page has closed, hence the QPointer instead of a captured
    // this.
    BatchEditTp::pickOwner(current, [self](const OwnerData &owner) {
        if (!self)
            return;
        // Id and name are replaced together, since the row shows the name while the id identifies
        // the owner; a missing name becomes an empty text.
        self->m_model->ownerId = owner.id;
        self->m_model->ownerName = owner.name.value_or(QString());
        self->redraw();
    });
}

// Needs a value in m_customerId, which is read here without a test. addAddress() and editAddress()
// call this from their branches for a stored customer.
QCoro::Task<void> CustomerInfoPage::reloadAddresses()
{
    const QPointer<CustomerInfoPage> self(this);
    std::optional<QList<CustomerAddressData>> list = co_await CustAddressModel::loadAddressList(*m_customerId);
    if (!self || !list)
        co_return; // a failed reading keeps the addresses shown
    m_model->setStoredAddresses(std::move(*list));
    redraw();
}

// Opens the address page and tells two endings apart. nullopt means that this page is gone and the
// caller must not touch a member; an invalid QVariant inside the optional means that the address
// page closed without an answer. m_busy is set here but not tested, so the callers test it first.
QCoro::Task<std::optional<QVariant>> CustomerInfoPage::openAddressPage(CustomerAddressData address)
{
    dropFocus();
    const QPointer<CustomerInfoPage> self(this);
    InfoAddressPage::Args args;
    args.address = std::move(address);
    args.tpId = m_customerId;
    m_busy = true;
    const QVariant answer = co_await Routes::inst().to<InfoAddressPage>(std::move(args));
    if (!self)
        co_return std::nullopt;
    m_busy = false;
    co_return answer;
}

QCoro::Task<void> CustomerInfoPage::addAddress()
{
    if (m_busy)
        co_return;
    CustomerAddressData fresh;
    fresh.tpId = m_customerId;
    const std::optional<QVariant> closed = co_await openAddressPage(std::move(fresh));
    if (!closed)
        co_return;
    const QVariant &answer = *closed;
    // For a stored customer the list is read again instead of being appended to, so it shows what
    // the server holds. Closing without an answer costs no request.
    if (m_customerId) {
        if (answer.isValid() && m_args.customer)
            co_await reloadAddresses();
        co_return;
    }
    // A customer not stored yet keeps the address the page closes with until its own save.
    if (const std::optional<CustomerAddressData> a = routeResult<CustomerAddressData>(answer)) {
        m_model->addrList.append(*a);
        redraw();
    }
}

QCoro::Task<void> CustomerInfoPage::editAddress(int index)
{
    // The index was taken when the row was built, so its range is checked before at() is called,
    // which requires a valid position.
    if (m_busy || index < 0 || index >= m_model->addrList.size())
        co_return;
    // The address is copied into a by-value parameter, so the address page works on a copy and an
    // abandoned edit leaves the list as it was.
    const std::optional<QVariant> closed = co_await openAddressPage(m_model->addrList.at(index));
    if (!closed)
        co_return;
    const QVariant &answer = *closed;
    if (m_customerId) {
        // The page stored the change and answers the id: the list is read again as it stands.
        if (answer.isValid())
            co_await reloadAddresses();
        co_return;
    }
    // The list may have changed meanwhile only through this page, which was waiting.
    const std::optional<CustomerAddressData> changed = routeResult<CustomerAddressData>(answer);
    if (!changed || index >= m_model->addrList.size())
        co_return;
    m_model->addrList[index] = *changed;
    redraw();
}

QCoro::Task<void> CustomerInfoPage::askDeleteAddress(int index)
{
    if (m_busy || index < 0 || index >= m_model->addrList.size())
        co_return;
    // Deleting an address changes the partner: it needs the same right as its other changes.
    if (!Firm::data.modifyTp.optional().value_or(false)) {
        uiToast(tt(QStringLiteral("你没有权限修改")));
        co_return;
    }
    const QPointer<CustomerInfoPage> self(this);
    // A copy and not a reference, because it is needed after the wait, when a reference into the
    // list might no longer hold.
    const CustomerAddressData address = m_model->addrList.at(index);
    ValueSheetArgs args;
    args.heading = chosenHeading(address.linkman.value_or(QString()), true);
    args.headingName = QStringLiteral("customerAddressChosen");
    // The entry carries the value true. An invalid QVariant reads as false in toBool(), so a sheet
    // closed without an answer deletes nothing.
    args.entries = {{tt(QStringLiteral("删除此地址")), QStringLiteral("customerAddressDelete"), true}};
    m_busy = true;
    const QVariant answer = co_await showValueSheet(std::move(args));
    if (!self)
        co_return;
    m_busy = false;
    if (!answer.toBool())
        co_return;
    // The list may not have moved while the sheet was open; the address is found again by value.
    const qsizetype at = m_model->addrList.indexOf(address);
    if (at < 0)
        co_return;
    // An address with an id is also deleted on the server; one without an id simply leaves the
    // model's list. The row goes at once, without waiting for the server's reply.
    if (address.id)
        CustAddressModel::delAddress(*address.id); // not awaited
    m_model->addrList.removeAt(at);
    redraw();
}

// --- save and cancel -------------------------------------------------------------------------

void CustomerInfoPage::onSaveInfo()
{
    save(); // not awaited
}

void CustomerInfoPage::onCancelInfo()
{
    // A form opened without a customer passes true, one opened on an existing customer passes
    // false.
    leave(!m_args.customer); // not awaited
}

QCoro::Task<void> CustomerInfoPage::save()
{
    // Besides a save already running, an open dialog or address page blocks this one too, since
    // its answer could change the model while the request is on its way.
    if (m_saving || m_busy)
        co_return;
    const QPointer<CustomerInfoPage> self(this);
    // A name made of spaces alone counts as missing.
    if (m_model->nameText.trimmed().isEmpty()) {
        uiToast(tt(QStringLiteral("必须输入客户名")));
        co_return;
    }
    m_saving = true;
    // Remembered before the save because the save can change it. True before and false after means
    // that the parts were loaded during the save, while the form still shows its earlier state and
    // needs redraw().
    const bool partsFailed = m_model->partsFailed();
    std::optional<CustomerData> saved = co_await m_model->saveCustomerInfo(m_customerId);
    if (!self)
        co_return;
    m_saving = false;
    // The save read the labels and addresses again instead: they are shown for checking.
    if (partsFailed && !m_model->partsFailed())
        redraw();
    // Without a saved record the page stays open with what was entered, and m_saving has already
    // been released for another try.
    if (!saved)
        co_return;
    // A level the firm no longer lists has no object in the model, so its remembered name is put
    // into the record for whoever opened the page. A name already present in the saved record is
    // kept.
    if (!m_model->priceLevel && !m_unlistedLevelName.isEmpty() && !saved->levelName)
        saved->levelName = m_unlistedLevelName;
    uiToast(saved->name + tt(QStringLiteral("保存成功!")), 1000);
    // The first argument is true for a customer who was new in this form, and then only if the
    // page was opened with continueAdding; a stored customer gives false.
    co_await closeSaved(!m_customerId && m_args.continueAdding, QVariant::fromValue(*saved), tt(QStringLiteral("客户保存成功！是否继续添加？")));
}

// Empties the fields that belong to one person and makes the form ready for the next. Price level,
// labels, owner, settlement days and status are not touched here, so the next customer starts with
// the same ones.
void CustomerInfoPage::clearForNext()
{
    CustInfoModel &m = *m_model;
    m.nameText.clear();
    m.telText.clear();
    m.iniDebtText.clear();
    m.discountText.clear();
    m.commentText.clear();
    m.birthday.clear();
    m.image = ImgData{};
    m.addrList.clear();
    // Calls rebuild() and not redraw(): redraw() would bring back the old scroll position one turn
    // later, whereas the next customer starts at the top.
    rebuild();
    scrollController->scrollArea()->verticalScrollBar()->setValue(0);
    if (m_name)
        m_name->focusField();
}
