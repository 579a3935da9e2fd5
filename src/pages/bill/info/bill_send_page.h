#pragma once

#include "util/life_guard.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/bill_notifiers.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <qcoro/qcorotask.h>

class BM;
class ExButton;
class MousePanScrollView;
class NormalSend;
class PointerWatch;
class QHBoxLayout;
class QVBoxLayout;

// The shipping view laid over a phone bill: its delivery and comment blocks with the final
// actions. Closes with 0 after a draft save, 2 after shipping, nothing when left otherwise.
// It floats over the bill page, which stays shown and live under the dimmed barrier.
class BillSendPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"BillSendPage";
    struct Args
    {
        BM *bm = nullptr;
        // The view works on a live bill, so it is opened typed only.
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit BillSendPage(const Args &args);
    // Opens the view over the bill page on top and answers what it closed with.
    static QCoro::Task<QVariant> open(BM &bm);

    // The sheet's share of the height, at most.
    static constexpr double kMaxSheetShare = 0.85;
    // A pull of the sheet this far down, from any part of it, closes the view.
    static constexpr int kPullToClose = 60;

    QWidget *sheet() const { return m_sheet; }
    QWidget *barrier() const { return m_barrier; }
    QWidget *handle() const { return m_handle; }
    QWidget *content() const { return m_content; }
    NormalSend *sendBlock() const { return m_send; }
    ExButton *printButton() const { return m_print; }
    ExButton *draftButton() const { return m_draft; }
    ExButton *shipButton() const { return m_ship; }
    BillHeadProvider &headProvider() { return m_head; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildBar(QVBoxLayout *sheetColumn);
    void placeSheet();
    // The sheet's own pulls: on its grip and its bar, which do not scroll.
    bool onSheetPointer(QObject *target, QEvent *event);
    void closeWith(const QVariant &result);
    void print();
    QCoro::Task<void> saveDraft();
    QCoro::Task<void> ship();

    BM *m_bm = nullptr;
    // The view's own notifiers for the blocks inside it.
    BillHeadProvider m_head;
    BillBodyProvider m_body;
    QWidget *m_barrier = nullptr;
    QWidget *m_sheet = nullptr;
    QWidget *m_handle = nullptr;
    MousePanScrollView *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    NormalSend *m_send = nullptr;
    ExButton *m_print = nullptr;
    ExButton *m_draft = nullptr;
    ExButton *m_ship = nullptr;
    PointerWatch *m_pullWatch = nullptr;
    int m_pullFrom = -1;
    bool m_pulling = false;
    bool m_cancelling = false;
    bool m_busy = false;
    bool m_closing = false;
    LifeGuard m_life;
};
