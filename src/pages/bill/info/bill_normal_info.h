#pragma once

#include "model/bill/bm.h"
#include "pages/bill/info/bill_card_list.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class BillBodyProvider;
class BillCashList;
class BillFooterProvider;
class BillHeadProvider;
class BillServiceFeeBlock;
class ExIconButton;
class MousePanScrollView;
class QVBoxLayout;
class SubjectItem;
class SuperRichText;
namespace statepage {
class BackTopButton;
}

// The body of the phone bill page for the goods bills: one scrolling column of the head card,
// the goods section (two on an assembly bill) with its entry buttons and cards, the money,
// payment and delivery blocks, the comment and the information block, over the fixed action bar.
// The head card redraws on the head notifier, the column on the body notifier, the bar and the
// information block on the footer notifier.
class BillNormalInfo : public QWidget
{
    Q_OBJECT
public:
    BillNormalInfo(BillHeadProvider &head, BillBodyProvider &body, BillFooterProvider &footer, BM &bm,
                   std::function<void()> onDeleted = {}, std::function<void(const EffectBillData &)> onSaved = {},
                   QWidget *parent = nullptr);
    ~BillNormalInfo() override;

    // From this scroll offset on the back-to-top button shows.
    static constexpr int kShowTopOffset = 2000;
    // How long the view takes to bring a found line to its top.
    static constexpr int kFindScrollMs = 100;

    bool listExpanded() const { return m_listExpanded; }
    bool showTop() const { return m_showTop; }
    MousePanScrollView *scrollView() const { return m_scroll; }
    QWidget *headCard() const { return m_headCard; }
    // The cards of the main (raw-material) section and of the finished goods; none while
    // folded, without lines or after a save.
    BillCardList *mainCards() const { return m_mainCards; }
    BillCardList *finishedCards() const { return m_finishedCards; }
    QWidget *functionBar() const { return m_bar; }
    QWidget *infoBlock() const { return m_info; }
    statepage::BackTopButton *backTopButton() const { return m_backTop; }

    // "选货", "输入" and "扫码" of a section.
    QCoro::Task<void> selectGoods(bool expand);
    QCoro::Task<void> searchGoodsPage(bool expand);
    QCoro::Task<void> scanGoods(bool expand);
    // The search button: asks for a text and brings the first main line that holds it into view.
    QCoro::Task<void> findLine();
    // Puts the main line at index at the top of the view; false without such a card.
    bool scrollToMainLine(int index);
    // The scroll to the last line found; none before the first search found one.
    QVariantAnimation *findScroll() const { return m_findScroll; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildHead();
    void rebuildBody();
    // A redraw that keeps the blocks: the section summaries, the cards of changed lines and the
    // payment block are drawn anew (the money block redraws on the body notifier itself). False
    // when the body is to be built anew.
    bool refreshBody();
    void rebuildFooter();
    // The action bar: built anew (again), or only when it is to show or go.
    void placeBar(bool again);
    QWidget *buildHeadCard();
    QWidget *buildSection(const QString &title, bool expand);
    QString sectionText(const QString &title, bool expand) const;
    QWidget *buildInfoBlock();
    QWidget *buildPayment();
    BillCardList *buildCards(bool expand, BillCardList *kept);
    bool partnerChecked();
    void listenScroll();
    void placeBackTop();
    QCoro::Task<void> chooseShop();
    QCoro::Task<void> openBillConfig();

    BillHeadProvider &m_headProvider;
    BillBodyProvider &m_bodyProvider;
    BillFooterProvider &m_footerProvider;
    BM &m_bm;
    std::function<void()> m_onDeleted;
    std::function<void(const EffectBillData &)> m_onSaved;

    bool m_listExpanded = true;
    bool m_showTop = false;
    QVariantAnimation *m_findScroll = nullptr;
    int m_findIndex = -1;
    MousePanScrollView *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_headSlot = nullptr;
    QVBoxLayout *m_bodySlot = nullptr;
    QVBoxLayout *m_barSlot = nullptr;
    QVBoxLayout *m_infoSlot = nullptr;
    QWidget *m_headCard = nullptr;
    // The customer row keeps its search and in-place list across head redraws; the row of
    // warehouse, staff and date below it hides while that list is open.
    QPointer<QWidget> m_customerRow;
    QPointer<QWidget> m_customerBelow;
    QWidget *m_bar = nullptr;
    QWidget *m_info = nullptr;
    QPointer<QWidget> m_infoHolder;
    // The bill as the information block was last built for.
    struct InfoShape
    {
        qint64 type = -1;
        qint64 status = -1;
        qint64 id = -1;
        bool operator==(const InfoShape &) const = default;
    };
    InfoShape m_infoShape;
    // What decides which blocks the body holds and what they show beyond the lines and the
    // totals: a redraw that finds it the same refreshes the body in place, so that typing a
    // quantity in a long bill redraws its card and the totals, not every block.
    struct BodyShape
    {
        qint64 type = -1;
        qint64 status = -1;
        qint64 id = -1;
        bool saved = false;
        bool expanded = true;
        bool lines = false;
        // Whether a section has the search and fold buttons, and whether the finished goods have lines.
        bool mainButtons = false;
        bool finishedLines = false;
        bool finishedButtons = false;
        bool payment = false;
        bool info = false;
        bool editBeforeSend = false;
        QString comment;
        std::optional<qint64> invoice;
        qsizetype images = 0;
        bool operator==(const BodyShape &) const = default;
    };
    BodyShape bodyShape() const;
    // None before the first build, and after a change of the bill's settings.
    std::optional<BodyShape> m_bodyShape;
    QString m_mainTitle;
    QString m_finishedTitle;
    QPointer<SuperRichText> m_mainSummary;
    QPointer<SuperRichText> m_finishedSummary;
    QPointer<BillCashList> m_cash;
    QPointer<BillServiceFeeBlock> m_serviceFee;
    // The settlement account the service fee of an assembly is booked on, kept across redraws.
    std::weak_ptr<SubjectItem> m_serviceCashLine;
    QPointer<BillCardList> m_mainCards;
    QPointer<BillCardList> m_finishedCards;
    statepage::BackTopButton *m_backTop = nullptr;
};
