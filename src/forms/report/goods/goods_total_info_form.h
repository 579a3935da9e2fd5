#pragma once

#include "entity/report/goods_pur_info_entity.h"
#include "entity/report/goods_sale_info_entity.h"
#include "forms/report/report_detail_form.h"
#include "util/life_guard.h"
#include "util/result.h"

#include <qcoro/qcorotask.h>

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

class GoodsTotalModel;

// One goods' purchase or sales figures over its opener's period: a header with the goods'
// picture, code and name and the summary figures, over a paged grid of the bills that moved the
// goods, each of which opens its bill. Every request takes the filter of the opener's model as it
// is at that moment; the model is shared, so the tab keeps working after the opener's tab closed.
// The summary is asked once, when the tab opens.
class GoodsTotalInfoForm : public ReportDetailForm
{
    Q_OBJECT
public:
    // The name the work area's tab is opened under, and the route it is built by from a map.
    static constexpr QStringView routeName = u"GoodsTotalInfoForm";
    static inline const QString kGridKey = QStringLiteral("goods_total_info_form");

    struct Args
    {
        QString totalType; // "进货" purchases, anything else sales
        qint64 goodsId = 0;
        std::optional<QString> name;
        std::optional<QString> code;
        std::optional<QString> photo;
        // The opener's model, whose filter gives the period and conditions; none starts an empty one.
        std::shared_ptr<GoodsTotalModel> model;
        // Reads "totalType" (a required text), "goodsId" (a required integer) and the optional
        // texts "name", "code" and "photo"; a form built so starts an empty model.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    // The summary's figures the form shows, whichever kind it is: purchases or sales, their
    // returns, and (sales only) the profit.
    struct Summary
    {
        double qty = 0, dualQty = 0, price = 0, total = 0;
        double backQty = 0, backDualQty = 0, backTotal = 0;
        double profit = 0;
        static Summary of(const GoodsPurInfoData &d);
        static Summary of(const GoodsSaleInfoData &d);
    };

    explicit GoodsTotalInfoForm(Args args, QWidget *parent = nullptr);
    ~GoodsTotalInfoForm() override;

    // As given, with the model the form works with (its own when the opener gave none).
    const Args &args() const { return m_args; }
    bool isPurchase() const { return m_purchase; }
    // None until the summary's answer came, and after a failed one.
    const std::optional<Summary> &summary() const { return m_summary; }

    static std::vector<DataColumnPtr> columns(bool purchase);
    // A column's footer total: net of returns, from the summary; 0 without one.
    static double footerTotal(const std::optional<Summary> &summary, const QString &field);

private:
    void buildHeader();
    QString figureValue(const QString &key) const override;
    double summaryTotal(const QString &field) const override;
    QCoro::Task<void> loadSummary();
    QCoro::Task<FormGridPage> loadPage(int page, int pageSize) override;

    Args m_args;
    bool m_purchase = false;
    std::optional<Summary> m_summary;
    LifeGuard m_life;
};
