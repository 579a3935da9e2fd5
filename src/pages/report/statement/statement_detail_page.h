#pragma once

#include "entity/report/statement_list_entity.h"
#include "model/statement_model.h"
#include "util/result.h"
#include "widgets/list/group_list_view.h"
#include "widgets/screen/screen_state.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class DateScopeCombo;
class ExButton;
class ExCheckBox;
class ExIconButton;
class FlexList;
class ListFooter;
class QLabel;

using StatementBillList = GroupListView<StatementDetailDataBillList, QString>;

// The phone layout's statement of one customer or supplier over a period: the four sums, the
// partner's bills as cards (grouped by period when asked, with their goods lines in detail mode)
// paged by scrolling, and the three ways to pass the statement on. The page shares its model with
// the statement preview.
class StatementDetailPage : public ScreenState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"StatementDetailPage";
    struct Args
    {
        StatementListData data;
        // A statement row; its "id" is required.
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit StatementDetailPage(const Args &args);
    ~StatementDetailPage() override;

    const Args &args() const { return m_args; }
    const std::shared_ptr<StatementModel> &model() const { return m_stm; }

    // Loads from page 1 again (a choice changed) and redraws; withDetail shows the loading box of a
    // load with goods lines. While the model loads, the reload waits for that load to end, so the
    // list always ends as the last choice asks.
    QCoro::Task<void> reload(bool withDetail = false);
    // The next page, when there is one and nothing loads.
    QCoro::Task<void> loadMore();
    // Whether a load of this page runs or waits.
    bool busy() const { return m_stm->loading || m_reloadWanted; }

    QCoro::Task<void> search();
    QCoro::Task<void> openSortSheet();
    void choosePeriod(std::optional<QDateTime> start, std::optional<QDateTime> end);
    void setSimpleMode(bool on);
    void setDetail(bool on);
    void setSpec(bool on);
    QCoro::Task<void> sharePreview();
    QCoro::Task<void> shareExcel();
    QCoro::Task<void> shareWechat();
    // Opens the loaded bill at index with every loaded bill to step through.
    void openBill(int index);

    // The parts as shown now (for tests and the owner's rebuild).
    ExIconButton *searchButton() const { return m_search; }
    ExIconButton *sortButton() const { return m_sort; }
    DateScopeCombo *periodPicker() const { return m_period; }
    // The amount and caption labels of sum cell i (0 to 3).
    QLabel *sumAmount(int i) const { return i >= 0 && i < m_sumAmounts.size() ? m_sumAmounts.at(i) : nullptr; }
    QLabel *sumCaption(int i) const { return i >= 0 && i < m_sumCaptions.size() ? m_sumCaptions.at(i) : nullptr; }
    ExCheckBox *simpleBox() const { return m_simpleBox; }
    ExCheckBox *detailBox() const { return m_detailBox; }
    ExCheckBox *specBox() const { return m_specBox; }
    StatementBillList *billView() const { return m_list; }
    ListFooter *endLine() const { return m_endLine; }
    QList<ExButton *> shareButtons() const { return m_shareButtons; }

protected:
    QCoro::Task<void> initData() override;
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    void buildFrame(bool again) override;

private:
    QCoro::Task<void> runLoad(bool refresh, bool withDetail);
    // Waits until the shared model has ended a load that another screen started; false when the
    // page went meanwhile.
    QCoro::Task<bool> untilModelIdle();
    void listenScroll();
    void redraw();
    QWidget *buildSortRow();
    QWidget *buildSums();
    QWidget *buildChecks();
    QWidget *buildShareRow();
    QWidget *buildSortItem(int index) const;
    QWidget *buildGroupHeader(const StatementDetailDataBillList &bill) const;
    QWidget *buildBillCard(const StatementDetailDataBillList &bill, int index, GroupPosition position);
    QWidget *buildGoodsLine(const StatementDetailDataBillList &bill,
                            const StatementDetailDataBillListDetail &line) const;
    QWidget *sortLabel() const;

    Args m_args;
    std::shared_ptr<StatementModel> m_stm;
    bool m_reloadWanted = false;
    bool m_wantedWithDetail = false;

    QPointer<QWidget> m_frame;
    ExIconButton *m_search = nullptr;
    ExIconButton *m_sort = nullptr;
    DateScopeCombo *m_period = nullptr;
    QList<QLabel *> m_sumAmounts;
    QList<QLabel *> m_sumCaptions;
    ExCheckBox *m_simpleBox = nullptr;
    ExCheckBox *m_detailBox = nullptr;
    ExCheckBox *m_specBox = nullptr;
    StatementBillList *m_list = nullptr;
    ListFooter *m_endLine = nullptr;
    QList<ExButton *> m_shareButtons;
};
