#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

// A form shown in a tab of the work area. It is told when its tab has been added (after the
// rights check allowed it; a form starts loading then, never in its constructor) and when its
// tab has been removed (its content is deleted right after).
class TabForm
{
public:
    virtual ~TabForm() = default;
    virtual void tabAdded() {}
    virtual void tabRemoved() {}
};

// One tab of the work area.
struct FormTab
{
    QPointer<QWidget> content;
    QString title;
    bool closable = true;
    // Made with the tab and never reused, so a form keeps its state while its tab exists.
    quint64 key = 0;
};

// The work area's list of tabs and its selected index. It owns the tabs' contents: a removed
// tab's content is deleted. Every change is announced through changed().
class FormTabController : public QObject
{
    Q_OBJECT
public:
    explicit FormTabController(QObject *parent = nullptr);
    ~FormTabController() override;

    const QList<FormTab> &tabs() const { return m_tabs; }
    int count() const { return int(m_tabs.size()); }
    std::optional<int> selectedIndex() const { return m_selected; }
    QWidget *selectedContent() const;

    // -1 when there is none.
    int indexOfKey(quint64 key) const;
    int indexOfTitle(const QString &title) const;
    int indexOfContent(const QWidget *content) const;

    // Appends a tab; when it is then the only one it becomes the selected tab. Tells a TabForm
    // content that its tab was added. Answers the new tab's key.
    quint64 add(QWidget *content, const QString &title, bool closable = true);
    // Removes the tab at index; when it was the selected one, or the selection lies past the end
    // now, tab 0 becomes selected (none when no tab is left).
    void removeAt(int index);
    // Selecting outside the list is refused (soft assert) and changes nothing.
    void select(int index);
    // Removes every closable tab; selects 0, or nothing when no tab is left.
    void removeClosable();

Q_SIGNALS:
    void changed();

private:
    void discard(const FormTab &tab);

    QList<FormTab> m_tabs;
    std::optional<int> m_selected;
    quint64 m_nextKey = 1;
};
