#pragma once

#include "entity/other/help_entity.h"
#include "widgets/route/routes.h"
#include "widgets/screen/screen_state.h"

#include <QList>
#include <QString>
#include <QStringView>

class MousePanScrollView;
class TextEditor;

// The help centre: the firm's help videos by group, searched as the user types; a row plays its
// video (the system browser on the desktop, the help video page on the phone). The groups of the
// login's help list are ordered and translated once, when the page is made; the list shared with
// the other screens is never changed here.
class HelpCenterPage : public ScreenState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"HelpCenterPage";
    using Args = NoRouteArgs;

    // How long the list waits after a keystroke before it follows the field.
    static constexpr int kSearchDelayMs = 300;
    // Encloses the keyword in a shown text.
    static const QString kMark;

    // One help video with its texts as shown (translated; marked around the keyword).
    struct Entry
    {
        HelpDataItems item;
        QString title;
        QString description;
    };
    struct Group
    {
        QString name; // translated
        QList<Entry> entries;
    };

    explicit HelpCenterPage(QWidget *parent = nullptr);

    // The groups of list in the order of the layout: the groups the server names for the other
    // layout ("手机端" on the desktop, "电脑端" on the phone) after all others, each part in list
    // order; their names and texts translated, without marks.
    static QList<Group> orderedGroups(const QList<HelpData> &list, bool desktop);
    // The entries of groups that match keyword (every entry when it is empty), in groups without
    // the empty ones. Matching ignores letter case; marking does not, so the keyword is marked only
    // where it is written as typed.
    static QList<Group> shownGroups(const QList<Group> &groups, const QString &keyword);

    TextEditor *searchField() const { return m_search; }
    const QList<Group> &shown() const { return m_shown; }
    // The changes of the field whose delay has not ended.
    int pendingChanges() const { return m_pending; }
    // How often the list was drawn.
    int listBuilds() const { return m_builds; }

protected:
    QWidget *title() override;
    void buildFrame(bool again) override;
    void onShow() override;

private:
    void searchChanged(const QString &text);
    void redrawList();
    QWidget *buildList();
    QWidget *groupBlock(const Group &group);
    QWidget *entryRow(const Entry &entry);

    QList<Group> m_groups;
    QList<Group> m_shown;
    QString m_keyword;
    TextEditor *m_search = nullptr;
    MousePanScrollView *m_scroll = nullptr;
    int m_pending = 0;
    int m_builds = 0;
};
