#pragma once

#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <utility>

class QLabel;
class QVBoxLayout;

// The firm's server backups: listed, made and restored after the main-account check. The server
// keeps the copies; the page lists their names in the server's order, asks for a new one and
// asks to put the firm's data back to one.
class SysBackupPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"SysBackupPage";
    using Args = NoRouteArgs;

    explicit SysBackupPage(QWidget *parent = nullptr);

    const QStringList &names() const { return m_names; }
    // How many times the list has been answered since the page opened.
    int listLoads() const { return m_listLoads; }

    // The date ("yyyy-MM-dd") and time ("HH:mm:ss") a backup name begins with. A name of another
    // form gives itself as the date and no time, so that the restore prompt still names it.
    static std::pair<QString, QString> backupDateTime(const QString &name);

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override { return {}; }
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;

private:
    QCoro::Task<void> loadList();
    QCoro::Task<void> backup();
    QCoro::Task<void> restore(QString name);
    // The caption and the rows of the list as it stands.
    void fillList();

    QStringList m_names;
    int m_listLoads = 0;
    QLabel *m_caption = nullptr;
    QVBoxLayout *m_rows = nullptr;
};
