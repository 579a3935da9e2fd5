#pragma once

#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

class MenuButton;

// The title and action menu above one widget of the shop's home page designer: hides, shows,
// deletes, moves or edits the widget below it.
class TitleSwitchWidget : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        QWidget *title = nullptr;            // taken over
        int status = 1;                      // starting status: 0 hidden, 1 shown
        QWidget *child = nullptr;            // the preview, taken over
        std::function<void()> onEdit;        // may be empty: no edit action
        std::function<void(int)> onStatus;   // 0 hide, 1 show, 2 delete, 3 top, 4 end
    };
    explicit TitleSwitchWidget(Params params, QWidget *parent = nullptr);
    int status() const { return m_status; }

    // The menu's entries, values 0 to 5 in order: hide, show, delete, top, end, edit.
    const QStringList &menuTexts() const { return m_menuTexts; }
    MenuButton *menuButton() const { return m_menu; }
    // The tap area around the preview; hidden while the status is below 1.
    QWidget *previewArea() const { return m_area; }

    // What a choice from the menu does (the menu calls it with the chosen value).
    QCoro::Task<void> choose(int value);

private:
    void redraw();

    Params m_params;
    int m_status = 1;
    QStringList m_menuTexts;
    MenuButton *m_menu = nullptr;
    QWidget *m_area = nullptr;
};
