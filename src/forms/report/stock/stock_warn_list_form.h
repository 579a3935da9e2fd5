#pragma once

#include "forms/list_form_base.h"
#include "pages/report/stock/stock_warn_list_page.h"
#include "util/json.h"
#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"

#include <qcoro/qcorotask.h>

#include <QColor>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

class CheckBoxList;
class SelectStockMenu;

// The goods whose stock plus ordered stock breaks a limit, per goods and warehouse, with the size
// of the gap: shortage under the lower limit, overstock over the upper one. Two boxes choose the
// kinds, a drop-down the warehouse; a double click opens the goods' stock in the row's warehouse.
// Nothing is remembered but the grid's layout.
class StockWarnListForm : public ListFormBase
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"StockWarnListForm";
    // Opened by name with the kind at opening, as the phone list takes it.
    using Args = StockWarnListPage::Args;
    // The firm's module of this list: its title bar names the list.
    static constexpr qint64 kModule = 408;
    static constexpr int kPageSize = 40;
    static inline const QString kGridKey = QStringLiteral("stock_warn_list_form");

    // The kinds sent as "warn_type": both (the empty text), shortage, overstock, or neither,
    // which asks nothing.
    static inline const QString kLower = QStringLiteral("lower");
    static inline const QString kUpper = QStringLiteral("upper");
    static inline const QString kNone = QStringLiteral("none");

    static inline const QColor kOverColor = QColor::fromRgb(0xBE, 0x73, 0xCC);
    static inline const QColor kShortColor = QColor::fromRgb(0xFF, 0x36, 0x60);

    // What breaks a row's limits.
    struct Warning
    {
        enum Kind
        {
            none,
            shortage,
            overstock
        };
        Kind kind = none;
        double gap = 0;
    };
    // Stock plus ordered stock (a missing value counts 0) against the limits; a limit of 0 or none
    // is no limit, for the upper and the lower bound alike. The upper test comes first.
    static Warning warningOf(std::optional<double> qty, std::optional<double> orderQty, std::optional<double> lower,
                             std::optional<double> upper);
    static Warning warningOf(const Json &row);
    // "积压" or "缺货", "：", the gap with the quantity decimals and the unit; empty without a warning.
    static QString warningText(const Warning &warning, const QString &unitName);

    // warnType: the kinds at opening (the empty text for both); the boxes show unchecked anyway.
    explicit StockWarnListForm(QString warnType = QString());
    explicit StockWarnListForm(const Args &args) : StockWarnListForm(args.warnType.value_or(QString())) {}
    ~StockWarnListForm() override;

    const QString &warnType() const { return m_warnType; }
    qint64 whseId() const { return m_whseId; }
    CheckBoxList *kindBoxes() const { return m_kinds; }
    SelectStockMenu *whseMenu() const { return m_whseMenu; }

    // The warning type of the checked boxes (0 "缺货", 1 "积压").
    static QString warnTypeFor(const QList<int> &checked);

    // The rows of an answer, with the computed "diff_qty" and "warn_info".
    static QList<Json> rowsOf(const QList<Json> &records);

protected:
    void setUpGrid(FormGrid::Params &p) override;

private:
    static std::vector<DataColumnPtr> columns();
    QCoro::Task<FormGridPage> loadPage(int page, int pageSize);
    void setKinds(const QList<int> &checked);
    void chooseWhse(qint64 whseId);
    void openRow(const DataRowPtr &row);

    QString m_warnType;
    qint64 m_whseId = 0;
    CheckBoxList *m_kinds = nullptr;
    SelectStockMenu *m_whseMenu = nullptr;
};
