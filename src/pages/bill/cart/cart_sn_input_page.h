#pragma once

#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

// Enters, scans, pastes, picks and removes the serial numbers of one SKU line. The caller's list
// is edited in place; when the page closes the caller takes its count as the line's quantity.
class CartSnInputPage : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        QStringList *snList = nullptr; // the SKU line's serial numbers, changed in place
        QStringList stockList;         // the serial numbers in stock for the SKU in the warehouse
        bool checkStock = false;       // only numbers in stock may be entered (stock-out)
        bool editable = false;         // the list may be changed (a draft)
    };

    explicit CartSnInputPage(Params params, QWidget *parent = nullptr);
    ~CartSnInputPage() override;

    // Opens the page as a dialog over the window and ends when it closes.
    static QCoro::Task<void> open(Params params);
};
