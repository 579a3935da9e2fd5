#include "model/bill/bill_edit.h"

#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"

#include <algorithm>

BillEdit::BillEdit(BM *bm)
{
    if (!bm)
        return;
    m_notifier = bm->notifier();
    m_bill = bm->alive();
    auto &running = m_notifier->m_running;
    if (!running.empty()) {
        BillEdit *outer = running.back();
        if (!outer->m_open)
            outer->m_open = std::make_shared<const char>('\0');
        m_outer = outer->m_open;
        m_inner = true;
    }
    running.push_back(this);
}

BillEdit::BillEdit(const CartGoods *line) : BillEdit(line ? line->bm : nullptr)
{
}

BillEdit::~BillEdit()
{
    if (!m_bill)
        return;
    leave();
    if (m_inner && !m_outer.expired())
        return;
    BillNotifier *notifier = m_notifier;
    if (notifier->m_telling)
        return;
    notifier->m_telling = true;
    Q_EMIT notifier->changed();
    // A listener may have closed the bill's screen and the bill with it.
    if (m_bill)
        notifier->m_telling = false;
}

void BillEdit::enter()
{
    if (m_bill)
        m_notifier->m_running.push_back(this);
}

void BillEdit::leave()
{
    if (!m_bill)
        return;
    auto &running = m_notifier->m_running;
    // Normally the innermost; looked for from there in any case, so that no edit that has ended
    // or is waiting stays among the running ones.
    const auto it = std::find(running.rbegin(), running.rend(), this);
    if (it != running.rend())
        running.erase(std::next(it).base());
}
