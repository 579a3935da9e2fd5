#pragma once

#include "entity/report/cust_sale_info_entity.h"
#include "forms/report/report_detail_form.h"
#include "model/cust_total_model.h"
#include "util/life_guard.h"

#include <qcoro/qcorotask.h>

#include <QString>
#include <QStringView>

#include <memory>
#include <optional>
#include <vector>

// One customer's sales for the period and filter of the customer sales report that opened it:
// a header with the customer's picture, phone and name and the summary figures, over a paged
// grid of the customer's sales and returns, each of which opens its bill. Every request takes
// the filter of the opener's model as it is at that moment; the model is shared, so the tab
// keeps working after the report's tab closed. The summary is asked once, when the tab opens.
class CustTotalInfoForm : public ReportDetailForm
{
    Q_OBJECT
public:
    // The name the work area's tab is opened under; the form has no route of its own.
    static constexpr QStringView routeName = u"CustTotalInfoForm";
    static inline const QString kGridKey = QStringLiteral("cust_total_info_form");

    struct Args
    {
        qint64 tpId = 0;
        QString tel;
        QString name;
        QString img; // the picture's address, without the crop suffix
        std::shared_ptr<CustTotalModel> model;
    };

    explicit CustTotalInfoForm(Args args, QWidget *parent = nullptr);
    ~CustTotalInfoForm() override;

    qint64 tpId() const { return m_args.tpId; }
    const std::shared_ptr<CustTotalModel> &model() const { return m_args.model; }
    // None until the summary's answer came, and after a failed one.
    const std::optional<CustSaleInfoData> &summary() const { return m_summary; }

    static std::vector<DataColumnPtr> columns();
    // A column's footer total: from the summary (sales less returns), 0 without one.
    static double footerTotal(const std::optional<CustSaleInfoData> &summary, const QString &field);

private:
    void buildHeader();
    QString figureValue(const QString &key) const override;
    double summaryTotal(const QString &field) const override;
    QCoro::Task<void> loadSummary();
    QCoro::Task<FormGridPage> loadPage(int page, int pageSize) override;

    Args m_args;
    std::optional<CustSaleInfoData> m_summary;
    LifeGuard m_life;
};
