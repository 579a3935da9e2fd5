#pragma once

#include <QString>
#include <QWidget>

class TextEditor;

// A titled number range: the minimum field, "~", the maximum field. It checks nothing of the
// range; the owner reads both bounds from the fields (and sets them) when it applies a filter.
class ScopeEditor : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kTitleWidth = 95;
    static constexpr int kFieldHeight = 30;
    static constexpr int kMaxLength = 10;
    static constexpr double kTextSize = 13;

    struct Params
    {
        QWidget *title = nullptr; // the editor takes ownership
        int height = 50;
        QString minText; // what the fields start with
        QString maxText;
    };

    explicit ScopeEditor(Params params, QWidget *parent = nullptr);

    TextEditor *minEditor() const { return m_min; }
    TextEditor *maxEditor() const { return m_max; }

private:
    TextEditor *m_min = nullptr;
    TextEditor *m_max = nullptr;
};
