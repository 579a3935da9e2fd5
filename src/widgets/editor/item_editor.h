#pragma once

#include "widgets/editor/text_editor.h"
#include "widgets/layout/flex_list.h"
#include "widgets/theme/theme.h"

#include <QColor>
#include <QMargins>
#include <QString>
#include <QWidget>

class QBoxLayout;

#include <functional>
#include <optional>

// A labelled text field: the title box (the title above its note) beside the field, or above it
// with the vertical axis, and an optional suffix after the field. The owner reads and sets the
// text, and moves the focus, through editor().
class ItemEditor : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kContentPadding = 4;
    static constexpr int kVerticalGap = 8;

    struct Params
    {
        QWidget *title = nullptr;    // the editor takes ownership
        QWidget *subTitle = nullptr; // under the title; the editor takes ownership
        int titleWidth = 100;        // of the title box beside the field
        std::optional<QString> hint; // none: the field's own hint
        Qt::Alignment textAlign = Qt::AlignLeft;
        KeyboardType keyboardType;
        std::optional<QColor> fillColor;
        bool autofocus = false;
        int height = 0; // of the field; 0: its own height
        QMargins padding;
        QMargins margin;
        std::function<void(const QString &)> onChanged;
        TextInputAction textInputAction = TextInputAction::Next;
        bool showClear = false;
        int maxLength = -1;
        int maxLines = 1;
        std::optional<TextStyle> style;
        std::function<void(const QString &)> onSubmitted;
        QWidget *suffix = nullptr; // after the field; the editor takes ownership
        QString iniValue;
        bool expands = false;       // the field grows with the room it is given, in any number of lines
        std::optional<int> decimal; // decimals a number field accepts; none: the field's own
        std::optional<QColor> borderColor;
        std::function<void(const QString &)> onBlur;
        FlexAxis axis = FlexAxis::row;
    };

    explicit ItemEditor(Params params, QWidget *parent = nullptr);

    // The field height that shows the given number of lines of the application font, for a
    // field that grows from one line to more as its text gets long.
    static int heightForLines(int lines);
    // Puts fresh in old's place in the slot and retires old. When old's field had the focus,
    // fresh's field takes it with the caret after the text, so the typing goes on where it was.
    static void replaceKeepingFocus(QBoxLayout *slot, QWidget *old, QWidget *fresh, bool hadFocus,
                                    TextEditor *freshField);

    // The field: its text, its focus.
    TextEditor *editor() const { return m_editor; }
    QWidget *titleBox() const { return m_titleBox; }
    QWidget *suffix() const { return m_params.suffix; }

private:
    Params m_params;
    QWidget *m_titleBox = nullptr;
    TextEditor *m_editor = nullptr;
};

// A labelled read-only value: the title, then the value in bold taking the rest of the row.
class ItemText : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kTextSize = 13;

    struct Params
    {
        QString title;
        QString value;
        QMargins padding;
        CrossAxisAlignment crossAxisAlignment = CrossAxisAlignment::center;
        bool selectable = false; // the value can be selected with the mouse and copied
    };

    explicit ItemText(Params params, QWidget *parent = nullptr);

    QWidget *titleLabel() const { return m_title; }
    QWidget *valueLabel() const { return m_value; }

private:
    QWidget *m_title = nullptr;
    QWidget *m_value = nullptr;
};
