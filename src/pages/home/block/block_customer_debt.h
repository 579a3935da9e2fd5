#pragma once

#include "entity/home/cust_debt_entity.h"
#include "entity/report/statement_list_entity.h"
#include "pages/home/block/home_block_state.h"

#include <QList>
#include <QRect>

#include <memory>
#include <optional>
#include <vector>

class MarkedTextLayout;
namespace BlockParts {
class BlockCard;
}

// The debtors' rows of the customer debt block, drawn as parts of one widget: a firm may have
// thousands of debtors, and the block shows all of them. A row is the name and the debt, with a
// call button at its right when the customer has a phone number; a press on the button calls,
// a press elsewhere on the row opens the customer's statement.
class CustomerDebtRows : public QWidget
{
    Q_OBJECT
public:
    explicit CustomerDebtRows(QWidget *parent = nullptr);
    ~CustomerDebtRows() override;

    void setRows(const QList<CustDebtData> &rows);
    const QList<CustDebtData> &rows() const { return m_rows; }

    // The row's text as shown (without its markers).
    QString rowText(int row) const;
    // Where the row and its call button stand in this widget (laid out at its width); none when
    // the row has no button.
    QRect rowRect(int row) const;
    std::optional<QRect> callRect(int row) const;

    // The text every row is made of: the name marked "‡", the debt marked "┋".
    static QString markedText(const CustDebtData &row);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void rowTapped(int row);
    void callTapped(int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    struct Hit
    {
        int row = -1;
        bool call = false;
        bool operator==(const Hit &) const = default;
    };
    // Lays the rows out for width (kept until the width or the rows change).
    void arrange(int width) const;
    Hit hitAt(const QPoint &point) const;

    QList<CustDebtData> m_rows;
    mutable std::vector<std::unique_ptr<MarkedTextLayout>> m_texts;
    // Per row: its top and height, at m_width.
    mutable QList<QPair<int, int>> m_spans;
    mutable int m_width = -1;
    mutable int m_height = 0;
    Hit m_pressed;
};

// Customers who owe money.
class BlockCustomerDebt : public HomeBlockState
{
    Q_OBJECT
public:
    explicit BlockCustomerDebt(QWidget *parent = nullptr);

    QCoro::Task<void> loadData() override;
    // What an answer does: its rows replace the block's, which is drawn again.
    void applyRows(const QList<CustDebtData> &rows);

    const QList<CustDebtData> &rows() const { return m_rows; }
    CustomerDebtRows *rowsWidget() const { return m_rowsWidget; }

    // The statement row a debtor's row opens.
    static StatementListData statementOf(const CustDebtData &row);

private:
    void build();
    void openStatement(int row) const;

    QList<CustDebtData> m_rows;
    BlockParts::BlockCard *m_card = nullptr;
    QPointer<CustomerDebtRows> m_rowsWidget;
};
