#pragma once

#include "entity/base/goods_info_entity.h"
#include "entity/base/tp_entity.h"
#include "entity/report/price_track_detail_entity.h"
#include "entity/report/price_track_list_entity.h"
#include "util/result.h"
#include "widgets/list/paged_load.h"
#include "widgets/screen/info_page_state.h"

#include <QList>
#include <QPointer>
#include <QStringView>
#include <QVariant>

#include <optional>

class ListFooter;
class PriceTrackEditPage;
class QVBoxLayout;

// The phone layout's tracked prices: all tracked goods, the partners of one goods or the goods
// of one partner, and, with a goods and a partner chosen, the editor of their tracked price. The
// back key steps out of the choices, the last one first, and closes the page only when nothing
// is chosen. Both lists share one paging state, so the rows shown always belong to the choice
// shown in the header.
class PriceTrackPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PriceTrackPage";
    static constexpr int kPageSize = 20;
    static constexpr qint64 kModule = 308;
    struct Args
    {
        qint64 goodsId = 0;
        std::optional<qint64> tpId;
        bool openBill = false; // the editor's history bills may be opened from the page
        // Reads "goodsId" (required), "tpId" and "openBill".
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    enum class Mode
    {
        Overview, // nothing chosen
        Detail,   // a goods or a partner
        Editor,   // both
    };

    explicit PriceTrackPage(const Args &args);
    ~PriceTrackPage() override;

    const Args &args() const { return m_args; }
    Mode mode() const;
    const std::optional<GoodsInfoData> &goods() const { return m_goods; }
    const std::optional<TpData> &partner() const { return m_partner; }
    bool goodsChosenLast() const { return m_goodsChosenLast; }
    const QList<PriceTrackListData> &overviewRows() const { return m_overview; }
    const QList<PriceTrackDetailData> &detailRows() const { return m_detail; }
    const PagedLoad &paging() const { return m_paging; }
    // The editor of the chosen pair, once its tracked price has come.
    PriceTrackEditPage *editor() const { return m_editor; }

    // The next page of the list of the current choice (page 1 again on a reload). One load at a
    // time: a reload asked meanwhile runs when the running one has ended, and the answer it
    // overtakes is dropped.
    QCoro::Task<void> load(bool reload);
    // A choice made by the pickers or by a row; the list of the new choice loads from page 1.
    void chooseGoods(GoodsInfoData goods);
    void choosePartner(TpData partner);
    QCoro::Task<void> goSelectGoods();
    QCoro::Task<void> goSelectTp();
    // The long-press sheet of one package line of a detail row, with its delete action.
    QCoro::Task<void> lineMenu(PriceTrackDetailData row, PriceTrackDetailDataDetail line);

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override { return {}; }
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    // The back key: clears the last choice, then the other, then leaves.
    void onCancelInfo() override;

private:
    void rebuildHeader();
    void rebuildContent();
    void appendRows(qsizetype from);
    void updateFooter();
    QWidget *overviewCard(const PriceTrackListData &row);
    QWidget *detailCard(const PriceTrackDetailData &row);
    void onScrolled(int value);

    Args m_args;
    std::optional<GoodsInfoData> m_goods;
    std::optional<TpData> m_partner;
    bool m_goodsChosenLast = true;
    QList<PriceTrackListData> m_overview;
    QList<PriceTrackDetailData> m_detail;
    PagedLoad m_paging{kPageSize};
    int m_count = 0; // rows of the list that loaded last, for the footer
    bool m_started = false;

    QPointer<QVBoxLayout> m_header;
    QPointer<QVBoxLayout> m_content;
    QPointer<QVBoxLayout> m_rows;
    QPointer<ListFooter> m_footer;
    QPointer<PriceTrackEditPage> m_editor;
};
