#pragma once

#include <QColor>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
struct CornerRadii;

// A small tag: a short text on an optional fill with an optional one-pixel outline.
class LabelCard : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        QString text;
        double fontSize = 10;
        QMargins margin;
        QMargins padding;
        double borderRadius = 9;
        QColor color; // of the text
        std::optional<QColor> bkColor;
        std::optional<QColor> borderColor; // none: no outline
    };

    explicit LabelCard(Params params, QWidget *parent = nullptr);

    QLabel *label() const { return m_label; }
    bool hasOutline() const { return m_params.borderColor.has_value(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Params m_params;
    QLabel *m_label = nullptr;
};
