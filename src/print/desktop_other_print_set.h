#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

class QVBoxLayout;

// The panel "其他设置" of the print windows: the print font size and the English width ratio that
// every print layout reads, the replacement print font and the extra fonts of FontUtil. It keeps
// nothing of its own: it shows the shared values as they are when it is drawn, writes every
// change to them and to the preferences, draws itself again and then tells its owner, who
// rebuilds what it prints.
class DesktopOtherPrintSet : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        std::function<void()> onChange; // after every change of a setting or a font
        bool fontOnly = false;          // only the header and the replacement font rows
    };

    static constexpr double kMinFontSize = 5;
    static constexpr double kMaxFontSize = 16;
    static constexpr double kFontSizeStep = 0.5;
    static constexpr double kMinCharScale = 1.0;
    static constexpr double kMaxCharScale = 1.4;
    static constexpr int kCharScaleSteps = 40;

    explicit DesktopOtherPrintSet(Params params, QWidget *parent = nullptr);

    // Draws the panel again from the shared settings and fonts (for an owner that changed them).
    void refresh();

    // The name of a font file as the panel shows it: the text after the last separator, either
    // kind, since remembered paths may come from Windows.
    static QString fontFileName(const QString &path);

private:
    QWidget *build();
    QWidget *fontSizeRow();
    QWidget *charScaleRow();
    QWidget *replaceFontRows();
    QWidget *appendFontRows();

    void stepFontSize(double delta);
    void setCharScale(double scale);
    QCoro::Task<void> chooseReplacementFont();
    QCoro::Task<void> restoreDefaultFont();
    QCoro::Task<void> chooseAppendFont();
    void removeAppendFont(const QString &path);
    // Draws again, then tells the owner (which may drop the panel in its answer).
    void changed();

    Params m_params;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_content;
};
