#pragma once

#include "entity/report/stock_warn_list_entity.h"
#include "util/result.h"
#include "widgets/screen/list_page_state.h"

#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>

class SelectStockMenu;
class TextTabBar;

// The goods whose stock in a warehouse passes its upper limit (overstock) or falls below its lower
// limit (shortage), a page at a time, with the amount by which the limit is passed; a row opens the
// goods' stock detail.
class StockWarnListPage : public ListPageState<StockWarnListData>
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"StockWarnListPage";
    static constexpr int kModule = 408;
    static constexpr int kPageSize = 20;

    struct Args
    {
        // "upper" (overstock) or "lower" (shortage); none opens on overstock.
        std::optional<QString> warnType;
        // Nothing, or a map whose optional "warnType" is a text.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit StockWarnListPage(const Args &args = {}, QWidget *parent = nullptr);

    // |qty + ordered - limit|, a missing quantity counting as 0.
    static double passedBy(std::optional<double> qty, std::optional<qint64> orderQty, qint64 limit);

    const QString &warnType() const { return m_warnType; }
    std::optional<qint64> whseId() const { return m_whseId; }
    // The tab index picked: 0 overstock, any other shortage; reloads from page 1.
    void chooseTab(int index);
    // The warehouse picked (0 for all); reloads from page 1.
    void chooseWhse(qint64 id);

    TextTabBar *tabBar() const { return m_tabs; }
    SelectStockMenu *whseMenu() const { return m_menu; }

protected:
    QCoro::Task<void> initialData() override;
    QWidget *title() override;
    QCoro::Task<std::optional<QList<StockWarnListData>>> loadPageData(int page) override;
    QWidget *buildListHead() override;
    QWidget *buildListItem(int index, const StockWarnListData &row) override;
    void onPressedItem(const StockWarnListData &row) override;

private:
    Args m_args;
    QString m_warnType;
    std::optional<qint64> m_whseId;
    TextTabBar *m_tabs = nullptr;
    SelectStockMenu *m_menu = nullptr;
};
