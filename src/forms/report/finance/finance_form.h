#pragma once

#include "entity/base/shop_list_entity.h"
#include "entity/report/finance_total_entity.h"
#include "util/json.h"
#include "util/life_guard.h"
#include "util/result.h"
#include "widgets/grid/data_grid/model/data_row.h"
#include "widgets/grid/form_grid_controller.h"
#include "widgets/route/form_tab_controller.h"
#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"
#include "widgets/toast/toast.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class DateScopeCombo;
class FinanceModel;
class FormGrid;
class MenuButton;
class PrintReportButton;
class QHBoxLayout;
class QLabel;
class TotalText;

// The firm's two statements from one answer of subject totals: the profit statement (income
// left, expense right, the profit on top) when opened as "利润表", else the balance sheet (assets
// left, liabilities right, the owner's equity on top). Each opening starts on all time and all
// institutions and remembers nothing. A non-zero subject line opens its ledger.
class FinanceForm : public QWidget, public TabForm
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"FinanceForm";
    struct Args
    {
        QString title; // "利润表" for the profit statement; anything else, empty included, the balance sheet
        // Reads "title", an optional text (absent: empty).
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    static constexpr qint64 kProfitModule = 508;
    static constexpr qint64 kBalanceModule = 509;
    static constexpr int kPageSize = 50;
    static constexpr int kLeftWidth = 500;
    static constexpr int kPeriodWidth = 240;
    static inline const QString kLeftGridKey = QStringLiteral("finance_form_in");
    static inline const QString kRightGridKey = QStringLiteral("finance_form_out");
    // What a sub-subject's code and name are shown after.
    static inline const QString kIndent = QStringLiteral("      ");

    explicit FinanceForm(const Args &args);
    ~FinanceForm() override;

    const QString &pageTitle() const { return m_args.title; }
    bool isProfit() const;

    FinanceModel &financeModel() const { return *m_model; }
    FormGridController &leftCtrl() { return *m_gridCtrl1; }
    FormGridController &rightCtrl() { return *m_gridCtrl2; }
    // None until the form's tab was added.
    FormGrid *leftGrid() const { return m_grid1; }
    FormGrid *rightGrid() const { return m_grid2; }
    // The top figure as drawn now; it is built anew at each redraw.
    TotalText *topFigure() const { return m_top; }
    MenuButton *shopMenu() const { return m_shopMenu; }
    DateScopeCombo *periodCombo() const { return m_period; }
    PrintReportButton *printButton() const { return m_print; }

    const std::optional<QDateTime> &start() const { return m_start; }
    const std::optional<QDateTime> &end() const { return m_end; }
    // The institution menu's entries: "全部机构" (id 0), then the firm's.
    const QList<ShopListData> &shops() const { return m_shops; }
    int shopIndex() const { return m_shopIndex; }
    qint64 shopId() const;

    // The columns of either grid.
    static std::vector<DataColumnPtr> columns();
    // A group's lines as grid rows, a sub-subject (code longer than 4) shown indented once.
    static QList<Json> gridRows(const QList<FinanceTotalData> &group);

    // The rows the print shows: the left group under its label, its total, the right group under
    // its label, its total, and the top figure, each added row cut to the left grid's columns.
    std::vector<DataRowPtr> printRows() const;

    // A new period from the picker (both none: all time): fetch and show it.
    QCoro::Task<void> changePeriod(std::optional<QDateTime> start, std::optional<QDateTime> end);
    // Another entry of the institution menu.
    QCoro::Task<void> changeShop(int index);
    // Opens the ledger of the row's subject, unless its total is 0.
    void openLedger(const DataRowPtr &row);

    // Builds the grids and starts the opening, once.
    void tabAdded() override;

private:
    QWidget *buildToolbar();
    QWidget *buildSide(bool left);
    FormGrid *buildGrid(bool left);
    QCoro::Task<void> opening();
    // Asks for the statement; `loading` is the box shown for it, gone once the answer came.
    QCoro::Task<void> fetch(ToastHandle loading = {});
    void reloadGrids();
    void redraw();
    void rebuildShopMenu();
    // The groups of a side in this statement.
    const QList<FinanceTotalData> &group(bool left) const;
    double groupTotal(bool left) const;
    double topValue() const;

    Args m_args;
    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;
    QList<ShopListData> m_shops;
    int m_shopIndex = 0;
    std::unique_ptr<FinanceModel> m_model;
    std::unique_ptr<FormGridController> m_gridCtrl1;
    std::unique_ptr<FormGridController> m_gridCtrl2;
    FormGrid *m_grid1 = nullptr;
    FormGrid *m_grid2 = nullptr;
    QWidget *m_side1 = nullptr;
    QWidget *m_side2 = nullptr;
    QHBoxLayout *m_toolLine = nullptr;
    QWidget *m_topHolder = nullptr;
    TotalText *m_top = nullptr;
    QWidget *m_shopHolder = nullptr;
    MenuButton *m_shopMenu = nullptr;
    DateScopeCombo *m_period = nullptr;
    PrintReportButton *m_print = nullptr;
    LifeGuard m_life;
};
