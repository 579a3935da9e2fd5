#pragma once

#include "entity/home/desktop_total_entity.h"
#include "widgets/theme/theme.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

// The business totals at the top of the home tab, shown to the firm's administrator: purchases,
// stock, sales and money, each card opening its report as a tab.
class TopTotalWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TopTotalWidget(QWidget *parent = nullptr);
    ~TopTotalWidget() override;

    // Fetches the totals and redraws; a request without data shows every figure as "0".
    QCoro::Task<void> loadDesktopTotal();

    // One line of a card: the title on the left, cut on one line, and the amount on the right,
    // "0" when there is none.
    static QWidget *homeLabel(const QString &title, std::optional<double> value, const TextStyle &style,
                              bool showCurrency);

private:
    void rebuild();

    std::optional<DesktopTotalData> m_data;
    QWidget *m_content = nullptr;
};
