#pragma once

#include "widgets/editor/click_item.h"

#include <QColor>

#include <functional>

// A pressable panel of the home tab in its own fill, with rounded corners.
class HomeCard : public ClickArea
{
public:
    static constexpr int kRadius = 8;

    HomeCard(QColor fill, std::function<void()> onTap);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
};
