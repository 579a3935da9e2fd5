#pragma once

#include "network/server_area.h"
#include "widgets/theme/theme.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class ExIconButton;

// The flat button that shows the current server area ("区域：" and its name) and lets the user
// switch: a press opens the area sheet, and the area chosen there becomes current.
class ServerAreaSelect : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        std::optional<TextStyle> textStyle; // none: white, 13
        std::optional<QString> title;       // before the name; none: "区域：" translated
        QWidget *child = nullptr;           // shown instead of the label; owned
        std::function<void(const Area &)> onChanged;
        bool barrierDismissible = true; // whether a press beside the sheet closes it
    };

    static constexpr int sheetHeight = 360;

    explicit ServerAreaSelect(Params params, QWidget *parent = nullptr);

    ExIconButton *button() const { return m_button; }
    // The label's text (empty with a child).
    QString labelText() const;

    // A press's work: the sheet, then the switch when it answered an area.
    QCoro::Task<void> select();

private:
    QWidget *makeLabel() const;

    Params m_params;
    ExIconButton *m_button = nullptr;
};
