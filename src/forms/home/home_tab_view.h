#pragma once

#include <QList>
#include <QPointer>
#include <QTabBar>
#include <QWidget>

#include <qcoro/qcorotask.h>

class ExIconButton;
class FormTabController;
class QStackedWidget;

// The strip of the work area's tabs. A right-button press on a closable tab asks to close it.
class HomeTabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit HomeTabBar(QWidget *parent = nullptr);

Q_SIGNALS:
    void rightPressed(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// The work area of the main window: the tabs of FormRoutes::formTabController() as a strip over
// a content area that keeps the form of every open tab and shows the selected one. A form lives
// until its tab is removed (or until this view goes, at logout).
class HomeTabView : public QWidget
{
    Q_OBJECT
public:
    // Titles are cut with an ellipsis beyond this width.
    static constexpr int kMaxTitleWidth = 160;

    explicit HomeTabView(QWidget *parent = nullptr);
    ~HomeTabView() override;

    HomeTabBar *tabBar() const { return m_bar; }
    QStackedWidget *contentArea() const { return m_stack; }
    ExIconButton *closeAllButton() const { return m_closeAll; }
    // The close button of the tab at index; none for a tab that cannot be closed.
    ExIconButton *closeButtonAt(int index) const;

    // Closes the tab at index as its close button does, then selects its left neighbour.
    void closeTab(int index);
    // Asks, then removes every closable tab; the first tab stays selected.
    QCoro::Task<void> closeAll();
    // Takes the colours of the theme in force (after a theme change).
    void applyTheme();

protected:
    // After a language switch the tabs take their titles, and the buttons their tips, anew.
    void changeEvent(QEvent *event) override;

private:
    void sync();
    void rebuildStrip();
    QString shownTitle(const QString &title) const;
    ExIconButton *makeCloseButton(quint64 key);
    int indexOfKey(quint64 key) const;

    QPointer<FormTabController> m_controller;
    HomeTabBar *m_bar = nullptr;
    QStackedWidget *m_stack = nullptr;
    ExIconButton *m_closeAll = nullptr;
    // The tab keys in strip order.
    QList<quint64> m_keys;
    bool m_syncing = false;
};
