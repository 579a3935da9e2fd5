#pragma once

#include "entity/report/goods_tp_total_entity.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/list_page_state.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class GoodsTotalModel;
class QLabel;

// The customers who bought one goods (sales kind) or the suppliers who sold it to the firm
// (purchase kind) over the opener's period: one request of at most 30 partners in the page's own
// order. The opener's model lends its filter only; its sort state is left as it is.
class GoodsTpTotalPage : public ListPageState<GoodsTpTotalData>
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsTpTotalPage";
    static constexpr int kPageSize = 30;
    struct Args
    {
        // Carries the report filter of the period; shared with the opener.
        std::shared_ptr<GoodsTotalModel> model;
        // "销售" for the customers of a goods, any other text for its suppliers; sent as it is.
        QString tpType;
        QString goodsName;
        qint64 goodsId = 0;
        // Shown in the head as the opener counted it.
        qint64 count = 0;
        // The model is handed over only by the typed opener.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit GoodsTpTotalPage(const Args &args);
    ~GoodsTpTotalPage() override;

    const Args &args() const { return m_args; }
    bool isSale() const;
    // Whether the first answer (or failure) has come.
    bool loaded() const { return m_loaded; }
    int sortIndex() const { return m_sortIndex; }
    bool sortAsc() const { return m_sortAsc; }
    // The entry of the sort table chosen: the same again reverses, another sorts descending; reloads.
    void chooseSort(int index);
    QCoro::Task<void> openSortSheet();
    QWidget *sortButton() const { return m_sortButton; }

protected:
    QCoro::Task<void> initialData() override;
    QWidget *title() override;
    QWidget *buildListHead() override;
    QCoro::Task<std::optional<QList<GoodsTpTotalData>>> loadPageData(int page) override;
    QWidget *buildListItem(int index, const GoodsTpTotalData &row) override;
    void onPressedItem(const GoodsTpTotalData &row) override;

private:
    QString sortTitle(int index) const;
    QString sortKey(int index) const;

    Args m_args;
    int m_sortIndex = 0;
    bool m_sortAsc = false;
    bool m_loaded = false;
    QPointer<QWidget> m_sortButton;
};
