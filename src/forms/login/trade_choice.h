#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class WrapLayout;

// The trades of `Firm::tradeList` as options in wrapping lines, named "trade" and their index, one
// of them picked: the first when they come. The dialogs that enter a firm of a trade say how an
// option looks.
class TradeChoice : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        int spacing = 0;     // between the options of a line
        int lineSpacing = 0; // between the lines
        // The option of one trade, from its translated name, whether it is the picked one and the
        // call that picks it.
        std::function<QWidget *(const QString &name, bool picked, std::function<void()> pick)> makeOption;
        // Shows a new pick on an option in place. Unset, the options are made anew: their look is
        // fixed when they are made.
        std::function<void(QWidget *option, bool picked)> showPicked;
        std::function<void(int index)> onPicked;
    };

    explicit TradeChoice(Params params, QWidget *parent = nullptr);

    int picked() const { return m_picked; }
    // Asks for the trades when none are known yet and shows them.
    QCoro::Task<void> load();
    // The id of the picked trade. Without trades none, and nothing may be sent: the trades are
    // asked for again and the first one is picked.
    QCoro::Task<std::optional<qint64>> tradeToSend();

private:
    void pick(int index);
    void build();

    Params m_params;
    WrapLayout *m_layout = nullptr;
    QList<QWidget *> m_options;
    int m_picked = 0;
};
