#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class TextEditor;

// A titled input block of the shop pages: the title in bold with a grey note after it, and the
// field below. The owner reads what is typed from the field.
class TextInputTile : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        QString title;
        QString note;                 // after the title, e.g. "（选填）"
        std::optional<QString> value; // none: a fixed icon in place of the field
    };

    explicit TextInputTile(Params params, QWidget *parent = nullptr);

    // None when the tile has no value to edit.
    TextEditor *editor() const { return m_editor; }
    QString text() const;

private:
    Params m_params;
    TextEditor *m_editor = nullptr;
};
