#pragma once

#include "widgets/theme/theme.h"

#include <QString>
#include <QWidget>

#include <optional>

// A text that shrinks its font, one size at a time down to `minFontSize`, until it fits its room;
// words are kept whole. At the smallest size it is drawn as it comes (cut at the edges). One that
// may take more than one line asks, at a given width, for the height of its lines at the size it
// is drawn at there, within its maximum height. Measures are kept per text, font and width for
// every SizeText, so that layouts asking again (and tiles showing the same name) shape it once.
class SizeText : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        QString data;
        TextStyle style;
        double minFontSize = 9;
        Qt::Alignment textAlign = Qt::AlignLeft;
        std::optional<int> maxLines;
    };

    explicit SizeText(Params params, QWidget *parent = nullptr);

    QString text() const { return m_params.data; }
    void setText(const QString &text);
    const TextStyle &style() const { return m_params.style; }
    void setStyle(const TextStyle &style);

    // The size (of the style's units) the text is drawn at in a room of `room`.
    double fittedSize(const QSize &room) const;
    // The size the text is drawn at now.
    double shownSize() const { return fittedSize(contentsRect().size()); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool fits(double size, const QSize &room) const;
    // The lines of the text at size in a room width wide: their count, widest line and height.
    struct Lines
    {
        int count = 0;
        qreal widest = 0;
        qreal height = 0;
    };
    Lines layLines(double size, int width) const;
    // The text's natural extent at the style's size, without margins.
    QSizeF naturalSize() const;
    int drawFlags() const;

    Params m_params;
};
