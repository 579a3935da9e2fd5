#pragma once

#include "widgets/theme/theme.h"

#include <QWidget>

#include <optional>

// The label of one tab in a tab bar: one line of text centred in a box 40 high and as wide as the
// text; a text too long for the room it gets fades out at its end instead of wrapping.
class ExTab : public QWidget
{
    Q_OBJECT

public:
    explicit ExTab(QString text, std::optional<TextStyle> style = std::nullopt, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // The given style, or the tab bars' label style of the theme.
    TextStyle style() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    std::optional<TextStyle> m_style;
};
