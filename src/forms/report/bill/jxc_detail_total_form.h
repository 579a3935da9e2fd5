#pragma once

#include "forms/report/bill/detail_report_parts.h"
#include "widgets/route/routes.h"

#include <QString>
#include <QStringView>

#include <array>
#include <memory>

class CheckBoxList;
class SearchEditor;

// The purchase-sale-stock detail report: one row per goods line of the bills in the period and
// filter, narrowed by the line kind, the goods kind and five searches, with the lines' sums in
// the footer. A double click opens the line's bill, able to step through the grid's other bills.
class JxcDetailTotalForm : public BillLineReportForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"JxcDetailTotalForm";
    using Args = NoRouteArgs;

    static constexpr qint64 kModule = 422;
    static inline const QString kFilterKey = QStringLiteral("billDetailTotalFilter");
    static inline const QString kGridKey = QStringLiteral("jxc_detail_total_form");
    // The "all" choices of the two switches.
    static constexpr int kAllCartStates = 3;
    static constexpr int kAllGoodsTypes = 4;

    // The five search boxes, in their order on the form.
    enum class Search
    {
        bill,
        goods,
        sku,
        batch,
        sn
    };

    JxcDetailTotalForm();
    ~JxcDetailTotalForm() override;

    // 0 plain, 1 gift, 2 exchange, 3 all.
    int cartState() const { return m_cartState; }
    // 0 goods, 1 service, 2 kit, 3 transferred in, 4 all.
    int goodsType() const { return m_goodsType; }
    CheckBoxList *cartStateList() const { return m_cartStateList; }
    CheckBoxList *goodsTypeList() const { return m_goodsTypeList; }
    SearchEditor *searchBox(Search which) const { return m_searchBoxes[size_t(which)]; }
    const QString &searchText(Search which) const { return m_searches[size_t(which)]; }

protected:
    QCoro::Task<FormGridPage> loadReportPage(int page, int pageSize, std::optional<QString> sortField,
                                             std::optional<bool> ascending) override;
    QCoro::Task<Json> loadTotals() override;

private:
    explicit JxcDetailTotalForm(std::shared_ptr<BillTotalModel> model);
    static std::vector<DataColumnPtr> columns();
    void addSwitchRow();
    void addSearchRow();
    void choose(int &choice, int chosen);

    int m_cartState = kAllCartStates;
    int m_goodsType = kAllGoodsTypes;
    std::array<QString, 5> m_searches;
    std::array<SearchEditor *, 5> m_searchBoxes{};
    CheckBoxList *m_cartStateList = nullptr;
    CheckBoxList *m_goodsTypeList = nullptr;
};
