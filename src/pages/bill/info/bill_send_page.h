#pragma once

#include "util/life_guard.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/bill_notifiers.h"

#include <QPixmap>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <qcoro/qcorotask.h>

class BM;
class ExButton;
class MousePanScrollView;
class NormalSend;
class QHBoxLayout;
class QVBoxLayout;

// The shipping view laid over a phone bill: its delivery and comment blocks with the final
// actions. Closes with 0 after a draft save, 2 after shipping, nothing when left otherwise.
// The phone's page stack shows one page at a time, so the view keeps a picture of the page it
// opened over and draws it dimmed behind its sheet.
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

    // The sheet's share of the height, at most.
    static constexpr double kMaxSheetShare = 0.85;
    // A pull of the sheet's handle this far down closes the view.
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
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildBar(QVBoxLayout *sheetColumn);
    void placeSheet();
    void closeWith(const QVariant &result);
    void print();
    QCoro::Task<void> saveDraft();
    QCoro::Task<void> ship();

    BM *m_bm = nullptr;
    // The view's own notifiers for the blocks inside it.
    BillHeadProvider m_head;
    BillBodyProvider m_body;
    QPixmap m_under;
    QWidget *m_barrier = nullptr;
    QWidget *m_sheet = nullptr;
    QWidget *m_handle = nullptr;
    MousePanScrollView *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    NormalSend *m_send = nullptr;
    ExButton *m_print = nullptr;
    ExButton *m_draft = nullptr;
    ExButton *m_ship = nullptr;
    int m_pullFrom = -1;
    bool m_busy = false;
    bool m_closing = false;
    LifeGuard m_life;
};
