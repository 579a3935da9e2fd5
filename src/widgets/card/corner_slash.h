#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class CustomPaintBox;
class ExIconButton;

// The top-left cell of a table headed on both sides (units by price type): a slash from corner
// to corner, with an add button for each heading whose callback is given, at the top right and
// the bottom left. The glyphs grow with the cell's height.
class CornerSlash : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        QColor lineColor;
        std::function<void()> onAddPriceType;
        std::function<void()> onAddSpec;
    };

    static constexpr int kPlusGlyph = 59104;
    static constexpr QRgb kButtonGrey = 0xFFA5A5A5;

    explicit CornerSlash(Params params, QWidget *parent = nullptr);

    ExIconButton *priceTypeButton() const { return m_priceType; }
    ExIconButton *specButton() const { return m_spec; }
    // The glyph size for the cell's height.
    static double glyphSize(int height) { return height / 2.5; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    Params m_params;
    CustomPaintBox *m_slash = nullptr;
    ExIconButton *m_priceType = nullptr;
    ExIconButton *m_spec = nullptr;
};
