#pragma once

#include "widgets/editor/text_editor.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

// A labelled field with a chooser button (a partner, a warehouse): the owner opens its picker
// from the button, and gets what is typed once the user pauses.
class SelectEditor : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSearchDelayMs = 300;

    struct Params
    {
        std::optional<QString> hint; // none: the field's "请输入"
        Qt::Alignment textAlign = Qt::AlignLeft;
        KeyboardType keyboardType;
        int height = 40;
        QMargins padding;
        QWidget *label = nullptr; // owned by the editor; none: no label
        int labelWidth = 0;
        QString initialText;
        std::function<void()> onSelect; // none: no chooser button
        std::optional<QColor> borderColor;
        bool showClear = false;
        std::optional<TextStyle> style; // none: the small bold primary style
        QMargins fieldPadding;
        QMargins contentPadding{8, 0, 8, 0};
        std::optional<QColor> iconColor; // the chooser's; none: grey
        std::function<void()> onFocus;
        std::function<void(const QString &)> onSearch; // after the pause, the empty text included
        int maxLength = -1;
        bool selectAllOnFocus = false;
        int decimalLength = 4;
    };

    explicit SelectEditor(Params params, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    TextEditor *editor() const { return m_editor; }
    QWidget *chooserButton() const { return m_chooser; }

private:
    void changed(const QString &text);

    Params m_params;
    TextEditor *m_editor = nullptr;
    QWidget *m_chooser = nullptr;
    int m_pending = 0;
};
