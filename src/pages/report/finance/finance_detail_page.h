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

// The phone layout's ledger of one money account: the lines that moved it in the period, 30 at a
// time, each with its bill type, institution, dates, comment and signed amount; a tap on a line
// opens its bill, with the loaded lines that have one to step through.
class FinanceDetailPage : public ListPageState<FinanceDetailData>
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"FinanceDetailPage";
    static constexpr int kPageSize = 30;
    struct Args
    {
        // The account: its name and total head the list, its code selects the lines; an empty
        // code closes the page at once.
        FinanceTotalData line;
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
    QCoro::Task<void> initialData() override;
    QCoro::Task<std::optional<QList<FinanceDetailData>>> loadPageData(int page) override;
    QWidget *buildListHead() override;
    QWidget *buildListItem(int index, const FinanceDetailData &row) override;
    void onPressedItem(const FinanceDetailData &row) override;

private:
    Args m_args;
};

Q_DECLARE_METATYPE(FinanceDetailPage::Args)
