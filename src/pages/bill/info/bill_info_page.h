#pragma once

#include "entity/base/owner_entity.h"
#include "entity/base/whse_entity.h"
#include "entity/bill/bill_list_item.h"
#include "model/bill/bm.h"
#include "util/result.h"
#include "widgets/screen/bill_notifiers.h"
#include "widgets/screen/screen_state.h"

#include <QPointer>
#include <QStringView>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class ExIconButton;
class QLabel;
class QTimer;
class QVBoxLayout;

// The phone layout's page of one bill of any type: a saved bill by its id, or a new one prepared
// from the given head values. It owns the bill and the three notifiers its parts redraw on, picks
// the sub-page of the bill's type, keeps a new goods draft in the lost-bill cache, steps through
// the bills of the list it came from, and asks before a system back throws typed input away.
class BillInfoPage : public ScreenState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"BillInfoPage";
    struct Args
    {
        qint64 typeId = 0;
        std::optional<qint64> billId; // none for a new bill
        // Put into the bill before it loads (0 when none).
        std::optional<qint64> status;
        std::optional<qint64> tpId;     // the partner of a new bill
        std::optional<qint64> tpAddrId; // its delivery address (sales bills)
        std::optional<WhseData> warehouse;
        std::optional<OwnerData> owner;
        std::optional<qint64> shopId;
        QString shopName;
        // Run once after a new bill was prepared, before it shows (copies lines in).
        std::function<QCoro::Task<void>(BM &)> onInit;
        // After a save or rollback, with the bill's save result.
        std::function<void(const EffectBillData &)> onSaved;
        std::function<void()> onDeleted;
        BillList nextBillList; // what previous and next step through; empty: no stepping
        // Reads "typeId" (required), "billId", "status", "tpId", "tpAddrId", "shopId", "shopName"
        // and "nextBillList" (maps of "billId", "typeId").
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit BillInfoPage(const Args &args);
    ~BillInfoPage() override;

    // How often a new goods draft is written to the lost-bill cache.
    static constexpr int kAutosaveMs = 10000;

    const Args &args() const { return m_args; }
    BM &bm() { return *m_bm; }
    BillHeadProvider &headProvider() { return m_head; }
    BillBodyProvider &bodyProvider() { return m_body; }
    BillFooterProvider &footerProvider() { return m_footer; }
    // The sub-page of the bill's type; none before the first show.
    QWidget *subPage() const { return m_subPage; }
    // The autosave of a new goods draft; none for any other bill.
    QTimer *autosaveTimer() const { return m_autosave; }
    // Whether the first load (and every load of previous or next) has ended.
    bool loaded() const { return m_loads == 0 && m_started; }

    // The title's parts and the app bar's actions, as shown now.
    QLabel *typeNameLabel() const { return m_typeName; }
    ExIconButton *codeButton() const { return m_code; }
    ExIconButton *restoreButton() const { return m_restore; }
    ExIconButton *prevButton() const { return m_prev; }
    ExIconButton *nextButton() const { return m_next; }
    ExIconButton *listButton() const { return m_list; }

    // The system's back (a back key, Esc, the mouse's back button): the page goes only when that
    // loses nothing the user typed, or after asking. The app bar's arrow leaves at once.
    QCoro::Task<void> systemBack();
    // Steps to the bill before (-1) or after (1) the current one in the list.
    void stepBill(int direction);
    // Whether the bill differs from its head snapshot (lines, totals, attachments).
    bool billChanged() const;

    // The three-button question of the exit, for tests: its root widget while it is open.
    QWidget *exitQuestion() const { return m_exitQuestion; }

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    void buildFrame(bool again) override;
    QCoro::Task<void> initData() override;
    // The app bar's arrow: the exit of the back key, question and all.
    void requestBack() override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    QCoro::Task<void> loadData(std::optional<qint64> id, qint64 typeId);
    void openNextBill(std::optional<qint64> id, qint64 typeId);
    QCoro::Task<void> restoreLostBill();
    QCoro::Task<void> editBillCode();
    void openBillList();
    // Redraws the title and the restore button, and puts the sub-page of the bill's type in place.
    void onBodyChanged();
    void refreshTitle();
    void placeSubPage();
    void startAutosave();
    void leave();

    Args m_args;
    std::unique_ptr<BM> m_bm;
    BillHeadProvider m_head;
    BillBodyProvider m_body;
    BillFooterProvider m_footer;
    QTimer *m_autosave = nullptr;
    QWidget *m_subPage = nullptr;
    int m_subPageFamily = -1;
    QVBoxLayout *m_root = nullptr;
    int m_loads = 0;
    bool m_started = false;
    bool m_exiting = false;
    QPointer<QWidget> m_exitQuestion;

    QLabel *m_typeName = nullptr;
    QWidget *m_videoIcon = nullptr;
    QWidget *m_typeIcon = nullptr;
    ExIconButton *m_code = nullptr;
    ExIconButton *m_restore = nullptr;
    ExIconButton *m_prev = nullptr;
    ExIconButton *m_next = nullptr;
    ExIconButton *m_list = nullptr;
};
