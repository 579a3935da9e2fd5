#pragma once

#include "util/ui_seam.h"
#include "widgets/dialog/custom_dialog.h"

#include <QAbstractButton>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class BillTypeIcon;
class ExIcon;
class QLabel;

// One choice of a choice dialog, drawn in one row: at the start the bill type's icon of the
// choice (none for type 0) over the small grey caption, the text after them and the trailing note
// at the end.
class ChoiceButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ChoiceButton(const UiChoice &choice, QWidget *parent = nullptr);
    QSize sizeHint() const override;

    BillTypeIcon *typeIcon() const { return m_typeIcon; }
    QLabel *captionLabel() const { return m_caption; }
    QLabel *textLabel() const { return m_text; }
    QLabel *trailingLabel() const { return m_trailing; }
    // The mark after the text of the entry in use; nullptr for the others.
    ExIcon *markIcon() const { return m_mark; }
    // Leaves out the icon and caption column.
    void hideStart();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    BillTypeIcon *m_typeIcon = nullptr;
    QLabel *m_caption = nullptr;
    QLabel *m_text = nullptr;
    QLabel *m_trailing = nullptr;
    ExIcon *m_mark = nullptr;
    QWidget *m_start = nullptr;
    QWidget *m_startGap = nullptr;
};

// A titled dialog of choices, one button each, in the given order.
class ChoiceDialog : public DialogPanel
{
    Q_OBJECT

public:
    ChoiceDialog(const QString &title, const QList<UiChoice> &choices, QWidget *parent = nullptr);
    const QList<ChoiceButton *> &buttons() const { return m_buttons; }

    // Opens the dialog over the root window: the index of the tapped choice; none when it is
    // dismissed (Esc, a tap beside it) or there is no window.
    static QCoro::Task<std::optional<int>> choose(QString title, QList<UiChoice> choices);

private:
    QList<ChoiceButton *> m_buttons;
};
