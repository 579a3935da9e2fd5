#pragma once

#include "entity/report/desktop_warn_entity.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

// The warning buttons in the main window's title bar: stock shortage and overstock, shelf life
// and overdue receivables, each opening its report as a tab.
class DesktopWarnWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DesktopWarnWidget(QWidget *parent = nullptr);
    ~DesktopWarnWidget() override;

    // Fetches the warnings and redraws; without an answer the strip is empty.
    QCoro::Task<void> loadDesktopTotal();

private:
    void rebuild();

    std::optional<DesktopWarnData> m_data;
    QWidget *m_content = nullptr;
};
