#pragma once

#include "widgets/theme/theme.h"

#include <QColor>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class ExIconButton;
class SuperRichText;

// The quantity cell of a goods line: minus, the quantity, plus. A goods sold in variants
// sends every press to the variant choice instead; otherwise a tap on the quantity asks
// for a typed one. It keeps no quantity of its own; the owner sets the new one after a change.
class QtyEditor : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMinusGlyph = 0xE738;
    static constexpr int kPlusGlyph = 0xE6E1;
    static constexpr int kSpecGlyph = 0xE70D;
    static constexpr double kCaptionSize = 11;
    static constexpr double kDialogTitleSize = 14.2;

    struct Params
    {
        std::function<void()> onAdd;
        std::function<void()> onMinus;
        std::function<void()> onSelectSpec;
        std::function<void(const QString &)> onInput; // the typed text as it is; the owner reads it
        std::optional<int> textWidth;                 // none: the text takes the free width
        std::optional<double> qty;                    // none counts as 0
        double iconSize = 20;
        bool isSpec = false;          // a variant must be chosen first
        bool alwaysShowMinus = false; // also at quantity 0
        bool showZero = false;        // "0" instead of the caption at quantity 0
        std::optional<QColor> iconColor;
        std::optional<TextStyle> style; // of a shown quantity; none: TST::normalPrimaryBold
        QMargins buttonPadding;
        QMargins iconPadding;
        std::optional<QString> text; // the caption at quantity 0
        bool signedNumber = false;   // the typed quantity may be negative
    };

    explicit QtyEditor(Params params, QWidget *parent = nullptr);

    const Params &params() const { return m_params; }
    // The quantity the owner sets after a change.
    void setQty(std::optional<double> qty);

    ExIconButton *minusButton() const { return m_minus; }
    ExIconButton *plusButton() const { return m_plus; }
    QWidget *textArea() const { return m_textArea; }
    QString shownText() const;
    // The style the text is drawn in: a quantity's, or the caption's.
    const TextStyle &shownStyle() const { return m_shownStyle; }

    // What a tap on the text does; completes after the input dialog, when one opens.
    QCoro::Task<void> tapText();

private:
    void refresh();
    void press(const std::function<void()> &action);

    Params m_params;
    ExIconButton *m_minus = nullptr;
    ExIconButton *m_plus = nullptr;
    QWidget *m_textArea = nullptr;
    SuperRichText *m_text = nullptr;
    TextStyle m_shownStyle;
};
