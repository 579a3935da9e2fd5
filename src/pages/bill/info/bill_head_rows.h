#pragma once

#include "entity/base/owner_entity.h"
#include "entity/base/shop_list_entity.h"
#include "entity/base/tp_entity.h"
#include "entity/base/whse_entity.h"
#include "util/life_guard.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

class BM;
class BillBodyProvider;
class BillFooterProvider;
class BillHeadListSelector;
class BillHeadProvider;
class DateSelector;
class PartnerPickList;
class QLabel;
class QVBoxLayout;
class SuperRichText;
class TopFloatFlag;
template <class T> class BillHeadBottomSelector;

// The head rows of a phone bill: each shows one head value of the bill, changes it on a draft
// and applies the change to the bill. A row takes no input once the bill is not a draft; the
// partner rows' summary line (and the buttons in it) stays active at every status.

// What stands at the right of a partner's summary line.
enum class PartnerButton
{
    None,
    CashOrPay, // the receipt or payment shortcut of a placed or saved sales or purchase bill
    Rebuy,     // "调单" on an unsaved draft
};

// The partner rows' shared parts: the account summary text, with its counts and amounts between
// "┋" and the debt between "‡" (a supplier's payments shown with their sign reversed), and the
// button the line ends with.
QString partnerSummaryText(const BM &bm, bool customer);
PartnerButton partnerButton(const BM &bm);
// Whether the bill type's configuration shows the summary line ("show_debt").
bool showsPartnerSummary(qint64 billType);

// The customer with its search field and in-place partner list; tells the body after a change.
// The page keeps the one row for the bill's life: its list lives in it. The footer and the head
// notifiers, when given, are told and followed by "调单".
class BillHeadCustomer : public QWidget
{
    Q_OBJECT
public:
    BillHeadCustomer(BM &bm, BillBodyProvider &body, QWidget *parent = nullptr, BillFooterProvider *footer = nullptr,
                     BillHeadProvider *head = nullptr);
    ~BillHeadCustomer() override;

    // Makes tp the bill's customer (nothing for the one it has) and tells the body.
    QCoro::Task<void> changePartner(TpData tp);
    // Closes the partner list as a back request does; false when it was not open.
    bool closeList();
    bool listOpen() const;
    // Reads the bill again, as the page's rebuild does.
    void sync();

    QLabel *title() const { return m_title; }
    BillHeadListSelector *field() const { return m_field; }
    PartnerPickList *pickList() const { return m_list; }
    // The summary line, when shown; its right end is kept for the partner button.
    QWidget *summaryLine() const { return m_summaryLine; }
    SuperRichText *summary() const { return m_summary; }
    QWidget *buttonSlot() const { return m_buttonSlot; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void placeField();
    void placeBelow();
    void openList();
    void typed(const QString &text);
    QCoro::Task<void> pick(TpData tp);
    QCoro::Task<void> openDetails();
    void openStatement();

    BM &m_bm;
    BillBodyProvider &m_body;
    QVBoxLayout *m_column = nullptr;
    QLabel *m_title = nullptr;
    BillHeadListSelector *m_field = nullptr;
    bool m_fieldEditable = false;
    PartnerPickList *m_list = nullptr;
    QWidget *m_below = nullptr;
    // What the line under the row was built for.
    QString m_belowKey;
    QWidget *m_summaryLine = nullptr;
    SuperRichText *m_summary = nullptr;
    QWidget *m_buttonSlot = nullptr;
    QPointer<BillFooterProvider> m_footer;
    QPointer<BillHeadProvider> m_head;
    bool m_pressed = false;
    LifeGuard m_life;
};

// The supplier; tells the head after a change. The body and the footer notifiers, when given, are
// told by "调单".
class BillHeadSupplier : public QWidget
{
    Q_OBJECT
public:
    BillHeadSupplier(BM &bm, BillHeadProvider &head, QWidget *parent = nullptr, BillBodyProvider *body = nullptr,
                     BillFooterProvider *footer = nullptr);

    // Makes tp the bill's supplier (nothing for the one it has) and tells the head.
    QCoro::Task<void> changePartner(TpData tp);
    QCoro::Task<void> openSelector();
    void refresh();

    QWidget *valueBox() const { return m_valueBox; }
    QLabel *value() const { return m_value; }
    QWidget *summaryLine() const { return m_summaryLine; }
    SuperRichText *summary() const { return m_summary; }
    QWidget *buttonSlot() const { return m_buttonSlot; }

private:
    void openStatement();

    BM &m_bm;
    BillHeadProvider &m_head;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_valueBox = nullptr;
    QLabel *m_value = nullptr;
    QWidget *m_summaryLine = nullptr;
    SuperRichText *m_summary = nullptr;
    QWidget *m_buttonSlot = nullptr;
    QPointer<BillBodyProvider> m_body;
    QPointer<BillFooterProvider> m_footer;
    LifeGuard m_life;
};

// The warehouse, or with target the bill's second warehouse. A choice tells the head, and the
// body when one is given.
class BillHeadWarehouse : public QWidget
{
    Q_OBJECT
public:
    BillHeadWarehouse(BM &bm, BillHeadProvider &head, bool target = false, QWidget *parent = nullptr,
                      BillBodyProvider *body = nullptr);

    // Sets the chosen warehouse, reloads the stock of the lines it concerns and tells the head.
    QCoro::Task<void> choose(WhseData whse);
    void refresh();
    BillHeadBottomSelector<WhseData> *selector() const { return m_selector; }

private:
    BM &m_bm;
    BillHeadProvider &m_head;
    bool m_target = false;
    QPointer<BillBodyProvider> m_body;
    BillHeadBottomSelector<WhseData> *m_selector = nullptr;
    LifeGuard m_life;
};

// The staff member, under its title ("业务员" when none is given).
class BillHeadOwner : public QWidget
{
    Q_OBJECT
public:
    BillHeadOwner(BM &bm, BillHeadProvider &head, QString title = QString(), QWidget *parent = nullptr);

    void choose(const OwnerData &owner);
    void refresh();
    BillHeadBottomSelector<OwnerData> *selector() const { return m_selector; }

private:
    BM &m_bm;
    BillHeadProvider &m_head;
    QString m_title;
    BillHeadBottomSelector<OwnerData> *m_selector = nullptr;
};

// The shop (business unit).
class BillHeadShop : public QWidget
{
    Q_OBJECT
public:
    BillHeadShop(BM &bm, BillHeadProvider &head, QWidget *parent = nullptr);

    void choose(const ShopListData &shop);
    // The sheet's add action: a name asked for, saved as a new shop that the bill takes at once;
    // the new shop alone, or nothing.
    QCoro::Task<QList<ShopListData>> addShop();
    void refresh();
    BillHeadBottomSelector<ShopListData> *selector() const { return m_selector; }

private:
    BM &m_bm;
    BillHeadProvider &m_head;
    BillHeadBottomSelector<ShopListData> *m_selector = nullptr;
};

// The business date ("交货日期" on orders).
class BillHeadDate : public QWidget
{
    Q_OBJECT
public:
    BillHeadDate(BM &bm, BillHeadProvider &head, QWidget *parent = nullptr);

    void refresh();
    QLabel *title() const { return m_title; }
    DateSelector *selector() const { return m_selector; }

private:
    BM &m_bm;
    BillHeadProvider &m_head;
    QLabel *m_title = nullptr;
    DateSelector *m_selector = nullptr;
};

// The bill's state label, laid by the page over its head card, `right` from the card's right edge.
// Shown only for a bill of a type with a source (1 or more).
class BillHeadStateWidget : public QWidget
{
    Q_OBJECT
public:
    BillHeadStateWidget(BM &bm, BillHeadProvider &head, int right, QWidget *parent = nullptr);

    int right() const { return m_right; }
    void refresh();
    TopFloatFlag *flag() const { return m_flag; }

private:
    BM &m_bm;
    BillHeadProvider &m_head;
    int m_right = 0;
    TopFloatFlag *m_flag = nullptr;
};
