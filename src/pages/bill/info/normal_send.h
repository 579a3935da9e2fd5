#pragma once

#include "util/life_guard.h"

#include <QString>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class BM;
class BillBodyProvider;
class BillHeadProvider;
class BillHeadTapArea;
class ExIconButton;
class QLabel;
class QVBoxLayout;
class SuperRichText;

// The delivery data of a phone sales or purchase bill: the customer's address (sales types), the
// courier's tracking number and the logistics company. It keeps nothing of its own: every value
// lives in the bill and the block redraws from it after each change and whenever the body (or,
// for the address, the head) is told of one.
class NormalSend : public QWidget
{
    Q_OBJECT
public:
    NormalSend(BM &bm, BillHeadProvider &head, BillBodyProvider &body, QWidget *parent = nullptr);

    // Whether the block shows for a bill type: 4, 5, 6, 1, 2, 3 with "show_send" in its settings.
    static bool showsFor(qint64 billType);

    void redraw();
    // Whether the lines take input (the tracking button always does).
    bool editable() const;

    BillHeadTapArea *addressRow() const { return m_addressRow; }
    SuperRichText *addressText() const { return m_addressText; }
    BillHeadTapArea *courierRow() const { return m_courierRow; }
    BillHeadTapArea *companyRow() const { return m_companyRow; }
    QLabel *courierValue() const { return m_courierValue; }
    QLabel *companyValue() const { return m_companyValue; }
    ExIconButton *trackButton() const { return m_track; }
    ExIconButton *scanButton() const { return m_scan; }

private:
    // What the block shows, as one text: a notice that leaves it the same redraws nothing.
    QString shownState() const;
    void redrawIfChanged();
    QCoro::Task<void> chooseAddress();
    QCoro::Task<void> inputCourier();
    QCoro::Task<void> inputCompany();
    QCoro::Task<void> scanCourier();
    QCoro::Task<void> track();
    // Awaits a text from the user and, unless none came, makes it the bill's field.
    QCoro::Task<void> askAndSet(QCoro::Task<std::optional<QString>> asking, QString BM::*field);

    BM &m_bm;
    BillHeadProvider &m_head;
    BillBodyProvider &m_body;
    QVBoxLayout *m_column = nullptr;
    BillHeadTapArea *m_addressRow = nullptr;
    SuperRichText *m_addressText = nullptr;
    BillHeadTapArea *m_courierRow = nullptr;
    BillHeadTapArea *m_companyRow = nullptr;
    QLabel *m_courierValue = nullptr;
    QLabel *m_companyValue = nullptr;
    ExIconButton *m_track = nullptr;
    ExIconButton *m_scan = nullptr;
    bool m_busy = false;
    QString m_shown;
    LifeGuard m_life;
};
