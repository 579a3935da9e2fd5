/*
 * Books an assembly's service fee on a settlement account and shows account and amount as a
 * tappable value. redraw() has the bill book the fee on m_line and rebuilds the row from the
 * result; tap() loads the accounts if there are none, lets the user choose, points m_line at the
 * choice and redraws, which books the fee there. m_line refers to the host's own pointer, so that
 * pointer must outlive the widget.
 */
#include "widgets/bill/bill_service_cash_widget.h"

#include "model/bill/bill_subject.h"
#include "model/bill/bm.h"
#include "model/subject_model.h"
#include "util/prefs.h"
#include "util/pub_function.h"
#include "widgets/bill/bill_footer_parts.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/ex_icon.h"
#include "widgets/layout/retire_layout.h"
#include "widgets/list/list_sheet.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

namespace {

constexpr int kRowSpacing = 4;
constexpr int kSheetIconGap = 10;
constexpr int kSheetRowHeight = 45;
constexpr int kSheetPadding = 15;

bool isDraft(const BM &bill)
{
    return bill.status == 0;
}

// One row of the account sheet: the account's icon, a gap and its name.
QWidget *accountTile(const SubjectItem &item)
{
    auto *tile = new QWidget;
    tile->setObjectName(QStringLiteral("serviceCashAccount"));
    tile->setFixedHeight(kSheetRowHeight);
    // Clicks pass through the tile to whatever lies beneath it, so the tile itself never takes a
    // press.
    tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = bill_footer::widgetRow(tile, kSheetIconGap);
    row->setContentsMargins(kSheetPadding, 0, kSheetPadding, 0);
    const SubjectIcon icon = SubjectModel::icon(item.code);
    row->addWidget(new ExIcon(int(icon.glyph), icon.size, QColor::fromRgb(icon.color)));
    auto *name = plainLabel(item.name, 14.2, currentTheme().page.text);
    name->setObjectName(QStringLiteral("serviceCashAccountName"));
    row->addWidget(name, 1);
    return tile;
}

} // namespace

BillServiceCashWidget::BillServiceCashWidget(BM &bill, std::weak_ptr<SubjectItem> &line, QWidget *parent)
    : QWidget(parent), m_bill(bill), m_line(line)
{
    setObjectName(QStringLiteral("BillServiceCashWidget"));
    m_row = bill_footer::widgetRow(this, kRowSpacing);
    redraw();
}

bool BillServiceCashWidget::locked() const
{
    return !isDraft(m_bill);
}

void BillServiceCashWidget::redraw()
{
    retireLayoutItems(m_row);
    // The old button goes with the retired row; without a fee the pointer stays null.
    m_value = nullptr;
    // The fee follows the service lines at every redraw, on the line kept for it.
    const std::optional<BM::ServiceFee> fee = m_bill.bookServiceFee(m_line);
    if (!fee) {
        m_label.clear();
        hide();
        return;
    }
    // Shown again only inside its host: a widget not yet placed would show as a window of its own.
    if (isHidden() && parentWidget())
        show();
    const BillSubject &cash = m_bill.cash();
    m_label = fee->label + tt(QStringLiteral("："));
    m_row->addWidget(bill_footer::fieldLabel(m_label));
    QString value;
    const std::shared_ptr<SubjectItem> item = m_line.lock();
    // The value stays empty when the account has expired or the group's sum is 0. The amount loses
    // its sign: -12 and 12 read the same.
    if (cash.sumMoney != 0 && item)
        value = item->name + QStringLiteral(": ") + roundToTotal(std::abs(fee->amount));
    // A placed bill never gets the glyph, as it can no longer be set; its empty value stays blank.
    const bool glyph = isDraft(m_bill) && cash.tips.isEmpty();
    m_value = bill_footer::valueButton(value, glyph, TST::smallPrimary(), locked(), [this] { tap(); });
    m_row->addWidget(m_value);
    m_row->addStretch(1);
}

QCoro::Task<void> BillServiceCashWidget::tap()
{
    // m_busy keeps a second tap from opening another sheet while the first one waits. The lock is
    // tested again because the bill may have left the draft state since the button was made.
    if (m_busy || locked())
        co_return;
    // Both watches are taken before the first await. The widget and the bill can each go away
    // during a wait, so both are tested after each one, before a member or the bill is used.
    const Alive alive = m_life.watch();
    const Alive billAlive = m_bill.alive();
    const BusyScope busy(m_busy, alive);

    BillSubject &cash = m_bill.cash();
    if (cash.itemList.isEmpty()) {
        co_await cash.loadSubjectList(QStringLiteral("10"));
        if (!alive || !billAlive)
            co_return;
    }
    // The sheet lists the lines as they are now; the group may change under it.
    const QList<std::shared_ptr<SubjectItem>> items = cash.itemList;
    ListSheetArgs args;
    args.itemCount = int(items.size());
    // The builder holds its own copy of the list, so row numbers keep matching the accounts even
    // if the bill loads others meanwhile. A number out of range gets an empty widget.
    args.builder = [items](int index) -> QWidget * {
        return index >= 0 && index < items.size() ? accountTile(*items.at(index)) : new QWidget;
    };
    const std::optional<int> chosen = co_await showListSheet(SheetPosition::bottom, std::move(args));
    if (!alive || !billAlive)
        co_return;
    // Closing the sheet without a choice lands here too. With 3 accounts, 0 to 2 are accepted and
    // 3 is not.
    if (!chosen || *chosen < 0 || *chosen >= items.size()) {
        // Chosen again from the bill's lines at the next redraw.
        m_line.reset();
        co_return;
    }
    const std::shared_ptr<SubjectItem> &item = items.at(*chosen);
    // m_line is weak and does not keep the account alive. It must be set before redraw(), which
    // books the fee through it.
    m_line = item;
    m_bill.cash().init();
    Prefs::getInstance().putString(QStringLiteral("defaultServiceCashCode"), item->code);
    redraw();
}
