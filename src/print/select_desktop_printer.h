#pragma once

#include "platform/print_service.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class ClickItem;
class QLabel;

// Asks for one of the available printers of the printing service in a dialog titled title, the
// default first and the others by name, the printer named current marked; none when the dialog
// is dismissed.
QCoro::Task<std::optional<SystemPrinter>> choosePrinter(QString title, std::optional<QString> current);

// The printer panel of a desktop print window: the chosen printer, and a tap to choose another.
// It keeps nothing: the owner remembers the chosen printer and sets it back with setPrinterName.
class SelectDeskTopPrinter : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        std::optional<QString> printerName;
        std::optional<int> printCount; // times the bill was printed; none for reports
        std::function<void(const SystemPrinter &)> onSelect;
    };

    explicit SelectDeskTopPrinter(Params params, QWidget *parent = nullptr);

    void setPrinterName(std::optional<QString> name);
    void setPrintCount(std::optional<int> count);

    QLabel *countLabel() const { return m_count; }
    ClickItem *printerButton() const { return m_button; }

private:
    QCoro::Task<void> choose();

    Params m_params;
    QLabel *m_count = nullptr;
    ClickItem *m_button = nullptr;
};
