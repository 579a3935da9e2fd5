#pragma once

#include <QWidget>

#include <functional>

class BM;
class ExIconButton;

// The rounding button of a sales-side draft: "抹零" rounds the deal total by the firm's manual
// rounding choice, "取消抹零" takes a rounding off again. onRefresh is called after every change.
// Shown beside the deal total of the desktop bill forms and of the phone bill page.
class TotalRoundWidget : public QWidget
{
    Q_OBJECT
public:
    TotalRoundWidget(BM &bill, std::function<void()> onRefresh, QWidget *parent = nullptr);

    // None while the widget is hidden.
    ExIconButton *button() const { return m_button; }

private:
    void tap();

    BM &m_bill;
    std::function<void()> m_onRefresh;
    ExIconButton *m_button = nullptr;
};
