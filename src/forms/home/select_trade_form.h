#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QLabel;
class TradeChoice;

// The demo dialog behind "体验一下": the user picks a trade and enters the server's demo firm of
// that trade in the main window.
class SelectDemoTradeForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int width = 600;

    explicit SelectDemoTradeForm(QWidget *parent = nullptr);

    // The names of what the demo firm of a trade shows, translated, in the table's order.
    static QStringList featuresOf(qint64 tradeId);
    // The line under the trades for those names; empty without any.
    static QString featureLine(const QStringList &features);

    int selectedTrade() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<void> enterSystem();
    void selectTrade(int index);

    bool m_busy = false;
    QStringList m_features;
    TradeChoice *m_trades = nullptr;
    QLabel *m_featureLine = nullptr;
};
