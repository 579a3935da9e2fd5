#pragma once

#include <QWidget>

#include <functional>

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

private:
    Params m_params;
    int m_status = 1;
};
