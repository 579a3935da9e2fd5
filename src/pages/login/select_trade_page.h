#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/screen_state.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <functional>

#include <qcoro/qcorotask.h>

class ExIconButton;
class QLabel;
class TextEditor;

// The phone page of the last step into a new firm: the firm name and password (registration), the
// trade, then the registration or the demo login.
class SelectTradePage : public ScreenState
{
    Q_OBJECT
public:
    // The desktop main window, which this page cannot build itself (the composition root
    // installs it).
    static inline std::function<QWidget *()> desktopHome;
    static constexpr QStringView routeName = u"SelectTradePage";
    struct Args
    {
        QString account;
        QString password;
        // From a map with the texts "account" and "password"; an absent one is empty (a demo).
        static Result<Args> fromVariant(const QVariant &);
    };

    explicit SelectTradePage(Args args, QWidget *parent = nullptr);

    // The firm name and password fields: none for a demo.
    TextEditor *firmField() const { return m_firm; }
    TextEditor *passwordField() const { return m_password; }
    QLabel *tradeLine() const { return m_tradeLine; }
    // One button per trade of Firm::tradeList, in its order.
    const QList<ExIconButton *> &tradeButtons() const { return m_tradeButtons; }
    int selectedTrade() const { return m_selected; }
    ExIconButton *enterButton() const { return m_enter; }
    bool busy() const { return m_busy; }

protected:
    QWidget *title() override;
    void buildFrame(bool again) override;
    QCoro::Task<void> initData() override;

private:
    bool registration() const { return !m_args.account.isEmpty(); }
    void fillTrades();
    QCoro::Task<void> enter();

    Args m_args;
    TextEditor *m_firm = nullptr;
    TextEditor *m_password = nullptr;
    QLabel *m_tradeLine = nullptr;
    QWidget *m_grid = nullptr;
    QList<ExIconButton *> m_tradeButtons;
    ExIconButton *m_enter = nullptr;
    int m_selected = 0;
    bool m_busy = false;
};
