#pragma once

#include "entity/report/stock_batch_exp_entity.h"
#include "forms/list_form_base.h"
#include "widgets/route/route_args.h"
#include "widgets/route/routes.h"

#include <qcoro/qcorotask.h>

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

class CheckBoxList;
class QHBoxLayout;
class SelectStockMenu;

// The stock batches of goods with a shelf life: per goods, warehouse and batch the production
// date, the shelf life, the expiry date, quantity, price and amount, and how many days are left or
// how many days the batch is overdue. A row of choices picks the expiry state, a search box and a
// warehouse drop-down narrow the list, and a double click opens the goods' stock in the row's
// warehouse. Every reload asks the server.
class BatchExpQueryForm : public ListFormBase
{
    Q_OBJECT
    // The expiry state shown: 0 "全部", 1 "过期+临期", 2 "过期", 3 "临期". Opened by name it is 0; the
    // warnings of the home tab set 1 before the tab is added.
    Q_PROPERTY(int expState READ expState WRITE setExpState)
public:
    static constexpr QStringView routeName = u"BatchExpQueryForm";
    using Args = NoRouteArgs;

    static constexpr qint64 kModule = 409;
    static constexpr int kPageSize = 40;
    static inline const QString kGridKey = QStringLiteral("batch_exp_query_form");
    // A batch this many days or fewer from its expiry, and one expiring today.
    static inline const QColor kWarnColor = QColor::fromRgba(0xFFEEA300);
    static inline const QColor kExpiredColor = QColor::fromRgba(0xFFBE73CC);

    explicit BatchExpQueryForm(int expState = 0);
    ~BatchExpQueryForm() override;

    int expState() const { return m_expState; }
    // Shows the state among the choices; once the grid stands it reloads from page 1.
    void setExpState(int state);
    qint64 whseId() const { return m_whseId; }

    CheckBoxList *stateChoices() const { return m_choices; }
    SelectStockMenu *whseMenu() const { return m_whseMenu; }

    // The grid's columns: the firm's switched-on goods fields, then the batch's own.
    static std::vector<DataColumnPtr> columns();

    // The days left from today (00:00) to the production date plus the shelf life, the part day
    // dropped toward zero; negative when overdue. None when the date is empty or unreadable.
    static std::optional<qint64> daysLeft(const QString &prodDate, std::optional<qint64> expDays,
                                          const QDateTime &today);
    // The grid's row of a record, its days left counted again where its production date is read.
    static Json rowOf(const StockBatchExpData &record, const QDateTime &today);

    // The state column's text and colour for the days left (none: an empty cell) and the warning days.
    struct StateText
    {
        QString text;
        std::optional<QColor> color; // none: the normal text colour
    };
    static StateText stateText(std::optional<qint64> validDays, qint64 warnDays);

protected:
    void setUpGrid(FormGrid::Params &p) override;

private:
    QCoro::Task<FormGridPage> loadPage(int page, int pageSize, std::optional<QString> sortField,
                                       std::optional<bool> ascending);
    void buildChoices();
    void chooseState(int state);
    void chooseWhse(qint64 whseId);
    void reload();
    void openStock(const DataRowPtr &row);

    int m_expState = 0;
    qint64 m_whseId = 0;
    QWidget *m_choiceHolder = nullptr;
    CheckBoxList *m_choices = nullptr;
    SelectStockMenu *m_whseMenu = nullptr;
};
