#pragma once

#include "entity/base/shop_list_entity.h"
#include "entity/base/subject_entity.h"
#include "forms/report/report_form_base.h"
#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

class ExCheckBox;
class MenuButton;

// The money that came into and went out of the firm's settlement accounts in a period, with what
// is left of it, summed by institution, account and day as the user switches them, or bill by
// bill. It opens on today and remembers nothing; its footer shows the period's totals over every
// institution and account. A line opens its bill (bill by bill) or its account's ledger.
class FinanceCashForm : public ReportFormBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"FinanceCashForm";
    using Args = NoRouteArgs;
    static constexpr qint64 kModule = 507;
    static inline const QString kGridKey = QStringLiteral("finance_cash_form");
    // The settlement accounts are the subjects under this code.
    static inline const QString kAccountParent = QStringLiteral("10");

    // The switches, in the order of their boxes.
    enum Switch
    {
        swShop,
        swAccount,
        swDate,
        swDetail,
        switchCount
    };
    struct Switches
    {
        bool shop = true;
        bool account = true;
        bool date = false;
        bool detail = false;
    };

    FinanceCashForm();
    ~FinanceCashForm() override;

    const Switches &switches() const { return m_switches; }
    // "全部" (empty code) first, then the accounts as loaded.
    const QList<SubjectDataLs> &accounts() const { return m_accounts; }
    // "全部机构" (id 0) first, then the institutions as loaded.
    const QList<ShopListData> &shops() const { return m_shops; }
    int accountIndex() const { return m_accountIndex; }
    int shopIndex() const { return m_shopIndex; }
    // True once both lists have come (or failed).
    bool listsLoaded() const { return m_listsLoaded; }
    MenuButton *shopMenu() const { return m_shopMenu; }
    MenuButton *accountMenu() const { return m_accountMenu; }
    ExCheckBox *switchBox(Switch s) const { return m_boxes[s]; }

    // The columns each switch shows when on and hides when off.
    static QStringList switchFields(Switch s);

    // The choices from the menus: an index out of range is ignored.
    void chooseShop(int index);
    void chooseAccount(int index);
    void setSwitch(Switch s, bool on);

protected:
    QCoro::Task<FormGridPage> loadReportPage(int page, int pageSize, std::optional<QString> sortField,
                                             std::optional<bool> ascending) override;
    QCoro::Task<Json> loadTotals() override;
    void openRow(const DataRowPtr &row, const DataColumnPtr &column) override;
    void redraw() override;

private:
    static std::vector<DataColumnPtr> cashColumns();
    QCoro::Task<void> loadLists();
    MenuButton *addMenu(const QString &name, const QString &first, std::function<void(int)> chosen);
    void addSwitchBox(Switch s, const QString &label);
    void openBill(const DataRowPtr &row);
    void openLedger(const DataRowPtr &row);
    bool switchOn(Switch s) const;

    Switches m_switches;
    QList<SubjectDataLs> m_accounts;
    QList<ShopListData> m_shops;
    int m_accountIndex = 0;
    int m_shopIndex = 0;
    bool m_listsLoaded = false;
    MenuButton *m_shopMenu = nullptr;
    MenuButton *m_accountMenu = nullptr;
    ExCheckBox *m_boxes[switchCount] = {};
    LifeGuard m_life;
};
