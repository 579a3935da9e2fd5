#pragma once

#include "entity/bill/bill_import_entity.h"
#include "entity/report/acnt_total_entity.h"
#include "util/life_guard.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/list_page_state.h"

#include <QList>
#include <QPointer>
#include <QVariant>

#include <optional>

class BM;
class SuperRichText;

// Lists the earlier bills or orders of the bill's partner from which goods lines can be copied,
// lets the user pick quantities line by line, and closes with the loaded bills (their picked
// quantities in "orderQty") for BM::importGoods, or with nothing when left. In generate mode it
// lists the lines of one order (the bill itself) to start a new bill from them.
class ImportBillPage : public ListPageState<BillImportData>
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ImportBillPage";
    static constexpr int kPageSize = 6;
    struct Args
    {
        BM *bm = nullptr;
        bool generate = false;
        // The page works on a live bill, so it is opened typed only.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit ImportBillPage(const Args &args);

    // The source type listed now: 6 or 4 on the sales side, 3 or 1 on the purchase side.
    qint64 typeId() const { return m_typeId; }
    int tabIndex() const { return m_tab; }
    const std::optional<AcntTotalData> &accountTotal() const { return m_account; }
    const QString &query() const { return m_query; }
    bool descending() const { return m_desc; }
    // Switches between the orders (0) and the bills (1); the list loads again and the picks go.
    void selectTab(int index);
    // Closes with the bills when something was picked; else the toast.
    void saveImport();

    // The working sums of one bill: every row's and the bill's arrived and picked quantities and
    // whether they are complete.
    static void refreshSums(BillImportData &bill);
    // The bill's toggle: fills every open remainder, or clears every pick of a complete bill.
    static void toggleBill(BillImportData &bill);
    // The row's toggle, for rows of two or more details.
    static void toggleRow(BillImportDataRow &row);

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildListHead() override;
    QCoro::Task<void> initialData() override;
    QCoro::Task<std::optional<QList<BillImportData>>> loadPageData(int page) override;
    QWidget *buildListItem(int index, const BillImportData &row) override;

private:
    QCoro::Task<void> loadAcntTotal();
    QString summaryText() const;
    void showSummary();
    void reloadAll();
    bool sales() const;
    bool isOrderType() const { return m_typeId == 3 || m_typeId == 6; }

    BM *m_bm = nullptr;
    Alive m_bmAlive;
    bool m_generate = false;
    qint64 m_typeId = 0;
    int m_tab = 0;
    qint64 m_tpId = 0;
    qint64 m_billId = 0;
    QString m_query;
    bool m_desc = false;
    std::optional<AcntTotalData> m_account;
    quint64 m_accountAsked = 0;
    QPointer<SuperRichText> m_summary;
};
