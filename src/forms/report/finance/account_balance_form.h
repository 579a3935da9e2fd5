#pragma once

#include "entity/base/shop_list_entity.h"
#include "entity/report/finance_balance_entity.h"
#include "forms/list_form_base.h"
#include "forms/report/finance/finance_detail_form.h"
#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"

#include <qcoro/qcorotask.h>

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

class DateScopeCombo;
class MenuButton;
struct DataRowColorContext;

// The balance of every account subject over a period and for an institution: the opening
// balance, the movement of the period, the closing balance and the movement of the year, one line
// per subject under the five parent subjects, which stand as coloured band rows. A figure of any
// other line opens the subject's ledger for the span that figure covers. It opens on the current
// month and all institutions and remembers nothing.
class AccountBalanceForm : public ListFormBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"AccountBalanceForm";
    using Args = NoRouteArgs;

    static constexpr qint64 kModule = 512;
    // The answer is one page, however long.
    static constexpr int kPageSize = 2000;
    static constexpr int kPeriodCount = 20;
    static inline const QString kGridKey = QStringLiteral("account_balance_form");
    // Put before the name of a sub-account.
    static inline const QString kIndent = QStringLiteral("      ");

    AccountBalanceForm();
    ~AccountBalanceForm() override;

    static std::vector<DataColumnPtr> columns();
    // The parent subjects, whose rows are bands that open nothing.
    static bool isBandCode(const QString &code);
    // Sub-accounts show their names indented: codes of 5 or more characters, and shorter ones
    // under the money accounts ("10").
    static bool isIndented(const QString &code);
    // The grid's rows for an answer: those the search keeps (a code containing it as typed, or a
    // name containing it in any case), sub-account names indented, and the head row of the money
    // accounts first.
    static QList<Json> shownRows(const QList<FinanceBalanceData> &records, const QString &search);
    // A band row's colour, the card's for every other row.
    static QColor rowColor(const DataRowColorContext &context);

    // The ledger a double click on the field's cell of the row opens; none for a band row, the
    // code and the name.
    struct Ledger
    {
        FinanceDetailForm::Args args;
        QString subjectName; // without the grid's indentation
    };
    std::optional<Ledger> ledgerFor(const DataRowPtr &row, const QString &field) const;

    const std::optional<QDateTime> &start() const { return m_start; }
    const std::optional<QDateTime> &end() const { return m_end; }
    // "全部机构" first, then the firm's institutions as loaded.
    const QList<ShopListData> &shops() const { return m_shops; }
    int shopIndex() const { return m_shopIndex; }
    qint64 shopId() const;

    DateScopeCombo *periodCombo() const { return m_period; }
    MenuButton *shopMenu() const { return m_shopMenu; }

    // Builds the grid and asks for the institutions, once.
    void tabAdded() override;
    // What a change of the period picker does: keeps the period (none for all time), reloads the
    // grid from its first page and redraws.
    void setPeriod(std::optional<QDateTime> start, std::optional<QDateTime> end);

protected:
    void setUpGrid(FormGrid::Params &p) override;

private:
    QCoro::Task<void> loadShops();
    QCoro::Task<FormGridPage> loadPage(int page, std::optional<QString> sortField, std::optional<bool> ascending);
    void chooseShop(int index);
    void openLedger(const DataRowPtr &row, const DataColumnPtr &column);
    void redraw();
    QStringList shopNames() const;

    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;
    QList<ShopListData> m_shops;
    int m_shopIndex = 0;

    DateScopeCombo *m_period = nullptr;
    MenuButton *m_shopMenu = nullptr;
};
