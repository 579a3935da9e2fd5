#pragma once

#include "widgets/layout/box_decoration.h"
#include "widgets/theme/theme.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QTimer;
class QPlainTextEdit;

// The keyboard a field asks for. Its decimal and signed flags switch on the number filter.
struct KeyboardType
{
    enum class Kind
    {
        Text,
        Multiline,
        Number,
    };
    Kind kind = Kind::Text;
    bool decimal = false;
    bool signedNumber = false;

    static KeyboardType text() { return {}; }
    static KeyboardType number(bool decimal = false, bool signedNumber = false)
    {
        return {Kind::Number, decimal, signedNumber};
    }
};

// What the keyboard's Enter does after the submit: nothing more, or move the focus on.
enum class TextInputAction
{
    Done,
    Next,
};

// An input filter: given the text before and after an edit, the text the field keeps.
using InputFilter = std::function<QString(const QString &oldText, const QString &newText)>;

// The longest beginning of `text` that reads as a number with at most one `decimalChar` and at
// most `decimalLength` digits after it (with an optional leading minus when signed).
QString filterNumberText(const QString &text, QChar decimalChar, int decimalLength, bool signedNumber);

// The one text field of the program: a fixed look (rounded outline, optional fill, hint
// "请输入"), an optional clear button, select-all on focus (always for a number field, so that a
// click into "0" types over it), focus and submit callbacks, and the number filter. The filter
// works on what the user types, pastes or deletes; text the program sets (the initial text,
// setText) is taken as it is. A typed character the filter drops outlines the field in the error
// colour for a moment, so that no key is lost unseen.
class TextEditor : public QWidget
{
    Q_OBJECT

public:
    // A complete look of the field, given by an owner that draws it its own way: it stands in for
    // the hint, the outline, the fill, the prefix and the clear button of the parameters.
    struct Decoration
    {
        std::optional<QString> hintText; // none: no hint
        std::optional<TextStyle> hintStyle;
        BoxDecoration box;         // fill, outline, corners and shadows of the field
        QWidget *prefix = nullptr; // before the text; owned by the editor
        QWidget *suffix = nullptr; // after the text; owned by the editor
        QMargins contentPadding{8, 0, 8, 0};
    };

    struct Params
    {
        QString initialText;
        std::optional<QString> hintText;    // none: "请输入"
        std::optional<TextStyle> hintStyle; // size and colour of the hint; it is always drawn at weight 400
        QFont font;
        std::optional<QColor> textColor;
        KeyboardType keyboardType;
        int decimalLength = 4;
        std::optional<QList<InputFilter>> inputFormatters; // replace the number filter
        TextInputAction textInputAction = TextInputAction::Done;
        int maxLines = 1;
        int maxLength = -1; // -1: no limit
        // The field takes all the height its box is given (a column's spare room included).
        bool expands = false;
        bool autofocus = false;
        bool enabled = true;
        bool obscureText = false;
        bool selectAllOnFocus = false;
        bool showClear = false; // the clear button shows while the field has the focus and text
        Qt::Alignment textAlign = Qt::AlignLeft;
        QWidget *prefix = nullptr; // before the text, at most 50 wide; owned by the editor
        std::optional<QColor> fillColor;
        std::optional<QColor> hoverColor; // the fill while the mouse is over the field
        std::optional<QColor> borderColor;
        qreal borderRadius = 5;
        int width = 0;  // 0: as the layout gives; the padding counts in, the margin does not
        int height = 0; // 0: the field's own height
        QMargins contentPadding{8, 0, 8, 0}; // between the outline and the text
        QMargins padding;                    // between the box and the field's outline
        QMargins margin;                     // around the box
        std::optional<Decoration> decoration;
        std::function<void(const QString &)> onChange; // also with "" after the clear button
        std::function<void(const QString &)> onSubmit;
        std::function<void()> onEditingComplete; // at Enter, before onSubmit
        std::function<void()> onFocus;
        std::function<void(const QString &)> onBlur;
        std::function<void()> onClear; // after the clear button emptied the field
        std::function<void()> onTap;   // every press into the field
    };

    explicit TextEditor(Params params, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    void selectAll();
    // The widget that takes the keyboard focus.
    QWidget *field() const;
    void focusField();

    QWidget *clearButton() const;
    // Where the field's outline and fill are drawn: the box without its margin and padding.
    QRect fieldRect() const;

    // The hint and the fill may follow the owner's state (the focus, say); each redraws the field.
    std::optional<QString> hintText() const { return m_params.hintText; }
    void setHintText(std::optional<QString> hint);
    // The hint in force (a decoration's, else the editor's own), whole.
    QString wholeHint() const;
    // The hint as the empty field draws it: whole, or cut with an ellipsis where the field is
    // too narrow for it.
    QString shownHint() const;
    std::optional<QColor> fillColor() const { return m_params.fillColor; }
    void setFillColor(std::optional<QColor> color);

    // The number filter's decimal separator: the firm's, from its currency style.
    static QChar decimalChar();

    // How long the error outline stays after a dropped character.
    static constexpr int kRefusedShowMs = 1200;
    // The error outline is showing: the last edit lost a typed character.
    bool showsRefusal() const { return m_refused; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QFont hintFont() const;
    // The hint's box in the editor, level with the field's text.
    QRect hintArea() const;
    QString applyFilters(const QString &oldText, const QString &newText) const;
    void textEdited(const QString &newText);
    void submit();
    void clear();
    void updateClearButton();
    void showRefusal(bool refused);

    Params m_params;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_multi = nullptr;
    QWidget *m_clear = nullptr;
    QString m_lastText;
    bool m_hasFocus = false;
    bool m_hovered = false;
    bool m_adjusting = false;
    bool m_refused = false;
    QTimer *m_refusalTimer = nullptr;
};
