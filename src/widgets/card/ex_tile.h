#pragma once

#include "widgets/theme/theme.h"

#include <QMargins>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

// A list row: the title (and a grey subtitle under it when there is one) on the left taking the
// free room, the trailing widget on the right.
class ExTile : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        QMargins padding;
        QString title;
        QString subTitle;            // empty hides it
        QWidget *trailing = nullptr; // the tile takes ownership
        std::optional<TextStyle> titleStyle;
    };

    explicit ExTile(Params params, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    QLabel *subTitleLabel() const { return m_subTitle; }

private:
    QLabel *m_title = nullptr;
    QLabel *m_subTitle = nullptr;
};
