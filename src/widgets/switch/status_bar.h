#pragma once

#include <QMargins>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class FSwitch;
class QLabel;
class QVBoxLayout;

// A settings row: a title, a caption that tells the state, and a switch; while it is on, extra
// content may show under the row.
class StatusBar : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        QWidget *title = nullptr; // owned; sits in a box titleWidth wide
        double titleWidth = 0;
        std::optional<QStringList> captions; // [off, on], translated when shown
        QWidget *captionWidget = nullptr;    // owned; shown when there are no captions
        bool status = false;
        std::function<void(bool)> onChanged;
        QMargins padding;
        QWidget *expandedChild = nullptr; // owned; shown under the row while on
    };

    static constexpr int kMinRowHeight = 60;
    static constexpr double kSwitchHeight = 20;

    explicit StatusBar(Params params, QWidget *parent = nullptr);

    bool status() const { return m_status; }
    // The parent's status on a rebuild.
    void setStatus(bool status);
    FSwitch *fswitch() const { return m_switch; }
    // The caption label, when the row has captions.
    QLabel *caption() const { return m_caption; }

private:
    void showStatus();

    Params m_params;
    bool m_status = false;
    FSwitch *m_switch = nullptr;
    QLabel *m_caption = nullptr;
};
