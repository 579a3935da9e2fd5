#include "pages/bill/import_bill_page.h"

#include "model/bill/bm.h"
#include "model/tp_model.h"
#include "network/api_request.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/ex_button.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/editor/search_editor.h"
#include "widgets/focus_keeper.h"
#include "widgets/list/empty_list_widget.h"
#include "widgets/module/bill_type_icon.h"
#include "widgets/route/routes.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"
#include "widgets/toast/toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
const QString kColon = QStringLiteral("：");

// The look of the cards, from the theme in force.
struct ImportLook
{
    TextStyle info;   // the small grey lines
    TextStyle strong; // goods names, bill numbers
    QColor paid;      // the paid amount
    qreal markSize = 13;
    int qtyEditorWidth = 45;
    int searchWidth = 200;

    static ImportLook current()
    {
        const ThemeData &theme = currentTheme();
        ImportLook l;
        l.info = TextStyle{12, QFont::Normal, theme.page.secondaryText};
        l.strong = TextStyle{13, QFont::Bold, theme.components.textColor};
        l.paid = QColor::fromRgba(0xFFFF9800);
        return l;
    }
};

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
    const double rate = d.unitRate == 0 ? 1 : d.unitRate;
    return d.qty - d.arriveQty / rate;
}

double rowFilled(const BillImportDataRow &row)
{
    double sum = 0;
    for (const BillImportDataRowDetail &d : row.detail)
        sum += d.orderQty * d.unitRate + d.arriveQty;
    return sum;
}

QString specNames(const BillImportDataRowDetail &d)
{
    QStringList names;
    for (const QString &n : {d.specName, d.colorName, d.sizeName})
        if (!n.isEmpty())
            names << n;
    return names.join(QLatin1Char('/'));
}
} // namespace

Result<ImportBillPage::Args> ImportBillPage::Args::fromVariant(const QVariant &)
{
    return Error{QStringLiteral("the import page works on an open bill and is not opened by name")};
}

ImportBillPage::ImportBillPage(const Args &args) : m_bm(args.bm), m_generate(args.generate)
{
    setObjectName(QStringLiteral("ImportBillPage"));
    pageSize = kPageSize;
    if (m_bm) {
        m_bmAlive = m_bm->alive();
        m_typeId = BT::isPurchaseBill(m_bm->typeId) ? 3 : 6;
        m_tpId = m_bm->customer.id.value_or(0);
        m_billId = m_bm->id;
    }
    emptyWidget = [] { return textLabel(tt(QStringLiteral("没有符合条件的单据")), ImportLook::current().info); };
}

bool ImportBillPage::sales() const
{
    return m_typeId == 6 || m_typeId == 4;
}

QWidget *ImportBillPage::title()
{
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
        column->addWidget(hint);
        return box;
    }
    TextTabBar::Params p;
    p.titles = sales() ? QStringList{tt(QStringLiteral("销售订单")), tt(QStringLiteral("销售单"))}
                       : QStringList{tt(QStringLiteral("进货订单")), tt(QStringLiteral("进货单"))};
    p.alignment = Qt::AlignCenter;
    p.initialIndex = m_tab;
    p.onChange = [this](int index) { selectTab(index); };
    auto *tabs = new TextTabBar(std::move(p));
    tabs->setObjectName(QStringLiteral("importTabs"));
    return tabs;
}

QList<QWidget *> ImportBillPage::buildHeaderActions()
{
    ExButton::Params p;
    p.text = m_generate ? tt(QStringLiteral("生成")) : tt(QStringLiteral("保存"));
    p.style = TST::normalPrimaryBold();
    p.padding = QMargins(12, 4, 12, 4);
    p.borderColor = QColor(Qt::transparent);
    p.onPressed = [this] { saveImport(); };
    auto *save = new ExButton(std::move(p));
    save->setObjectName(QStringLiteral("importSave"));
    return {save};
}

QWidget *ImportBillPage::buildListHead()
{
    const ImportLook look = ImportLook::current();
    auto *head = new QWidget;
    auto *row = new QHBoxLayout(head);
    row->setContentsMargins(12, 6, 12, 6);
    const QString name = m_bm && m_bmAlive ? m_bm->customer.name.value_or(QString()) : QString();
    const qint64 count = m_account ? m_account->billCount : 0;
    const double total = m_account ? m_account->billTotal : 0.0;
    const QString text = QStringLiteral("‡") + name + QStringLiteral("‡\n") + tt(QStringLiteral("历史交易")) +
                         QStringLiteral(" ┋") + QString::number(count) + QStringLiteral("┋ ") +
                         tt(QStringLiteral("笔")) + QStringLiteral(" ┋") + roundToCurrency(total) + QStringLiteral("┋");
    auto *summary = markedLabel(text, look);
    summary->setObjectName(QStringLiteral("importSummary"));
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

QCoro::Task<void> ImportBillPage::initialData()
{
    loadAcntTotal();
    co_return;
}

QCoro::Task<void> ImportBillPage::loadAcntTotal()
{
    const QPointer<ImportBillPage> alive(this);
    const qint64 typeId = m_typeId;
    const std::optional<AcntTotalData> total = co_await TpModel::loadAccountTotal(m_tpId, QList<qint64>{typeId});
    if (!alive || typeId != m_typeId)
        co_return;
    m_account = total;
    if (frameBuilt())
        rebuild();
}

QCoro::Task<std::optional<QList<BillImportData>>> ImportBillPage::loadPageData(int page)
{
    const QPointer<ImportBillPage> alive(this);
    Json q = Json::object();
    q["type_id"] = m_typeId;
    q["tp_id"] = m_tpId;
    q["page"] = page;
    q["page_size"] = kPageSize;
    if (m_generate)
        q["bill_id"] = m_billId;
    if (!m_query.isEmpty())
        q["q"] = m_query.toStdString();
    if (m_desc)
        q["desc"] = true;
    const auto answer =
        co_await apiRequest<BillImportEntity>(Method::GET, QStringLiteral("bill/rebuy/import"), std::move(q));
    if (!alive || !answer.ok)
        co_return std::nullopt;
    co_return dataList(answer);
}

void ImportBillPage::reloadAll()
{
    takeFocusAway();
    loadListData(true);
}

void ImportBillPage::selectTab(int index)
{
    takeFocusAway();
    if (index == m_tab || index < 0 || index > 1)
        return;
    m_tab = index;
    if (sales())
        m_typeId = index == 0 ? 6 : 4;
    else
        m_typeId = index == 0 ? 3 : 1;
    m_account.reset();
    listData.clear();
    listProvider->notifyListeners();
    loadAcntTotal();
    loadListData(true);
}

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
        row.fillAll = rowSum >= row.qty;
        filled += rowSum;
    }
    bill.fillAll = filled >= bill.qty;
}

void ImportBillPage::toggleRow(BillImportDataRow &row)
{
    row.fillAll = !row.fillAll;
    for (BillImportDataRowDetail &d : row.detail)
        d.orderQty = row.fillAll ? openQty(d) : 0;
}

void ImportBillPage::toggleBill(BillImportData &bill)
{
    refreshSums(bill);
    bill.fillAll = !bill.fillAll;
    for (BillImportDataRow &row : bill.row) {
        if (bill.fillAll && row.fillAll)
            continue;
        for (BillImportDataRowDetail &d : row.detail)
            d.orderQty = bill.fillAll ? openQty(d) : 0;
    }
    refreshSums(bill);
}

void ImportBillPage::saveImport()
{
    takeFocusAway();
    double picked = 0;
    for (BillImportData &bill : listData) {
        refreshSums(bill);
        picked += bill.orderQty;
    }
    if (picked == 0) {
        Toast::show(tt(QStringLiteral("请勾选或者添加明细，再保存处理")));
        return;
    }
    Routes::inst().back(QVariant::fromValue(listData));
}

QWidget *ImportBillPage::buildListItem(int index, const BillImportData &shown)
{
    BillImportData &bill = listData[index];
    refreshSums(bill);
    Q_UNUSED(shown);
    const ImportLook look = ImportLook::current();
    const bool order = isOrderType();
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
        (order ? tt(QStringLiteral("交货日期")) : tt(QStringLiteral("业务日期"))) + kColon + bill.date, look.info));
    left->addWidget(textLabel(tt(QStringLiteral("仓库")) + kColon + bill.whseName + QStringLiteral("     ") +
                                  tt(QStringLiteral("金额")) + kColon + roundToTotal(bill.cartTotal),
                              look.info));
    left->addWidget(textLabel(tt(QStringLiteral("已付款")) + kColon + roundToTotal(bill.cashMoney),
                              TextStyle{look.info.size, QFont::Bold, look.paid}));
    if (order) {
        const double arrived = bill.arriveQty + bill.orderQty;
        QString line = tt(QStringLiteral("订货")) + QStringLiteral(" ") + qty(bill.qty) + QStringLiteral(" - ┋") +
                       tt(QStringLiteral("已到货")) + QStringLiteral(" ") + qty(arrived) + QStringLiteral("┋ = ") +
                       tt(QStringLiteral("未到货")) + kColon + qty(bill.qty - arrived);
        if (bill.qty == arrived)
            line += QStringLiteral(" ✓");
        left->addWidget(markedLabel(line, look));
    } else {
        left->addWidget(markedLabel(
            tt(QStringLiteral("本单数量")) + QStringLiteral("：┋") + qty(bill.qty) + QStringLiteral("┋"), look));
    }
    body->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    ExButton::Params fill;
    fill.text =
        (bill.fillAll ? QStringLiteral("☑ ") : QStringLiteral("☐ ")) + tt(QStringLiteral("按未到货数量批量填充"));
    fill.style = TST::miniPrimary();
    fill.borderColor = QColor(Qt::transparent);
    fill.onPressed = [page, index, redraw] {
        if (!page || index >= page->listData.size())
            return;
        takeFocusAway();
        toggleBill(page->listData[index]);
        redraw();
    };
    auto *fillButton = new ExButton(std::move(fill));
    fillButton->setObjectName(QStringLiteral("importFillBill"));
    right->addWidget(fillButton);
    right->addWidget(textLabel(tt(QStringLiteral("合计")) + kColon + qty(bill.orderQty), look.strong));
    body->addLayout(right);
    column->addLayout(body);

    for (int r = 0; r < bill.row.size(); ++r) {
        const BillImportDataRow &row = bill.row[r];
        auto *divider = new QWidget;
        divider->setFixedHeight(1);
        divider->setAutoFillBackground(true);
        QPalette pal = divider->palette();
        pal.setColor(QPalette::Window, currentTheme().components.dividerLine);
        divider->setPalette(pal);
        column->addWidget(divider);

        // The picked quantity of one detail, edited on the loaded record.
        const auto qtyEditor = [&, r](int d) {
            QtyEditor::Params q;
            q.qty = row.detail[d].orderQty;
            q.textWidth = look.qtyEditorWidth;
            q.text = tt(QStringLiteral("数量"));
            const auto detail = [page, index, r, d]() -> BillImportDataRowDetail * {
                if (!page || index >= page->listData.size() || r >= page->listData[index].row.size() ||
                    d >= page->listData[index].row[r].detail.size())
                    return nullptr;
                return &page->listData[index].row[r].detail[d];
            };
            q.onAdd = [detail, redraw] {
                if (BillImportDataRowDetail *x = detail()) {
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
            // Typing keeps the field: the sums follow at the next drawing.
            q.onInput = [detail](const QString &text) {
                if (BillImportDataRowDetail *x = detail())
                    x->orderQty = strToDouble(text);
            };
            auto *editor = new QtyEditor(std::move(q));
            editor->setObjectName(QStringLiteral("importQty"));
            return editor;
        };

        auto *rowBox = new QHBoxLayout;
        auto *info = new QVBoxLayout;
        auto *name = textLabel(row.code + row.goodsName, look.strong);
        name->setObjectName(QStringLiteral("importGoodsName"));
        info->addWidget(name);
        const bool single = row.detail.size() < 2;
        if (row.detail.size() == 1)
            info->addWidget(textLabel(tt(QStringLiteral("规格")) + kColon + row.detail[0].specName, look.info));
        info->addWidget(textLabel(tt(QStringLiteral("单价")) + kColon + roundToPrice(row.price), look.info));
        if (row.detail.size() == 1 && !row.detail[0].batchCode.isEmpty())
            info->addWidget(textLabel(tt(QStringLiteral("批号")) + kColon + row.detail[0].batchCode, look.info));
        if (row.detail.size() == 1 && !row.detail[0].prodDate.isEmpty())
            info->addWidget(
                textLabel(tt(QStringLiteral("生产日")) + kColon + row.detail[0].prodDate.left(10), look.info));
        if (order) {
            const double arrived = row.arriveQty + row.orderQty;
            QString line = qty(row.qty) + QStringLiteral(" - ┋") + qty(arrived) + QStringLiteral(" ┋= ") +
                           qty(row.qty - arrived) + QStringLiteral("  ") + row.unitName + QStringLiteral(" ");
            if (row.fillAll)
                line += QStringLiteral("✓");
            info->addWidget(markedLabel(line, look));
        } else {
            info->addWidget(markedLabel(
                tt(QStringLiteral("数量")) + QStringLiteral("：┋") + qty(row.qty) + QStringLiteral("┋"), look));
        }
        rowBox->addLayout(info, 1);
        if (single) {
            if (!row.detail.isEmpty())
                rowBox->addWidget(qtyEditor(0), 0, Qt::AlignVCenter);
        } else {
            auto *rowRight = new QVBoxLayout;
            ExButton::Params t;
            t.text = (row.fillAll ? QStringLiteral("☑ ") : QStringLiteral("☐ ")) +
                     tt(QStringLiteral("按未到货数量批量填充"));
            t.style = TST::miniPrimary();
            t.borderColor = QColor(Qt::transparent);
            t.onPressed = [page, index, r, redraw] {
                if (!page || index >= page->listData.size() || r >= page->listData[index].row.size())
                    return;
                takeFocusAway();
                toggleRow(page->listData[index].row[r]);
                redraw();
            };
            auto *toggle = new ExButton(std::move(t));
            toggle->setObjectName(QStringLiteral("importFillRow"));
            rowRight->addWidget(toggle);
            rowRight->addWidget(textLabel(tt(QStringLiteral("数量")) + kColon + qty(row.orderQty), look.strong));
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
                    const double arrived =
                        detail.arriveQty / (detail.unitRate == 0 ? 1 : detail.unitRate) + detail.orderQty;
                    text += qty(detail.qty) + QStringLiteral(" - ┋") + qty(arrived) + QStringLiteral("┋ = ") +
                            qty(detail.qty - arrived);
                } else {
                    text += tt(QStringLiteral("数量")) + kColon + qty(detail.qty) + QStringLiteral("  ") +
                            tt(QStringLiteral("单价")) + kColon + roundToPrice(detail.price);
                }
                if (!detail.batchCode.isEmpty())
                    text += QStringLiteral("  ") + tt(QStringLiteral("批号")) + kColon + detail.batchCode;
                if (!detail.prodDate.isEmpty())
                    text += QStringLiteral("  ") + tt(QStringLiteral("生产日")) + kColon + detail.prodDate.left(10);
                line->addWidget(markedLabel(text, look), 1);
                line->addWidget(qtyEditor(d), 0, Qt::AlignVCenter);
                column->addLayout(line);
            }
        }
    }
    return card;
}
