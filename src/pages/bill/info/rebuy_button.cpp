/*
 * Shows a small button that imports goods lines into a bill, and takes itself out of the row when
 * the bill does not qualify. offered() decides both whether it is visible and whether a tap is
 * acted on. rebuy() waits twice, for the import page and for the import itself, and after each
 * wait checks that the bill still exists.
 */
#include "pages/bill/info/rebuy_button.h"

#include "entity/bill/bill_import_entity.h"
#include "model/bill/bm.h"
#include "pages/bill/import_bill_page.h"
#include "util/translate.h"
#include "widgets/bill/bill_head_style.h"
#include "widgets/button/ex_button.h"
#include "widgets/route/routes.h"
#include "widgets/screen/bill_notifiers.h"
#include "widgets/toast/toast.h"

#include <QHBoxLayout>

RebuyButton::RebuyButton(BM &bm, BillHeadProvider *head, BillBodyProvider *body, BillFooterProvider *footer,
                         QWidget *parent)
    : QWidget(parent), m_bm(bm), m_body(body), m_footer(footer)
{
    setObjectName(QStringLiteral("rebuyButton"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    const BillHeadStyle style = BillHeadStyle::current();
    ExButton::Params p;
    p.text = tt(QStringLiteral("调单"));
    p.style = style.rebuyText;
    p.borderColor = style.rebuyBorder;
    p.height = 24;
    p.radius = 12;
    p.padding = QMargins(10, 0, 10, 0);
    p.onPressed = [this] { rebuy(); };
    m_button = new ExButton(std::move(p), this);
    m_button->setObjectName(QStringLiteral("rebuyButtonFace"));
    row->addWidget(m_button);
    if (head)
        connect(head, &ChangeNotifier::changed, this, [this] { refresh(); });
    refresh();
}

bool RebuyButton::offered(const BM &bm)
{
    const qint64 type = bm.typeId;
    // A partner without an id and one with id 0 are treated alike: both mean that there is nobody
    // to import from.
    return BT::isTradeBill(type) && bm.customer.id.value_or(0) != 0;
}

void RebuyButton::refresh()
{
    const bool shown = offered(m_bm);
    setVisible(shown);
    // Hidden, it takes no room in the summary line.
    setFixedWidth(shown ? QWIDGETSIZE_MAX : 0);
    // setFixedWidth sets the minimum along with the maximum. Without this reset a button shown
    // again would demand QWIDGETSIZE_MAX pixels instead of merely being allowed to grow.
    if (shown)
        setMinimumWidth(0);
}

QCoro::Task<void> RebuyButton::rebuy()
{
    if (m_busy || !offered(m_bm))
        co_return;
    const QPointer<RebuyButton> self(this);
    BM *bm = &m_bm;
    const Alive bmAlive = bm->alive();
    // Kept before the awaits: the button itself may be gone by then.
    const QPointer<BillBodyProvider> body = m_body;
    const QPointer<BillFooterProvider> footer = m_footer;
    m_busy = true;
    const QVariant result = co_await Routes::inst().to<ImportBillPage>({.bm = bm, .generate = false});
    if (self)
        m_busy = false;
    const std::optional<QList<BillImportData>> picked = routeResult<QList<BillImportData>>(result);
    // No list means the page was left without a choice, and the bill stays as it is.
    if (!bmAlive || !picked)
        co_return;
    co_await bm->importGoods(*picked);
    if (!bmAlive)
        co_return;
    bm->refreshTotal();
    ToastHost::dismissAll();
    // A redraw meanwhile took the button away: whoever drew the new one shows the bill as it is.
    if (!self)
        co_return;
    // Told only after refreshTotal(), so that both listeners read the new totals.
    if (body)
        body->notifyListeners();
    if (footer)
        footer->notifyListeners();
}
