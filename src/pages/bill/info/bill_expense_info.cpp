#include "pages/bill/info/bill_expense_info.h"

#include "model/bill/bill_math.h"
#include "model/bill/bill_subject.h"
#include "model/bill_list_model.h"
#include "model/firm.h"
#include "pages/bill/bill_print_route.h"
#include "pages/bill/info/bill_cash_list.h"
#include "pages/bill/info/bill_head_rows.h"
#include "pages/bill/info/bill_ok_button_list.h"
#include "pages/bill/info/expenses_info_page.h"
#include "pages/bill/info/normal_comment.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/route/routes.h"
#include "widgets/screen/bill_notifiers.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kDeleteGlyph = 0xE6F3;
constexpr int kStateRight = 130;

QLabel *greyLine(const QString &text)
{
    auto *label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color:%1;font-size:12px").arg(currentTheme().general.hint.name()));
    return label;
}

ExIconButton *footerButton(const QString &name, const QString &text, std::function<void()> onPressed,
                           std::optional<QColor> background = std::nullopt)
{
    auto *label = new QLabel(text);
    if (background)
        label->setStyleSheet(QStringLiteral("color:white"));
    auto *button = new ExIconButton(ExIconButton::Params{
        .text = label, .onPressed = std::move(onPressed), .backgroundColor = background, .height = 36});
    button->setObjectName(name);
    return button;
}

} // namespace

BillExpenseInfo::BillExpenseInfo(BillHeadProvider &head, BillBodyProvider &body, BillFooterProvider &footer, BM &bm,
                                 BillDeleted onDeleted, BillSaved onSaved, QWidget *parent)
    : QWidget(parent), m_body(body), m_bm(bm), m_onDeleted(std::move(onDeleted)), m_onSaved(std::move(onSaved)),
      m_head(&head), m_footer(&footer)
{
    setObjectName(QStringLiteral("BillExpenseInfo"));
    const bool receiving = BT::isReceivingBill(bm.typeId);
    m_expTypeName = receiving ? tt(QStringLiteral("收入")) : tt(QStringLiteral("费用"));
    m_cashTypeName = receiving ? tt(QStringLiteral("收款")) : tt(QStringLiteral("付款"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *inner = new QWidget;
    m_column = new QVBoxLayout(inner);
    scroll->setWidget(inner);
    root->addWidget(scroll, 1);
    auto *footerBox = new QWidget;
    m_footerSlot = new QVBoxLayout(footerBox);
    m_footerSlot->setContentsMargins(8, 4, 8, 4);
    root->addWidget(footerBox);
    redraw();
}

void BillExpenseInfo::redraw()
{
    for (QVBoxLayout *slot : {m_column.data(), m_footerSlot.data()})
        while (QLayoutItem *item = slot->takeAt(0)) {
            if (QWidget *w = item->widget())
                w->deleteLater();
            delete item;
        }
    const bool draft = m_bm.status == 0;
    const bool hasLines = !m_bm.expenses().itemList.isEmpty();
    if (m_head) {
        auto *headCard = new QWidget;
        headCard->setObjectName(QStringLiteral("expenseHeadCard"));
        auto *headCol = new QVBoxLayout(headCard);
        headCol->addWidget(new BillHeadStateWidget(m_bm, *m_head, kStateRight), 0, Qt::AlignRight);
        auto *headRow = new QHBoxLayout;
        headRow->addWidget(new BillHeadShop(m_bm, *m_head), 2);
        headRow->addWidget(new BillHeadOwner(m_bm, *m_head, tt(QStringLiteral("业务员"))), 1);
        headRow->addWidget(new BillHeadDate(m_bm, *m_head), 2);
        headCol->addLayout(headRow);
        headCard->setEnabled(draft);
        m_column->addWidget(headCard);
    }
    if (m_bm.isSaved && m_bm.id == 0) {
        if (m_head && m_footer)
            m_column->addWidget(new BillOkButtonList(m_bm, *m_head, m_body, *m_footer));
    } else {
        QWidget *card = buildTotalCard();
        card->setEnabled(draft);
        m_column->addWidget(card);
        if (hasLines) {
            auto *cash = new BillCashList(m_bm);
            cash->setEnabled(draft);
            m_column->addWidget(cash);
            m_column->addWidget(new NormalComment(m_bm));
        }
        m_column->addWidget(greyLine(tt(QStringLiteral("制单人")) + QStringLiteral("：") + m_bm.makerName));
        m_column->addWidget(greyLine(tt(QStringLiteral("制单时间")) + QStringLiteral("：") + m_bm.createTime));
    }
    m_column->addStretch(1);
    if (hasLines)
        m_footerSlot->addWidget(buildFooter());
}

QWidget *BillExpenseInfo::buildTotalCard()
{
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("expenseTotalCard"));
    auto *col = new QVBoxLayout(card);
    auto *top = new QHBoxLayout;
    auto *total = new QLabel(tt(QStringLiteral("合计")) + QStringLiteral("：<b>") +
                             roundToTotal(std::abs(m_bm.expenses().sumMoney)) + QStringLiteral("</b>"));
    total->setObjectName(QStringLiteral("expenseTotal"));
    top->addWidget(total, 1);
    if (m_bm.status == 0) {
        auto *type = new ExIconButton(
            ExIconButton::Params{.text = new QLabel(m_expTypeName + QLatin1Char(' ') + tt(QStringLiteral("类型"))),
                                 .onPressed = [this] { chooseLines(); }});
        type->setObjectName(QStringLiteral("expenseTypeButton"));
        top->addWidget(type);
    }
    col->addLayout(top);
    const auto &lines = m_bm.expenses().itemList;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i]->money == 0)
            continue;
        auto *row = new QHBoxLayout;
        if (m_bm.status == 0) {
            auto *del = new ExIconButton(ExIconButton::Params{.icon = kDeleteGlyph, .onPressed = [this, i] {
                                                                  m_bm.expenses().itemList[i]->money = 0;
                                                                  m_bm.expenses().refreshMoney();
                                                                  QTimer::singleShot(0, this, [this] { redraw(); });
                                                              }});
            del->setObjectName(QStringLiteral("expenseLineDelete"));
            row->addWidget(del);
        }
        auto *name = new ExIconButton(ExIconButton::Params{
            .text = new QLabel(lines[i]->name), .onPressed = [this, i] { editLine(i); }, .alignment = Qt::AlignLeft});
        name->setObjectName(QStringLiteral("expenseLine"));
        row->addWidget(name, 1);
        row->addWidget(new QLabel(roundToTotal(lines[i]->money)));
        col->addLayout(row);
    }
    return card;
}

void BillExpenseInfo::linesChanged()
{
    BillSubject &subject = m_bm.expenses();
    subject.refreshMoney();
    subject.sumMoney = std::abs(subject.sumMoney);
    m_bm.refreshTotal();
    QTimer::singleShot(0, this, [this] { redraw(); });
}

QCoro::Task<void> BillExpenseInfo::chooseLines()
{
    const QPointer<BillExpenseInfo> self(this);
    const QVariant result = co_await Routes::inst().to<ExpensesInfoPage>({.bm = &m_bm, .goodsBill = false});
    if (self && routeResult<bool>(result) == true)
        linesChanged();
}

QCoro::Task<void> BillExpenseInfo::editLine(qsizetype index)
{
    const QPointer<BillExpenseInfo> self(this);
    if (index >= m_bm.expenses().itemList.size())
        co_return;
    const std::optional<QString> text =
        co_await showInputDialog(tt(QStringLiteral("输入金额")),
                                 InputDialogArgs{.decimalPlaces = BillMath::totalDecimals(),
                                                 .iniValue = roundToTotal(m_bm.expenses().itemList[index]->money),
                                                 .keyboardType = KeyboardType::number(true),
                                                 .maxLength = 8});
    if (!self || !text || index >= m_bm.expenses().itemList.size())
        co_return;
    m_bm.expenses().itemList[index]->money = strToDouble(*text);
    linesChanged();
}

QWidget *BillExpenseInfo::buildFooter()
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    if (m_bm.isSaved)
        return row;
    const qint64 type = m_bm.typeId;
    if (m_bm.id != 0 && m_bm.status == 0)
        line->addWidget(
            footerButton(QStringLiteral("expenseDelete"), tt(QStringLiteral("删除")), [this] { remove(); }));
    if (m_bm.status > 0)
        line->addWidget(footerButton(
            QStringLiteral("expenseRollback"), tt(QStringLiteral("改为草稿")), [this] { rollback(); },
            QColor(0x2E, 0x9E, 0x55)));
    line->addWidget(footerButton(QStringLiteral("expensePrint"), tt(QStringLiteral("打印")), [this] {
        if (QWidget *page = buildPrintBillPage(m_bm))
            Routes::inst().to(page);
    }));
    if (m_bm.status == 0) {
        line->addWidget(footerButton(QStringLiteral("expenseDraft"), BS::getActionName(type, 0), [this] { save(0); }));
        line->addWidget(footerButton(
            QStringLiteral("expensePlace"), BS::getActionName(type, 1), [this] { place(); }, RGB::deepPrimary));
    }
    return row;
}

QCoro::Task<void> BillExpenseInfo::save(qint64 status)
{
    if (m_busy)
        co_return;
    const QPointer<BillExpenseInfo> self(this);
    m_busy = true;
    const bool saved = co_await m_bm.saveBill(status);
    if (!self)
        co_return;
    m_busy = false;
    if (!saved)
        co_return;
    m_body.notifyListeners();
    if (m_onSaved)
        m_onSaved(m_bm.effectBill);
}

QCoro::Task<void> BillExpenseInfo::place()
{
    const QPointer<BillExpenseInfo> self(this);
    const auto &lines = m_bm.expenses().itemList;
    if (std::none_of(lines.cbegin(), lines.cend(), [](const auto &l) { return l->money != 0; })) {
        co_await showTipsDialog(TipsDialogArgs{
            .content = ttArgs(QStringLiteral("请添加与%s金额对应的%s类型再保存"), {m_cashTypeName, m_expTypeName})});
        co_return;
    }
    // Compared on the firm's total decimals: summed in doubles, 10.10 + 20.20 is not 30.30.
    const auto onTotal = [](double v) {
        return Decimal::fromDouble(v).valueOr(Decimal()).rounded(BillMath::totalDecimals(),
                                                                 Decimal::Rounding::HalfAwayFromZero);
    };
    const bool differ = !(onTotal(m_bm.expenses().sumMoney) == onTotal(m_bm.cash().sumMoney));
    const BillConfigData *config = Firm::billConfig(m_bm.typeId);
    if (!m_bm.customer.id && differ) {
        co_await showTipsDialog(TipsDialogArgs{
            .content =
                ttArgs(QStringLiteral("请输入%s金额。\n\n如果没有选择往来单位，则【%s类型合计】必须和【%s金额】相等"),
                       {m_cashTypeName, config ? config->shortName.value_or(QString()) : QString(), m_cashTypeName})});
        co_return;
    }
    const QString step = BS::getActionName(m_bm.typeId, 1);
    const QString question =
        differ ? ttArgs(QStringLiteral("%s后，将更新财务收支信息，未核销金额将计入%s往来账款，\n\n确认%s吗?"),
                        {step, m_bm.customer.name.value_or(QString()), step})
               : ttArgs(QStringLiteral("%s后，将更新财务收支信息\n\n确认%s吗?"), {step, step});
    const bool sure = co_await showConfirmDialog(question);
    if (!self || !sure)
        co_return;
    co_await save(1);
}

QCoro::Task<void> BillExpenseInfo::rollback()
{
    const QPointer<BillExpenseInfo> self(this);
    const bool sure =
        co_await showConfirmDialog(tt(QStringLiteral("改为草稿后\n收支账务将进行还原!\n确认进行处理吗？")));
    if (!self || !sure)
        co_return;
    const bool done = co_await m_bm.rollbackBill(m_bm.id);
    if (!self || !done)
        co_return;
    m_body.notifyListeners();
    if (m_onSaved)
        m_onSaved(m_bm.effectBill);
}

QCoro::Task<void> BillExpenseInfo::remove()
{
    const QPointer<BillExpenseInfo> self(this);
    const BillConfigData *config = Firm::billConfig(m_bm.typeId);
    const bool sure =
        co_await showConfirmDialog(ttArgs(QStringLiteral("%s：%s\n警告！单据删除后将不可恢复\n确认删除吗？"),
                                          {config ? config->typeName.value_or(QString()) : QString(), m_bm.code}));
    if (!self || !sure)
        co_return;
    const bool deleted = co_await BillListModel::deleteBill(m_bm.id);
    if (!self || !deleted)
        co_return;
    if (m_onDeleted)
        m_onDeleted();
    Routes::inst().back();
}
