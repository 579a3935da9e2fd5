#pragma once

#include <QWidget>

class ExIconButton;
class QLabel;
class QVBoxLayout;

// The start guide of a new firm: five steps, each with tiles of the modules it needs. It starts
// collapsed to the first step and a "更多" button; the picture over the card's corner is the
// only thing that folds it back. It loads nothing, so a host's refresh passes over it.
class BlockStart : public QWidget
{
    Q_OBJECT
public:
    explicit BlockStart(QWidget *parent = nullptr);

    bool expanded() const { return m_expanded; }
    // The picture over the card's top right corner; a tap switches between the two forms.
    QWidget *picture() const { return m_picture; }
    // The "更多" button; none while expanded.
    ExIconButton *moreButton() const { return m_more; }
    // The module ids of the tiles shown, top to bottom and left to right.
    QList<qint64> shownModules() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setExpanded(bool expanded);
    void rebuildSteps();
    void placePicture();

    bool m_expanded = false;
    QWidget *m_card = nullptr;
    QVBoxLayout *m_steps = nullptr;
    QWidget *m_stepsBody = nullptr;
    QWidget *m_picture = nullptr;
    ExIconButton *m_more = nullptr;
};
