#pragma once

#include "model/bill/bm.h"
#include "util/life_guard.h"
#include "widgets/grid/form_grid_controller.h"
#include "widgets/route/bill_form_args.h"
#include "widgets/route/form_tab_controller.h"
#include "widgets/screen/bill_notifiers.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QBoxLayout;
class QVBoxLayout;

// What loadBillData takes besides the bill id and type (the presets of a new bill).
struct LoadBillArgs
{
    std::optional<qint64> tpId;
    std::optional<qint64> tpAddrId;
    std::optional<WhseData> whse;
    std::optional<OwnerData> owner;
    std::optional<qint64> shopId;
    std::optional<QString> shopName;
    std::optional<QString> comment;
    ImportGoods importGoods;

    // The presets of a form's route arguments.
    static LoadBillArgs of(const BillFormArgs &args);
};

// The common base of the desktop bill forms. It owns the bill model, the two grid controllers and
// the head and footer notifiers, lays out the frame (title line and head fields, body, footer and
// buttons) from the form's hooks, loads a new or saved bill, steps through its bill list, offers a
// lost bill back and runs the after-save dialog. A form starts loading when its tab has been added
// to the work area, never in its constructor.
class BillFormState : public QWidget, public TabForm
{
    Q_OBJECT
public:
    explicit BillFormState(BillFormArgs args, QWidget *parent = nullptr);
    ~BillFormState() override;

    const BillFormArgs &args() const { return m_args; }
    BM &bm() { return *m_bm; }
    const BM &bm() const { return *m_bm; }
    BillList &billList() { return m_billList; }
    FormGridController &gridCtrl() { return *m_gridCtrl; }
    FormGridController &gridCtrl2() { return *m_gridCtrl2; }
    BillHeadProvider &headProvider() { return *m_headProvider; }
    BillFooterProvider &footerProvider() { return *m_footerProvider; }
    // Types 11, 13, 14, 15 and 16 build the second grid as well.
    static bool usesSecondGrid(qint64 typeId);

    // Starts initData once, the first time the tab is added.
    void tabAdded() final;
    void tabRemoved() final;
    // The bill being made stays: the form draws itself again in the new language.
    bool remadeForLanguage() const final { return false; }

    // After a save or a delete: closes the tab and tells onSavedBill, or runs the after-save
    // dialog for a new bill.
    QCoro::Task<void> saveBillOkProcess(std::optional<qint64> billId, OnSavedBill onSavedBill);
    // Turns the saved bill back into a draft once question (already asked: "改为草稿后...") is
    // answered yes, then ends as after a save.
    QCoro::Task<void> rollbackAfter(QCoro::Task<bool> question);
    // The question before a saved bill goes back to a draft.
    static QString rollbackQuestion();
    // Hands one grid's calculated columns to printing.
    void fillCalcPrintData(FormGridController &controller);
    // Opens another bill of the bill list in place of this form.
    void openNextBill(std::optional<qint64> billId, qint64 typeId);
    // Closes this form's own tab, found by its key (not the selected one).
    void closeOwnTab();
    // Rebuilds the whole frame.
    void redraw();

protected:
    // Loads what the form needs, copies nextBillList and calls loadBillData. Not awaited.
    virtual QCoro::Task<void> initData() = 0;
    // The base loads the bill; an override calls it first and goes on only when it answers true.
    virtual QCoro::Task<bool> loadBillData(std::optional<qint64> billId, qint64 typeId, LoadBillArgs extra = {});
    virtual QList<QWidget *> billHeaders() = 0;
    virtual QWidget *billBody() = 0;
    virtual QList<QWidget *> billFooter() = 0;
    virtual QList<QWidget *> billButton() = 0;
    // When the tab closes.
    virtual void dispose() {}

    // Whether the form still exists, for its coroutines to check after every await.
    Alive alive() const { return m_life.watch(); }

    // After a language switch, before the frame is drawn again: the grids take the column titles
    // the form makes in the new language.
    virtual void retitleGrids() {}
    void changeEvent(QEvent *event) override;

    // The head and footer alone, without the body (what the two notifiers redraw).
    void redrawHead();
    void redrawFooter();

private:
    void placeBody();
    QWidget *buildTitleLine();
    QCoro::Task<void> editBillCode();
    QCoro::Task<void> openBillConfig();
    void openBillHistory();
    void stepBill(int direction);
    QCoro::Task<void> offerLostBill();
    // Starts both grids' builds (the second one only for the types that use it), not awaited.
    void startGridBuilds();
    QCoro::Task<void> continueBill();
    // The index of the bill in the bill list, or -1.
    int positionInList() const;

    BillFormArgs m_args;
    std::unique_ptr<BM> m_bm;
    BillList m_billList;
    std::unique_ptr<FormGridController> m_gridCtrl;
    std::unique_ptr<FormGridController> m_gridCtrl2;
    BillHeadProvider *m_headProvider = nullptr;
    BillFooterProvider *m_footerProvider = nullptr;
    bool m_started = false;
    bool m_disposed = false;
    // A load is under way; its notice goes also when the tab closes first.
    int m_loading = 0;
    QVBoxLayout *m_frame = nullptr;
    QPointer<QWidget> m_head;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_footer;
    QWidget *m_bodyHolder = nullptr;
    LifeGuard m_life;
};
