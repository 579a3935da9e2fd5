#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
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

// An input filter: given the text before and after an edit, the text the field keeps.
using InputFilter = std::function<QString(const QString &oldText, const QString &newText)>;

// The longest beginning of `text` that reads as a number with at most one `decimalChar` and at
// most `decimalLength` digits after it (with an optional leading minus when signed).
QString filterNumberText(const QString &text, QChar decimalChar, int decimalLength, bool signedNumber);

// The one text field of the program: a fixed look (rounded outline, optional fill, hint
// "请输入"), select-all on focus, focus and submit callbacks, and the number filter.
class TextEditor : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        QString initialText;
        std::optional<QString> hintText; // none: "请输入"
        QFont font;
        std::optional<QColor> textColor;
        KeyboardType keyboardType;
        int decimalLength = 4;
        std::optional<QList<InputFilter>> inputFormatters; // replace the number filter
        int maxLines = 1;
        int maxLength = -1; // -1: no limit
        bool autofocus = false;
        bool selectAllOnFocus = false;
        Qt::Alignment textAlign = Qt::AlignLeft;
        std::optional<QColor> fillColor;
        std::optional<QColor> borderColor;
        qreal borderRadius = 5;
        int height = 0; // 0: the field's own height
        QMargins contentPadding{8, 0, 8, 0};
        std::function<void(const QString &)> onChange;
        std::function<void(const QString &)> onSubmit;
        std::function<void()> onFocus;
        std::function<void(const QString &)> onBlur;
    };

    explicit TextEditor(Params params, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    void selectAll();
    // The widget that takes the keyboard focus.
    QWidget *field() const;
    void focusField();

    // Where the number filter reads the decimal separator (the firm's currency style).
    static void setDecimalCharSource(std::function<QChar()> source);
    static QChar decimalChar();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString applyFilters(const QString &oldText, const QString &newText) const;
    void textEdited(const QString &newText);

    Params m_params;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_multi = nullptr;
    QString m_lastText;
    bool m_hasFocus = false;
    bool m_adjusting = false;
};
