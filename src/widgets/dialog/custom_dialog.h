#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class Spinner;

// A flat button: centred text on a rounded fill, with its own corner radii.
class DialogButton : public QAbstractButton
{
    Q_OBJECT

public:
    struct Look
    {
        QColor fill = Qt::transparent;
        QColor textColor;
        qreal textSize = 14.2;
        int weight = 400;
        int height = 36;
        // Corner radii: top-left, top-right, bottom-right, bottom-left.
        qreal radii[4] = {0, 0, 0, 0};
    };

    DialogButton(const QString &text, const Look &look, QWidget *parent = nullptr);
    const Look &look() const { return m_look; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Look m_look;
};

// A rounded panel in one colour; presses on it never count as barrier taps.
class DialogPanel : public QWidget
{
    Q_OBJECT

public:
    DialogPanel(QColor color, qreal radius, QWidget *parent = nullptr);
    // Lets presses through to the page under the panel (the input dialog's tap-to-unfocus).
    void setPassPresses(bool pass) { m_passPresses = pass; }
    void setOutline(QColor color)
    {
        m_outline = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QColor m_color;
    qreal m_radius;
    bool m_passPresses = false;
    QColor m_outline;
};

// The confirmation dialog: a message over an optional body and a cancel and a confirm button.
// Its answer goes to onResult and is the value its route closes with.
class ConfirmDialog : public DialogPanel
{
    Q_OBJECT

public:
    struct Args
    {
        QWidget *message = nullptr; // none: an empty title area
        std::function<void(bool)> onResult;
        QWidget *body = nullptr;             // none: an empty box
        std::optional<QString> confirmTitle; // none: "确定"
        std::optional<QString> cancelTitle;  // none: "放弃"
        bool defOk = true;
    };

    explicit ConfirmDialog(Args args, QWidget *parent = nullptr);

    DialogButton *confirmButton() const { return m_confirm; }
    DialogButton *cancelButton() const { return m_cancel; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void answer(bool ok);
    void dismissed();

    Args m_args;
    DialogButton *m_confirm = nullptr;
    DialogButton *m_cancel = nullptr;
};

// A message with one confirm button.
class CertainDialog : public DialogPanel
{
    Q_OBJECT

public:
    struct Args
    {
        QWidget *message = nullptr;
        std::function<void(bool)> onResult;
        QWidget *body = nullptr;
    };

    explicit CertainDialog(Args args, QWidget *parent = nullptr);
    DialogButton *button() const { return m_button; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    Args m_args;
    DialogButton *m_button = nullptr;
};

// The waiting box: a spinner and a caption on a dark rounded box.
class LoadingDialog : public QWidget
{
    Q_OBJECT

public:
    explicit LoadingDialog(std::optional<QString> caption = std::nullopt, QWidget *parent = nullptr);
    QString caption() const { return m_caption; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The box drawn centred in the widget.
    QRectF boxRect() const;

    QString m_caption;
    Spinner *m_spinner = nullptr;
};

// A plain text of a dialog at a size and weight, in the dialog text colour unless one is given.
QLabel *makeDialogText(const QString &text, qreal size, QFont::Weight weight, QColor color = {});

// A thin line in the divider colour: horizontal (1 high) or vertical (1 wide).
QWidget *makeDivider(Qt::Orientation orientation, QWidget *parent = nullptr);
// A horizontal line one pixel high in the given colour.
QWidget *makeLine(const QColor &colour, QWidget *parent = nullptr);
