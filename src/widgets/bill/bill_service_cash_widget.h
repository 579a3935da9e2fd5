#pragma once

#include "util/life_guard.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>

class BM;
class ExIconButton;
class QHBoxLayout;
class SubjectItem;

// The service fee of an assembly: the finished goods' service amount minus the raw materials',
// booked on one settlement account at every redraw. The account line is the host's, kept across
// its redraws; a tap chooses another one. Shown in the footer of the desktop bill form and in a
// card of the phone bill page; hidden while there is no fee.
class BillServiceCashWidget : public QWidget
{
    Q_OBJECT
public:
    BillServiceCashWidget(BM &bill, std::weak_ptr<SubjectItem> &line, QWidget *parent = nullptr);

    void redraw();
    // Empty while there is no fee, when the widget is hidden.
    QString label() const { return m_label; }
    ExIconButton *valueButton() const { return m_value; }
    bool locked() const;

private:
    QCoro::Task<void> tap();

    BM &m_bill;
    std::weak_ptr<SubjectItem> &m_line;
    QHBoxLayout *m_row = nullptr;
    ExIconButton *m_value = nullptr;
    QString m_label;
    bool m_busy = false;
    LifeGuard m_life;
};
