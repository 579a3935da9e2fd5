#pragma once

#include "entity/report/goods_tp_total_entity.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

class GoodsTotalModel;

// The partners who bought (or sold) one goods in a statistics model's period, in a small form
// until the full report lands: the goods and its partner count, then one line per partner with
// its quantity and amount, as the model's partner list answers. Read only.
class GoodsTpTotalPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsTpTotalPage";
    struct Args
    {
        // Carries the report filter of the period; shared with the opener.
        std::shared_ptr<GoodsTotalModel> model;
        // "销售" for the customers of a goods, otherwise its suppliers.
        QString tpType;
        QString goodsName;
        qint64 count = 0;
        qint64 goodsId = 0;
        // The model is handed over only by the typed opener.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit GoodsTpTotalPage(const Args &args);
    ~GoodsTpTotalPage() override;

    const Args &args() const { return m_args; }
    const QList<GoodsTpTotalData> &rows() const { return m_rows; }
    bool loaded() const { return m_loaded; }

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override { return {}; }
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;

private:
    Args m_args;
    QList<GoodsTpTotalData> m_rows;
    bool m_loaded = false;
};
