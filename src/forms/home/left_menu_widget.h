#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class ExIconButton;
class OverlayEntrySheet;
class QVBoxLayout;

namespace leftmenu {
class CollapseIcon;
struct MenuItem;
struct MenuGroup;
} // namespace leftmenu

// The strip of module groups on the left of the main window; pointing at a group pops out its entries.
// Which modules stand in which group is fixed here; their titles, forms and rights come from the
// logged-in firm's module list, so the strip follows it on every "refreshHomePage".
class LeftMenuWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LeftMenuWidget(QWidget *parent = nullptr);
    ~LeftMenuWidget() override;

    // The pop-out is placed this far right of a group button: on hover, and on a click.
    static constexpr int kHoverGap = 2;
    static constexpr int kClickGap = 5;
    // The height a pop-out is assumed to have when deciding whether it opens upward.
    static constexpr int kPanelHeight = 200;
    static constexpr int kPanelGrowMs = 160;
    static constexpr int kCollapseMs = 500;

    bool menuExpanded() const { return m_expanded; }
    // The group buttons in their order, the collapse button and the foot of the strip.
    const QList<ExIconButton *> &groupButtons() const { return m_groupButtons; }
    ExIconButton *collapseButton() const { return m_collapse; }
    QWidget *foot() const { return m_foot; }
    // The collapse icon's animation: 0 expanded, 1 collapsed.
    double collapseProgress() const;
    // The content of the shown pop-out, nullptr when none is shown.
    QWidget *shownPanel() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();
    void toggleExpanded();
    ExIconButton *menuButton(int glyph, int group, const QString &title);
    QWidget *buildPanel(const leftmenu::MenuGroup &group);
    QWidget *menuText(qint64 id, std::optional<QString> modName = std::nullopt, bool modol = false);
    QWidget *billText(std::optional<qint64> typeId = std::nullopt);
    QWidget *fixedEntry(const leftmenu::MenuItem &item);
    void showGroup(int group, int gap);
    void showMenu(QWidget *panel, QPoint globalPoint);
    void closeMenu();
    void openModule(qint64 id, bool modol);
    void openWindowRoute(const QString &name, const QVariant &arguments);

    bool m_expanded = true;
    QVBoxLayout *m_layout = nullptr;
    ExIconButton *m_collapse = nullptr;
    leftmenu::CollapseIcon *m_collapseIcon = nullptr;
    QWidget *m_groups = nullptr;
    QWidget *m_foot = nullptr;
    QList<ExIconButton *> m_groupButtons;
    std::unique_ptr<OverlayEntrySheet> m_overlay;
    QPointer<QWidget> m_shownPanel;
};
