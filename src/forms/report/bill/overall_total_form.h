#pragma once

#include "forms/report/report_form_base.h"
#include "model/bill_total_model.h"
#include "widgets/route/routes.h"

#include <QList>
#include <QStringView>

#include <memory>
#include <optional>
#include <vector>

class CheckBoxList;
class ExCheckBox;
class QScrollArea;

// The business overview "经营综合统计": purchases, sales, stock takes, transfers, assembly and
// money received and paid over the filter's period, summed by the dimensions the user ticks (and
// at most one attribute type), each kind of figure shown by its own target switch. A double click
// on a figure opens the bills behind it. Only the filter is remembered; the switches start anew,
// but a form made again in its tab (after a language switch) keeps them.
class OverallTotalForm : public ReportFormBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"OverallTotalForm";
    using Args = NoRouteArgs;
    static constexpr qint64 kModule = 608;
    static inline const QString kFilterKey = QStringLiteral("OverallTotalFilter");
    static inline const QString kGridKey = QStringLiteral("overall_total_form");

    OverallTotalForm();
    ~OverallTotalForm() override;

    // The dimensions, the attribute type and the targets too, beside the report's filter.
    void takeOver(TabForm &old) override;

    const OverallTotalGroups &groups() const { return m_groups; }
    const OverallShow &show() const { return m_show; }
    std::optional<qint64> attrTypeId() const { return m_attrTypeId; }
    CheckBoxList *dimensionList() const { return m_dimensions; }
    CheckBoxList *targetList() const { return m_targets; }
    // One box per attribute type of the firm, in the firm's order.
    const QList<ExCheckBox *> &attrBoxes() const { return m_attrBoxes; }
    QScrollArea *dimensionRow() const { return m_dimensionRow; }

    // The bill types a double click on the column of field opens; empty: the filter's own.
    static QList<qint64> drillTypes(const QString &field);

protected:
    QCoro::Task<FormGridPage> loadReportPage(int page, int pageSize, std::optional<QString> sortField,
                                             std::optional<bool> ascending) override;
    QCoro::Task<Json> loadTotals() override;
    void openRow(const DataRowPtr &row, const DataColumnPtr &column) override;
    void setUpReportGrid(FormGrid::Params &p) override;
    void redraw() override;

private:
    explicit OverallTotalForm(std::shared_ptr<BillTotalModel> model);
    QWidget *buildDimensionRow();
    QWidget *buildTargetRow();
    void setDimensions(const QList<int> &ticked);
    void chooseAttrType(qint64 id);
    void setTargets(const QList<int> &ticked);
    // The columns of the ticked dimensions, and of the ticked targets.
    void showGroupColumns();
    void showTargetColumns();
    void showColumn(const QString &field, bool show);
    QString periodLine() const;

    std::shared_ptr<BillTotalModel> m_model;
    OverallTotalGroups m_groups;
    std::optional<qint64> m_attrTypeId;
    OverallShow m_show;
    std::vector<DataColumnGroupPtr> m_grpCols;
    DataColumnPtr m_attrColumn;
    CheckBoxList *m_dimensions = nullptr;
    CheckBoxList *m_targets = nullptr;
    QList<ExCheckBox *> m_attrBoxes;
    QScrollArea *m_dimensionRow = nullptr;
    // Taken over: the grid made since shows its first columns, not those of the choices.
    bool m_columnsDue = false;
};
