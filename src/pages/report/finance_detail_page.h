#pragma once

#include "entity/report/finance_detail_entity.h"
#include "entity/report/finance_total_entity.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/list_page_state.h"

#include <QDateTime>
#include <QStringView>
#include <QVariant>

#include <optional>

// The phone layout's ledger of one account subject: the bills that moved it, a page at a time,
// each with its amount; a tap on a line opens its bill, with the lines loaded so far to step
// through. It takes what the desktop ledger takes.
class FinanceDetailPage : public ListPageState<FinanceDetailData>
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"FinanceDetailPage";
    struct Args
    {
        FinanceTotalData line;          // the subject asked for, its name and its amount
        std::optional<QDateTime> start; // none: no start
        std::optional<QDateTime> end;   // none: no end
        std::optional<qint64> shopId;   // none: every institution
        // The arguments handed over whole, as the screens that open it give them.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit FinanceDetailPage(const Args &args, QWidget *parent = nullptr);

    const Args &args() const { return m_args; }

protected:
    QWidget *title() override;
    QCoro::Task<std::optional<QList<FinanceDetailData>>> loadPageData(int page) override;
    QWidget *buildListItem(int index, const FinanceDetailData &row) override;
    void onPressedItem(const FinanceDetailData &row) override;

private:
    Args m_args;
};

Q_DECLARE_METATYPE(FinanceDetailPage::Args)
