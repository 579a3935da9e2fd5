#pragma once

#include "util/ui_seam.h"
#include "widgets/dialog/custom_dialog.h"

#include <QPointer>

class QLabel;

// The bar of a progress box: a rounded track filled in the primary colour up to value/maximum.
class ProgressBar : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressBar(int maximum, QWidget *parent = nullptr);
    int maximum() const { return m_maximum; }
    int value() const { return m_value; }
    void setValue(int value);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_maximum;
    int m_value = 0;
};

// A modal box that tells the user a long operation is running: its message and, with a maximum
// above 0, a bar. It cannot be dismissed; the code that opened it closes it. At most one is open:
// opening another replaces it.
class ProgressBox : public DialogPanel
{
    Q_OBJECT

public:
    // Opens the box over the root window; false when there is no window to show it on.
    static bool open(const UiProgressOptions &options);
    // Moves the open box's bar and replaces its message; nothing without an open box.
    static void set(int value, const QString &message);
    static void close();
    // The open box, or nullptr.
    static ProgressBox *current();

    QString message() const;
    // nullptr when the box shows no bar.
    ProgressBar *bar() const { return m_bar; }

private:
    explicit ProgressBox(const UiProgressOptions &options);
    void applyProgress(int value, const QString &message);

    QLabel *m_message = nullptr;
    ProgressBar *m_bar = nullptr;
    static inline QPointer<ProgressBox> s_current;
};
