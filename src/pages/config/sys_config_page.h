#pragma once

#include "entity/base/subject_entity.h"
#include "pages/config/sys_config_record.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class TextEditor;

// The firm's system settings and the machine's display settings on one scrolling page. Every
// control changes the working copy, except the theme mode and colour, the internal font, the
// language, the default class and the default price level, which act at once. The save sends the
// copy; a changed font scale then restarts the interface, and a changed language or time zone
// offers to log in again.
class SysConfigPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"SysConfigPage";
    using Args = NoRouteArgs;

    explicit SysConfigPage(QWidget *parent = nullptr);

    const SysConfigWork &work() const { return m_work; }
    const std::array<QString, 3> &skuNames() const { return m_skuNames; }
    const QList<SubjectDataLs> &accounts() const { return m_accounts; }
    bool accountsLoaded() const { return m_accountsLoaded; }
    // The number style samples, made at the first drawing.
    const QStringList &styleSamples() const { return m_styleSamples; }
    bool saving() const { return m_saving; }

protected:
    QWidget *title() override;
    QCoro::Task<void> loadData() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;
    // Drawn again where it was scrolled to, with the focus kept in the page.
    void followLanguage() override { redraw(); }

private:
    QCoro::Task<void> loadAccounts();
    QCoro::Task<void> save();
    void redraw();

    QWidget *displayCard();
    QWidget *skuBlock();
    QWidget *internationalCard();
    QWidget *decimalCard();
    QWidget *salesCard();
    QWidget *defaultCard();

    void chooseThemeColor(int index);
    void chooseThemeMode(int index);
    void switchSysFont(bool on);
    QCoro::Task<void> chooseLanguage(int index);
    QCoro::Task<void> chooseRecord(int kind);
    QCoro::Task<void> chooseCurrency();
    QCoro::Task<void> chooseTimeZone();
    QCoro::Task<void> chooseClass();
    void choosePriceLevel(int index);

    SysConfigWork m_work;
    std::array<QString, 3> m_skuNames;
    // The language when the page was made: a save asks to log in again when it changed.
    QString m_lanCode;
    int m_themeMode = 0;
    int m_themeColor = 0;
    std::optional<bool> m_userSysFont;
    QList<SubjectDataLs> m_accounts;
    bool m_accountsLoaded = false;
    QStringList m_styleSamples;
    bool m_saving = false;
};
