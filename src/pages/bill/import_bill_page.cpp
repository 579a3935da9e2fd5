/*
 * Lists the earlier orders or bills of a bill's partner as cards, takes a pick for each goods
 * detail and closes with the loaded records. The picks live in orderQty of the details in
 * listData; a handler writes there and asks the list to draw again. Drawing a card starts with
 * refreshSums, so sums and check marks come from the details and need no upkeep by the handlers.
 * The search text, sort direction and type are page state that loadPageData reads, so they must be
 * set before a reload starts.
 */
#include "pages/bill/import_bill_page.h"

#include "model/bill/bm.h"
#include "model/bill_list_model.h"
#include "model/firm.h"
#include "model/tp_model.h"
#include "model/user_rights.h"
#include "util/env.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/circle_button.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/ex_icon.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/editor/search_editor.h"
#include "widgets/focus_keeper.h"
#include "widgets/goods/goods_image_widget.h"
#include "widgets/list/empty_list_widget.h"
#include "widgets/module/bill_type_icon.h"
#include "widgets/mouse/mouse_moved_title.h"
#include "widgets/route/routes.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"
#include "widgets/card/divider_line.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// The colon as the current language writes it.
QString colon()
{
    return tt(QStringLiteral("："));
}

// The look of the cards, from the theme in force.
struct ImportLook
{
    TextStyle info;   // the small grey lines
    TextStyle strong; // goods names, bill numbers
    QColor paid;      // the paid amount
    qreal markSize = 13;
    int qtyEditorWidth = 45;
    int searchWidth = 200; // the phone's is narrower

    // Built afresh on each call, so a widget drawn after a theme change takes the new colours.
    static ImportLook current()
    {
        const ThemeData &theme = currentTheme();
        ImportLook l;
        l.info = TextStyle{12, QFont::Normal, theme.page.secondaryText};
        l.strong = TextStyle{13, QFont::Bold, theme.components.textColor};
        l.paid = QColor::fromRgba(0xFFFF9800);
        l.searchWidth = ENV::desktopMode ? 200 : 120;
        return l;
    }
};

// Goods names and codes come from records, and the plain text format keeps Qt from reading angle
// brackets in them as markup.
QLabel *textLabel(const QString &text, const TextStyle &style)
{
    auto *l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(style.font());
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, style.color);
    l->setPalette(pal);
    return l;
}

// Text between two ┋ signs is drawn at markSize and weight 700, text between two ‡ signs at weight
// 700 only. Callers write the signs in pairs around the part that should stand out, as in 10 - ┋3┋
// = 7.
SuperRichText *markedLabel(const QString &text, const ImportLook &look)
{
    SuperRichText::Options o;
    o.style = RichTextStyle{look.info.size, int(look.info.weight), look.info.color};
    QList<MarkerText> markers{MarkerText(QStringLiteral("┋"), RichTextStyle{look.markSize, 700, std::nullopt}),
                              MarkerText(QStringLiteral("‡"), RichTextStyle{std::nullopt, 700, std::nullopt})};
    return new SuperRichText(std::move(markers), text, o);
}

QString qty(double v)
{
    return roundToQty(v);
}

// The remainder of a detail in its own unit: ordered, less what arrived (in base units).
double openQty(const BillImportDataRowDetail &d)
{
    // A rate of 0 counts as 1, which avoids a division by zero. With 10 boxes ordered at 12 pieces
    // each and 36 pieces arrived, the remainder is 10 - 36 / 12 = 7 boxes.
    const double rate = d.unitRate == 0 ? 1 : d.unitRate;
    return d.qty - d.arriveQty / rate;
}

// Picks are in the detail's unit and arrivals in base units, so the pick is multiplied up before
// the two are added: 5 boxes of 12 and 36 arrived pieces make 96. refreshSums compares the result
// with row.qty on that scale.
double rowFilled(const BillImportDataRow &row)
{
    double sum = 0;
    for (const BillImportDataRowDetail &d : row.detail)
        sum += d.orderQty * d.unitRate + d.arriveQty;
    return sum;
}

// The check mark after a quantity line that is complete.
ExIcon *doneIcon()
{
    auto *icon = new ExIcon(58906, 14, currentTheme().primary);
    icon->setObjectName(QStringLiteral("importDone"));
    return icon;
}

// A quantity line, with the check mark when done.
QWidget *qtyLine(SuperRichText *text, bool done)
{
    // An unfinished line needs no wrapper, so the text widget itself is returned; otherwise a box
    // takes it as a child. The caller adds whichever it gets to a layout.
    if (!done)
        return text;
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(text);
    row->addWidget(doneIcon());
    // The stretch takes the spare width, so the check mark stays beside the text.
    row->addStretch(1);
    return box;
}

// A fill toggle: the check box glyph (primary when complete) and its text.
ExIconButton *fillToggle(bool checked, const QString &objectName, std::function<void()> onPressed)
{
    // The button shows the state it is given and does not flip by itself. A press changes the
    // record, and the redraw that follows builds a new toggle from the recomputed fillAll.
    const ThemeData &theme = currentTheme();
    ExIconButton::Params p;
    p.icon = checked ? 0xE834 : 0xE835;
    p.iconSize = 16;
    p.iconColor = checked ? theme.primary : theme.page.secondaryText;
    QLabel *text = textLabel(tt(QStringLiteral("按未到货数量批量填充")), TextStyle{12, QFont::Normal, theme.primary});
    // textLabel turns wrapping on, which would let the layout break this short caption over
    // several lines.
    text->setWordWrap(false);
    p.text = text;
    p.infoStyle = ButtonInfoStyle::RIT;
    p.onPressed = std::move(onPressed);
    auto *button = new ExIconButton(std::move(p));
    button->setObjectName(objectName);
    button->setProperty("checked", checked);
    return button;
}

// Empty parts are left out before joining, so a colour and a size without a specification give
// "red/L" with no stray slash.
QString specNames(const BillImportDataRowDetail &d)
{
    QStringList names;
    for (const QString &n : {d.specName, d.colorName, d.sizeName})
        if (!n.isEmpty())
            names << n;
    return names.join(QLatin1Char('/'));
}
} // namespace

// Whatever the arguments are, the answer is an error: Args needs a pointer to the open bill, which
// the caller has to supply itself.
Result<ImportBillPage::Args> ImportBillPage::Args::fromVariant(const QVariant &)
{
    return Error{QStringLiteral("the import page works on an open bill and is not opened by name")};
}

ImportBillPage::ImportBillPage(const Args &args) : m_bm(args.bm), m_generate(args.generate)
{
    setObjectName(QStringLiteral("ImportBillPage"));
    pageSize = kPageSize;
    // The list takes the whole height of the page or the floating window.
    listShrinkWrap = false;
    if (m_bm) {
        // The life token is taken together with the pointer, so that summaryText can tell later
        // whether the bill still exists before it reads the customer.
        m_bmAlive = m_bm->alive();
        // The page starts on the order type of its side, which matches m_tab being 0. Without a
        // bill the type and the ids stay 0.
        m_typeId = BT::isPurchaseBill(m_bm->typeId) ? 3 : 6;
        m_tpId = m_bm->customer.id.value_or(0);
        m_billId = m_bm->id;
    }
    // Stored as a function, so the label is made with the look in force when the empty list is
    // drawn.
    emptyWidget = [] { return textLabel(tt(QStringLiteral("没有符合条件的单据")), ImportLook::current().info); };
}

// Both types of the sales side answer true, so the result does not change with the tab and
// selectTab may ask before it sets the new type.
bool ImportBillPage::sales() const
{
    return m_typeId == 6 || m_typeId == 4;
}

QWidget *ImportBillPage::title()
{
    // Generate mode has a single source, the bill itself, so a fixed heading and a hint stand in
    // place of the tabs, and the title offers no way to change the type set in the constructor.
    if (m_generate) {
        auto *box = new QWidget;
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        auto *t = new QLabel(sales() ? tt(QStringLiteral("生成销售单")) : tt(QStringLiteral("生成进货单")));
        t->setAlignment(Qt::AlignCenter);
        column->addWidget(t);
        auto *hint = textLabel(tt(QStringLiteral("请先在下面点选到货数量，再生成")), ImportLook::current().info);
        hint->setAlignment(Qt::AlignCenter);
        hint->setWordWrap(false);
        column->addWidget(hint);
        return new MouseMovedTitle(box, {.alignment = Qt::AlignCenter, .padding = QMargins(0, 0, 0, 0)});
    }
    TextTabBar::Params p;
    p.titles = sales() ? QStringList{tt(QStringLiteral("销售订单")), tt(QStringLiteral("销售单"))}
                       : QStringList{tt(QStringLiteral("进货订单")), tt(QStringLiteral("进货单"))};
    p.alignment = Qt::AlignCenter;
    // If the title is built again after a switch, the bar starts on the tab in force and not on
    // the first.
    p.initialIndex = m_tab;
    p.onChange = [this](int index) { selectTab(index); };
    auto *tabs = new TextTabBar(std::move(p));
    tabs->setObjectName(QStringLiteral("importTabs"));
    return new MouseMovedTitle(tabs, {.alignment = Qt::AlignCenter, .padding = QMargins(0, 0, 0, 0)});
}

QList<QWidget *> ImportBillPage::buildHeaderActions()
{
    AddIconButton::Params p;
    p.title = m_generate ? tt(QStringLiteral("生成")) : tt(QStringLiteral("保存"));
    p.icon = 58906;
    // Both modes end in the same handler and give back the same kind of result; only the caption
    // differs.
    p.onTap = [this] { saveImport(); };
    auto *save = new AddIconButton(std::move(p));
    save->setObjectName(QStringLiteral("importSave"));
    return {save};
}

// Search and sort do not work on the cards already loaded. They change m_query or m_desc and load
// again, because the page holds just the part of the history fetched so far and the order has to
// come from the whole of it.
QWidget *ImportBillPage::buildListHead()
{
    const ImportLook look = ImportLook::current();
    auto *head = new QWidget;
    auto *row = new QHBoxLayout(head);
    row->setContentsMargins(12, 6, 12, 6);
    auto *summary = markedLabel(summaryText(), look);
    summary->setObjectName(QStringLiteral("importSummary"));
    // Kept so that showSummary can change the text in place; the guarded pointer turns null when
    // the head is deleted.
    m_summary = summary;
    row->addWidget(summary, 1);
    SearchEditor::Params s;
    s.hint = tt(QStringLiteral("输入货品找"));
    s.width = look.searchWidth;
    s.onSearch = [this](const QString &q) {
        m_query = q;
        reloadAll();
    };
    auto *search = new SearchEditor(std::move(s));
    search->setObjectName(QStringLiteral("importSearch"));
    row->addWidget(search);
    ExIconButton::Params b;
    b.icon = 0xE164;
    b.iconSize = 20;
    b.color = currentTheme().primary;
    b.onPressed = [this] {
        m_desc = !m_desc;
        reloadAll();
    };
    auto *sort = new ExIconButton(std::move(b));
    sort->setObjectName(QStringLiteral("importSort"));
    row->addWidget(sort);
    return head;
}

// The name is empty when the bill is gone, and count and total are zero while no account total is
// held, so the head can be drawn before the first answer arrives.
QString ImportBillPage::summaryText() const
{
    const QString name = m_bm && m_bmAlive ? m_bm->customer.name.value_or(QString()) : QString();
    const qint64 count = m_account ? m_account->billCount : 0;
    const double total = m_account ? m_account->billTotal : 0.0;
    return QStringLiteral("‡") + name + QStringLiteral("‡\n") + tt(QStringLiteral("历史交易")) + QStringLiteral(" ┋") +
           QString::number(count) + QStringLiteral("┋ ") + tt(QStringLiteral("笔")) + QStringLiteral(" ┋") +
           roundToCurrency(total) + QStringLiteral("┋");
}

void ImportBillPage::showSummary()
{
    // Only the summary changes: the search text being typed beside it stays.
    if (m_summary)
        m_summary->setText(summaryText());
}

QCoro::Task<void> ImportBillPage::initialData()
{
    // Not awaited, so the list does not wait for the totals. The task runs on by itself and has to
    // check on its own whether the page still exists.
    loadAcntTotal();
    co_return;
}

QCoro::Task<void> ImportBillPage::loadAcntTotal()
{
    const QPointer<ImportBillPage> alive(this);
    // Tabs switched quickly can leave several requests under way: only the latest one's answer
    // belongs to the tab shown.
    const quint64 asked = ++m_accountAsked;
    const std::optional<AcntTotalData> total = co_await TpModel::loadAccountTotal(m_tpId, QList<qint64>{m_typeId});
    // The page is tested first, since m_accountAsked cannot be read once the page is deleted. If
    // the first tab's request holds 1 and a switch raises the counter to 2, the answer to 1 is
    // dropped, whichever of the two arrives first.
    if (!alive || asked != m_accountAsked)
        co_return;
    // An answer without a total is stored as well and clears the earlier one, which the summary
    // then shows as zeros.
    m_account = total;
    showSummary();
}

QCoro::Task<std::optional<QList<BillImportData>>> ImportBillPage::loadPageData(int page)
{
    // The request names a bill only in generate mode. Otherwise partner, type and search text
    // select the records.
    const std::optional<qint64> billId = m_generate ? std::optional<qint64>(m_billId) : std::nullopt;
    std::optional<QList<BillImportData>> bills =
        co_await BillListModel::importBill(billId, m_desc, page, m_query, m_tpId, m_typeId);
    // A failed later page adds nothing, and the next scroll to the end asks for it again; a failed
    // first page shows the empty list.
    if (!bills && page == 1)
        co_return QList<BillImportData>{};
    co_return bills;
}

// The search and the sort button both end here. They set their member first, as the load reads it
// when it asks for the page.
void ImportBillPage::reloadAll()
{
    takeFocusAway();
    loadListData(true);
}

void ImportBillPage::selectTab(int index)
{
    takeFocusAway();
    // A press on the tab in force, or an index other than 0 and 1, loads nothing and so keeps the
    // picks.
    if (index == m_tab || index < 0 || index > 1)
        return;
    m_tab = index;
    if (sales())
        m_typeId = index == 0 ? 6 : 4;
    else
        m_typeId = index == 0 ? 3 : 1;
    // The old totals and cards are removed before the new requests start, so the new tab does not
    // show the other type's figures while it waits. The picks were held in listData and go with
    // it.
    m_account.reset();
    showSummary();
    listData.clear();
    listProvider->notifyListeners();
    loadAcntTotal();
    loadListData(true);
}

// The sums start from zero and are built from the details, so this may run any number of times.
// Take a row of 120 pieces whose one detail has a rate of 12, 36 pieces arrived and 5 boxes
// picked: arriveQty is 36, orderQty 60, and 96 of 120 is not complete. With 7 boxes it is 84 + 36
// = 120 and fillAll turns true.
void ImportBillPage::refreshSums(BillImportData &bill)
{
    bill.arriveQty = 0;
    bill.orderQty = 0;
    double filled = 0;
    for (BillImportDataRow &row : bill.row) {
        row.arriveQty = 0;
        row.orderQty = 0;
        for (const BillImportDataRowDetail &d : row.detail) {
            row.arriveQty += d.arriveQty;
            row.orderQty += d.orderQty * d.unitRate;
        }
        bill.arriveQty += row.arriveQty;
        bill.orderQty += row.orderQty;
        const double rowSum = rowFilled(row);
        // The test is "at least", so a row counts as complete through arrivals alone and also when
        // more than the remainder is picked.
        row.fillAll = rowSum >= row.qty;
        filled += rowSum;
    }
    // Judged on the sum over the rows. A bill without rows and with a quantity of 0 is complete,
    // since 0 >= 0.
    bill.fillAll = filled >= bill.qty;
}

// Starts from row.fillAll as the last refreshSums left it, which happens on each drawing of the
// card. Only the picks are written here; the row's and the bill's sums follow when the caller
// redraws.
void ImportBillPage::toggleRow(BillImportDataRow &row)
{
    row.fillAll = !row.fillAll;
    for (BillImportDataRowDetail &d : row.detail)
        d.orderQty = row.fillAll ? openQty(d) : 0;
}

void ImportBillPage::toggleBill(BillImportData &bill)
{
    // The flip below starts from bill.fillAll, which may be older than the last change of a pick,
    // so it is worked out anew first.
    refreshSums(bill);
    bill.fillAll = !bill.fillAll;
    for (BillImportDataRow &row : bill.row) {
        // When filling, a row already complete is left alone, so a larger pick typed by hand is
        // kept. When clearing, bill.fillAll is false and no row is skipped.
        if (bill.fillAll && row.fillAll)
            continue;
        for (BillImportDataRowDetail &d : row.detail)
            d.orderQty = bill.fillAll ? openQty(d) : 0;
    }
    // Sets the flags from the new picks. A bill complete through arrivals alone is therefore
    // marked complete again right after its picks are cleared.
    refreshSums(bill);
}

void ImportBillPage::saveImport()
{
    takeFocusAway();
    double picked = 0;
    // The quantity editors write only to the details, so the sums of each loaded bill are redone
    // here and do not depend on its card having been drawn since.
    for (BillImportData &bill : listData) {
        refreshSums(bill);
        picked += bill.orderQty;
    }
    if (picked == 0) {
        Toast::show(tt(QStringLiteral("请勾选或者添加明细，再保存处理")));
        return;
    }
    // The whole loaded list goes back, bills without a pick included, so the receiver has to look
    // at orderQty.
    Routes::inst().back(QVariant::fromValue(listData));
}

// Builds a card from top to bottom: type and number, the bill's figures with its toggle, then the
// goods rows. A row has one quantity editor, or from two details on a toggle of its own and an
// editor for each detail. Nothing is updated in place: a change is written to the record and the
// list is told to draw again.
QWidget *ImportBillPage::buildListItem(int index, const BillImportData &shown)
{
    Q_UNUSED(shown);
    // The parameter is const and cannot take the new sums, so the record is fetched from listData,
    // the same one the handlers change.
    BillImportData &bill = listData[index];
    refreshSums(bill);
    const ImportLook look = ImportLook::current();
    const bool order = isOrderType();
    // Without the right to see cost prices a purchase order's or bill's amounts are hidden.
    const bool masked = UserRights::masksCostOf(bill.typeId.optional().value_or(m_typeId));
    const auto amount = [masked](double v) { return masked ? QStringLiteral("***") : roundToTotal(v); };
    const auto price = [masked](double v) { return masked ? QStringLiteral("***") : roundToPrice(v); };
    const QPointer<ImportBillPage> page(this);
    // Every change of a pick is made on the loaded record and drawn again.
    const auto redraw = [page] {
        if (page)
            page->listProvider->notifyListeners();
    };

    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("importBillCard"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(4);

    auto *headRow = new QHBoxLayout;
    auto *typeCard = new BillTypeCard(bill.typeId);
    headRow->addWidget(typeCard);
    auto *code = textLabel(bill.code, TextStyle{look.strong.size, QFont::Bold, typeCard->color()});
    headRow->addWidget(code, 1);
    column->addLayout(headRow);

    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(textLabel(
        (order ? tt(QStringLiteral("交货日期")) : tt(QStringLiteral("业务日期"))) + colon() + bill.date, look.info));
    left->addWidget(textLabel(tt(QStringLiteral("仓库")) + colon() + bill.whseName + QStringLiteral("     ") +
                                  tt(QStringLiteral("金额")) + colon() + amount(bill.cartTotal),
                              look.info));
    left->addWidget(textLabel(tt(QStringLiteral("已付款")) + colon() + amount(bill.cashMoney),
                              TextStyle{look.info.size, QFont::Bold, look.paid}));
    if (order) {
        // Arrived includes the picks here, so the open amount falls while the user enters
        // quantities: 120 ordered, 36 arrived and 60 picked read as 120 - 96 = 24.
        const double arrived = bill.arriveQty + bill.orderQty;
        QString line = tt(QStringLiteral("订货")) + QStringLiteral(" ") + qty(bill.qty) + QStringLiteral(" - ┋") +
                       tt(QStringLiteral("已到货")) + QStringLiteral(" ") + qty(arrived) + QStringLiteral("┋ = ") +
                       tt(QStringLiteral("未到货")) + colon() + qty(bill.qty - arrived);
        left->addWidget(qtyLine(markedLabel(line, look), bill.qty == arrived));
    } else {
        left->addWidget(markedLabel(tt(QStringLiteral("本单数量")) + tt(QStringLiteral("：")) + QStringLiteral("┋") +
                                        qty(bill.qty) + QStringLiteral("┋"),
                                    look));
    }
    body->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    // The index is compared with the list at the moment of the press, because a reload or a tab
    // switch may have made the list shorter since the card was built.
    right->addWidget(fillToggle(bill.fillAll, QStringLiteral("importFillBill"), [page, index, redraw] {
        if (!page || index >= page->listData.size())
            return;
        takeFocusAway();
        toggleBill(page->listData[index]);
        redraw();
    }));
    right->addWidget(textLabel(tt(QStringLiteral("合计")) + colon() + qty(bill.orderQty), look.strong));
    body->addLayout(right);
    column->addLayout(body);

    for (int r = 0; r < bill.row.size(); ++r) {
        const BillImportDataRow &row = bill.row[r];
        column->addWidget(dividerLine());

        // The picked quantity of one detail, edited on the loaded record.
        const auto qtyEditor = [&, r](int d) {
            QtyEditor::Params q;
            q.qty = row.detail[d].orderQty;
            q.textWidth = look.qtyEditorWidth;
            q.text = tt(QStringLiteral("数量"));
            // The handlers outlive this function, so they copy the indices and look the detail up
            // on each use. A kept pointer would dangle after a reload, and so would the references
            // the outer lambda captures once this call returns. Null means that the place no
            // longer exists.
            const auto detail = [page, index, r, d]() -> BillImportDataRowDetail * {
                if (!page || index >= page->listData.size() || r >= page->listData[index].row.size() ||
                    d >= page->listData[index].row[r].detail.size())
                    return nullptr;
                return &page->listData[index].row[r].detail[d];
            };
            q.onAdd = [detail, redraw] {
                if (BillImportDataRowDetail *x = detail()) {
                    // A step is one of the detail's own unit: at 12 pieces to the box it raises
                    // the row's picked sum by 12.
                    x->orderQty += 1;
                    redraw();
                }
            };
            q.onMinus = [detail, redraw] {
                if (BillImportDataRowDetail *x = detail()) {
                    x->orderQty -= 1;
                    redraw();
                }
            };
            // The typed text comes once, from the input dialog, so the card may be drawn again.
            q.onInput = [detail, redraw](const QString &text) {
                if (BillImportDataRowDetail *x = detail()) {
                    x->orderQty = strToDouble(text);
                    redraw();
                }
            };
            auto *editor = new QtyEditor(std::move(q));
            editor->setObjectName(QStringLiteral("importQty"));
            return editor;
        };

        auto *rowBox = new QHBoxLayout;
        if (!row.photo.isEmpty()) {
            GoodsImageWidget::Params image;
            image.url = row.photo;
            image.size = 60;
            auto *photo = new GoodsImageWidget(std::move(image));
            photo->setObjectName(QStringLiteral("importPhoto"));
            rowBox->addWidget(photo, 0, Qt::AlignTop);
        }
        auto *info = new QVBoxLayout;
        auto *name = textLabel(row.code + row.goodsName, look.strong);
        name->setObjectName(QStringLiteral("importGoodsName"));
        // At most three lines of name.
        name->setMaximumHeight(QFontMetrics(name->font()).lineSpacing() * 3);
        info->addWidget(name);
        // A row without details also counts as single and then gets neither an editor nor a
        // toggle.
        const bool single = row.detail.size() < 2;
        // With exactly one detail, its specification, batch and production date stand among the
        // row's own lines, because detail lines are drawn only from two on.
        if (row.detail.size() == 1)
            info->addWidget(textLabel(tt(QStringLiteral("规格")) + colon() + row.detail[0].specName, look.info));
        info->addWidget(textLabel(tt(QStringLiteral("单价")) + colon() + price(row.price), look.info));
        if (row.detail.size() == 1 && !row.detail[0].batchCode.isEmpty())
            info->addWidget(textLabel(tt(QStringLiteral("批号")) + colon() + row.detail[0].batchCode, look.info));
        // The first ten characters keep the date of a text written as yyyy-MM-dd hh:mm:ss and drop
        // the time.
        if (row.detail.size() == 1 && !row.detail[0].prodDate.isEmpty())
            info->addWidget(
                textLabel(tt(QStringLiteral("生产日")) + colon() + row.detail[0].prodDate.left(10), look.info));
        if (order) {
            // Both parts were summed by refreshSums, with the picks already multiplied by their
            // rates, so they can be added directly.
            const double arrived = row.arriveQty + row.orderQty;
            QString line = qty(row.qty) + QStringLiteral(" - ┋") + qty(arrived) + QStringLiteral(" ┋= ") +
                           qty(row.qty - arrived) + QStringLiteral("  ") + row.unitName + QStringLiteral(" ");
            info->addWidget(qtyLine(markedLabel(line, look), row.fillAll));
        } else {
            info->addWidget(markedLabel(tt(QStringLiteral("数量")) + tt(QStringLiteral("：")) + QStringLiteral("┋") +
                                            qty(row.qty) + QStringLiteral("┋"),
                                        look));
        }
        rowBox->addLayout(info, 1);
        if (single) {
            if (!row.detail.isEmpty())
                rowBox->addWidget(qtyEditor(0), 0, Qt::AlignVCenter);
        } else {
            auto *rowRight = new QVBoxLayout;
            rowRight->addWidget(fillToggle(row.fillAll, QStringLiteral("importFillRow"), [page, index, r, redraw] {
                if (!page || index >= page->listData.size() || r >= page->listData[index].row.size())
                    return;
                takeFocusAway();
                // Leaves the sums as they were; the redraw after it brings them up to date.
                toggleRow(page->listData[index].row[r]);
                redraw();
            }));
            rowRight->addWidget(textLabel(tt(QStringLiteral("数量")) + colon() + qty(row.orderQty), look.strong));
            rowBox->addLayout(rowRight);
        }
        column->addLayout(rowBox);

        if (!single) {
            for (int d = 0; d < row.detail.size(); ++d) {
                const BillImportDataRowDetail &detail = row.detail[d];
                auto *line = new QHBoxLayout;
                line->setContentsMargins(16, 0, 0, 0);
                QString text = specNames(detail) + QStringLiteral("  ");
                if (order) {
                    // This line is in the detail's own unit, unlike the row's. Arrivals are
                    // divided by the rate and the pick is added as it is: 36 / 12 + 5 = 8 of 10
                    // boxes, with 2 still open.
                    const double arrived =
                        detail.arriveQty / (detail.unitRate == 0 ? 1 : detail.unitRate) + detail.orderQty;
                    text += qty(detail.qty) + QStringLiteral(" - ┋") + qty(arrived) + QStringLiteral("┋ = ") +
                            qty(detail.qty - arrived);
                } else {
                    text += tt(QStringLiteral("数量")) + colon() + qty(detail.qty) + QStringLiteral("  ") +
                            tt(QStringLiteral("单价")) + colon() + price(detail.price);
                }
                if (!detail.batchCode.isEmpty())
                    text += QStringLiteral("  ") + tt(QStringLiteral("批号")) + colon() + detail.batchCode;
                if (!detail.prodDate.isEmpty())
                    text += QStringLiteral("  ") + tt(QStringLiteral("生产日")) + colon() + detail.prodDate.left(10);
                line->addWidget(markedLabel(text, look), 1);
                line->addWidget(qtyEditor(d), 0, Qt::AlignVCenter);
                column->addLayout(line);
            }
        }
    }
    return card;
}
