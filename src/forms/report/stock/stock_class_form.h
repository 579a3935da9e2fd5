#pragma once

#include "forms/list_form_base.h"
#include "forms/report/report_class_drill.h"
#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"

#include <qcoro/qcorotask.h>

#include <QString>
#include <QStringView>

#include <vector>

class ExCheckBox;
class SelectStockMenu;

// Current stock per goods class, walked down the class tree: each level lists its sub-classes
// with their summed stock, then the goods filed directly under it. A double click on a class goes
// down into it; Escape, the button over the first column or the row menu's "返回上一层" go back
// up and select the class left. A goods row opens the goods' stock in the chosen warehouse. The
// zero-stock box and the warehouse live as long as the tab; nothing is remembered but the grid's
// layout, and there is no period or filter. The footer sums the loaded rows.
class StockTotalClassForm : public ListFormBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"StockTotalClassForm";
    using Args = NoRouteArgs;

    static constexpr qint64 kModule = 418;
    static constexpr int kPageSize = 1000;
    static constexpr int kWhseMenuWidth = 140;
    static inline const QString kGridKey = QStringLiteral("stock_class_form");

    StockTotalClassForm();
    ~StockTotalClassForm() override;

    bool showZero() const { return m_showZero; }
    qint64 whseId() const { return m_whseId; }
    ExCheckBox *zeroBox() const { return m_zeroBox; }
    SelectStockMenu *whseMenu() const { return m_whseMenu; }
    const ReportClassDrill &drill() const { return m_drill; }
    ReportClassDrill &drill() { return m_drill; }

protected:
    void setUpGrid(FormGrid::Params &p) override;

private:
    std::vector<DataColumnPtr> columns();
    QCoro::Task<FormGridPage> loadPage(int page, int pageSize);
    void reload();
    void openRow(const DataRowPtr &row);

    bool m_showZero = true;
    qint64 m_whseId = 0; // 0: every warehouse
    ExCheckBox *m_zeroBox = nullptr;
    SelectStockMenu *m_whseMenu = nullptr;
    ReportClassDrill m_drill;
};
