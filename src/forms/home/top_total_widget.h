#pragma once

#include <QWidget>

// The business totals at the top of the home tab, shown to the firm's administrator.
class TopTotalWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TopTotalWidget(QWidget *parent = nullptr);
    ~TopTotalWidget() override;
};
