#pragma once

#include "widgets/layout/box_decoration.h"

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>

// A pop-up list of entry widgets in a column on a decorated panel. It highlights the entry under
// the mouse or the one reached with Up and Down, chooses on a release over an entry or on Enter,
// and closes on a click outside or Escape. It closes before reporting a choice, so that whatever
// the choice opens is not covered by the list; a list closed without a choice reports nothing.
class PopupList : public QWidget
{
public:
    struct Params
    {
        QList<QWidget *> entries; // one per row, each at its own height
        BoxDecoration panel;
        QMargins panelMargins; // room around the panel, for its shadow
        QColor highlight;      // behind the highlighted entry
        int emptyHeight = 0;   // of the panel while there are no entries
        // When set, the entries go back to it, hidden, as the list goes, to be offered again;
        // otherwise they go with the list.
        QWidget *entryOwner = nullptr;
        std::function<void(int)> onChosen;
    };

    explicit PopupList(Params params, QWidget *parent = nullptr);
    ~PopupList() override;

    // Shows the list with the panel's top-left corner at the anchor's bottom-left corner.
    void popUnder(QWidget *anchor);
    // The highlighted entry, or -1.
    int current() const { return m_current; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *) override;

private:
    int entryAt(QPoint pos) const;
    void setCurrent(int index);
    void choose(int index);

    QList<QPointer<QWidget>> m_entries;
    BoxDecoration m_panel;
    QColor m_highlight;
    QPointer<QWidget> m_entryOwner;
    std::function<void(int)> m_onChosen;
    int m_current = -1;
};
