#pragma once

#include "widgets/layout/flex_list.h"
#include "widgets/theme/theme.h"

class QLabel;

// A full-width band in the page background colour with a section caption.
class GreyDivider : public FlexList
{
    Q_OBJECT

public:
    struct Params
    {
        QMargins padding;
        QString title;
        TextStyle style{13, QFont::Normal, QColor::fromRgba(0xFFA5A5A5)};
    };

    explicit GreyDivider(Params params, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }

private:
    GreyDivider(const Params &params, QLabel *title, QWidget *parent);
    QLabel *m_title;
};
